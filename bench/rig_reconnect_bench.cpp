// The rig library keeps some memory from every connection to a network rig,
// which it never gives back; the poller bounds how often it pays that. A
// soak of 1,000 reconnections: first through the link alone (the library's
// own cost per connection, the floor of this run), then through the poller
// with a rig that drops right after every answer. The poller must cost no
// more per connection than the library does, and connect at most once per
// longest pause.
#include <malloc.h>

#include <chrono>
#include <memory>
#include <thread>

#include "bench/bench_report.h"
#include "rig/rig_poller.h"
#include "tests/support/rigctld.h"

namespace kelvo {
namespace {

constexpr int kReconnects = 1000;
constexpr int kNetworkModel = 2;

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// The daemon's link, but every second reading fails: the rig drops right
// after each answer.
class DroppingLink : public RigLink {
 public:
  explicit DroppingLink(const RigConfig& config) : link_(MakeHamlibLink(config)) {}
  bool Open() override { return link_->Open(); }
  void Close() override { link_->Close(); }
  std::optional<RigReading> Read() override {
    if (++reads_ % 2 == 0) return std::nullopt;
    return link_->Read();
  }
  bool Tune(const RigReading& target) override { return link_->Tune(target); }

 private:
  std::unique_ptr<RigLink> link_;
  long reads_ = 0;
};

}  // namespace
}  // namespace kelvo

int main() {
  using namespace kelvo;
  using namespace std::chrono_literals;
  bench::Report report("rig_reconnect_bench");
  test::Rigctld daemon;
  const RigConfig config{kNetworkModel, daemon.Address(), 0};

  // The floor: the library alone, connected and read 1,000 times.
  auto link = MakeHamlibLink(config);
  link->Open();  // the first connection costs what it costs once
  link->Read();
  link->Close();
  const double before = HeapInUse();
  int answered = 0;
  for (int i = 0; i < kReconnects; ++i) {
    if (link->Open() && link->Read()) ++answered;
    link->Close();
  }
  const double libraryPerConnection = (HeapInUse() - before) / kReconnects;
  report.Require("every connection of the floor answered", answered == kReconnects);
  report.Figure("library's own cost per connection", libraryPerConnection, "B");

  // The poller with a rig that drops after every answer.
  const RigPollTiming timing{1ms, 1ms, 4ms};
  const double pollerBefore = HeapInUse();
  const auto start = bench::Clock::now();
  unsigned long opens = 0;
  {
    RigPoller poller(std::make_unique<DroppingLink>(config), timing);
    const auto deadline = start + 60s;
    while ((opens = poller.Opens()) < kReconnects + 1 && bench::Clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
  }
  const double elapsedMs = bench::MillisecondsSince(start);
  const double pollerPerConnection = (HeapInUse() - pollerBefore) / static_cast<double>(opens);
  report.Require("the poller connected 1,001 times", opens >= kReconnects + 1);
  report.Figure("poller's cost per connection", pollerPerConnection, "B");
  report.Figure("heap kept by 1,000 reconnections", pollerPerConnection * kReconnects / 1024, "KB");
  report.Below("poller's cost per connection / library's",
               pollerPerConnection / std::max(libraryPerConnection, 1.0), 1.25, "x");
  const double longestPauses = elapsedMs / static_cast<double>(timing.longestRetry.count());
  report.Below("connections per longest pause", static_cast<double>(opens) / longestPauses, 1.1,
               "");
  return report.Finish();
}
