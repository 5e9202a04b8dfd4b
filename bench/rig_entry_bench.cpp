// The time a key takes in the record edit dialog while a rig is polled:
// without a rig, with the rig library's daemon and its dummy rig (which
// answers at once, and is tuned every round so the dialog follows it), and
// with a rig that takes the connection but never answers. Each round types
// a call (five keys) and leaves the field with Tab (checks, lookups,
// panes); every key is timed from its arrival to the redrawn screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "entry/views/qso_edit_dialog.h"
#include "lists/views/dialog_country_chooser.h"
#include "rig/rig_poller.h"
#include "rig/views/rig_view.h"
#include "tests/support/rigctld.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

using namespace kelvo;
using Timer = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 200;
constexpr double kTargetMs = 5.0;

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<std::size_t>(p) / 100];
}

// The application as the program runs it: the idle hook hands the rig's
// status to the rig view and the dialog.
class RigApp : public tui::Application {
 public:
  RigApp(Screen& screen, EventSource& input, const Clock& clock, RigFeed* rig)
      : Application(screen, input, clock), rig_(rig) {
    if (rig_) rig_views::InsertRigView(*this, *rig_);
  }
  void Idle() override {
    Application::Idle();
    if (rig_) rig_->Deliver();
  }

 private:
  RigFeed* rig_;
};

struct Result {
  std::vector<double> typed;  // a character into the call field
  std::vector<double> leave;  // Tab out of the call field
  std::string freqShown;      // the dialog's frequency field at the end
};

Result Run(RigPoller* rig) {
  test::TempDir dir;
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  SetupData setup;
  CountryList countries;
  countries.AddRow({"W00", "WZZ", "Wland", "", "NA", "08", "05", "40.0", "-75.0"});
  countries.AddRow({"K00", "KZZ", "Kland", "", "NA", "07", "04", "40.0", "-90.0"});
  LogBookFile log;
  log.SetLogPath(dir.Path(), "RIG.KLV");
  Result result;
  if (!log.OpenLogBook(bands, modes, lists)) return result;
  LogSummary summary;
  GreatCircleData greatCircle;
  CheckState checks;
  CountryLookupState lookup;
  EntryFlags flags;

  test::TestSession s;
  s.Start([&] {
    RigApp app(s.Screen(), s.Input(), s.Clock(), rig);
    lists_views::CountryDialogContext dialogs{app, countries, dir.Path()};
    lists_views::DialogCountryChooser chooser(dialogs);
    EntryContext ctx{app,       log, summary,     countries, chooser, bands, lists, setup,
                     s.Clock(), {},  greatCircle, checks,    lookup,  flags, rig};
    OpenQsoEditor(ctx, log.NextRecordNo());
  });
  for (int round = 0; round < kRounds; ++round) {
    if (rig) rig->Tune({round % 2 ? 14'250'000 : 14'205'000, "USB"});
    s.Press(KeyInput{KeyCode::Char, 'c', kModAlt});
    for (char c : std::string(round % 2 ? "K1ABC" : "W1AAB")) {
      auto t0 = Timer::now();
      s.Press(CharKey(static_cast<std::uint8_t>(c)));
      result.typed.push_back(Ms(Timer::now() - t0));
    }
    auto t0 = Timer::now();
    s.Press(KeyCode::Tab);
    result.leave.push_back(Ms(Timer::now() - t0));
  }
  // The last tune has reached the dialog once the poller read it back.
  if (rig) {
    auto deadline = Timer::now() + std::chrono::seconds(5);
    while (rig->Latest().reading.frequencyHz != 14'250'000 && Timer::now() < deadline) s.Tick();
    s.Tick();
  }
  result.freqShown = s.RowBytes(2).substr(67, 7);
  s.Press(KeyCode::Esc);
  s.Finish();
  log.CloseLogBook();
  return result;
}

void Show(bench::Report& report, const std::string& name, const Result& r) {
  report.Require(name + ": every round ran",
                 r.typed.size() == kRounds * 5u && r.leave.size() == kRounds);
  report.Below(name + ", typed key, median", bench::Median(r.typed), kTargetMs, "ms");
  report.Figure(name + ", typed key, p99", Percentile(r.typed, 99), "ms");
  report.Below(name + ", Tab out of call, median", bench::Median(r.leave), kTargetMs, "ms");
  report.Figure(name + ", Tab out of call, p99", Percentile(r.leave, 99), "ms");
  std::printf("  %s: the Freq field shows \"%s\"\n", name.c_str(), r.freqShown.c_str());
}

}  // namespace

int main() {
  constexpr int kNetworkModel = 2;
  std::printf("rig_entry_bench: keys in the record edit dialog while a rig is polled\n");
  bench::Report report("rig_entry_bench");
  Show(report, "without a rig", Run(nullptr));
  {
    test::Rigctld daemon;
    RigPoller rig(MakeHamlibLink({kNetworkModel, daemon.Address(), 0}));
    Show(report, "rig answering (dummy rig)", Run(&rig));
  }
  {
    test::SilentRig silent;
    RigPoller rig(MakeHamlibLink({kNetworkModel, silent.Address(), 0}));
    Show(report, "rig never answering", Run(&rig));
  }
  return report.Finish();
}
