#include "browse/search_scan.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "logbook/contact_runs.h"
#include "platform/thread_signals.h"
#include "platform/worker_count.h"

namespace kelvo {

namespace {

// Offsets in the stored contact.
constexpr std::size_t kCallAt = 0;
constexpr std::size_t kMonthAt = 40, kDayAt = 41, kYearAt = 42;

// The first match of contacts from .. last in parts read on several
// threads: each thread takes the next part; none is taken beyond the
// first part that had a match or a read that came back short.
template <class Matches>
ScanResult ScanInParts(const LogBookFile& log, std::int32_t from, std::int32_t last,
                       const ScanPlan& plan, const Matches& matches) {
  const std::int32_t per = plan.contactsPerPart;
  const std::int32_t parts = (last - from) / per + 1;
  struct Found {
    std::optional<std::int32_t> match;
    bool complete = true;
  };
  std::vector<Found> found(static_cast<std::size_t>(parts));
  std::atomic<std::int32_t> next{0}, ended{parts};
  auto work = [&] {
    ContactRuns runs;
    for (std::int32_t p; (p = next++) < parts && p < ended.load();) {
      const std::int32_t first = from + p * per;
      Found& f = found[static_cast<std::size_t>(p)];
      f.match =
          runs.Find(log.LogFile(), first, std::min(last, first + per - 1), matches, f.complete);
      if (!f.match && f.complete) continue;
      for (std::int32_t e = ended.load(); p < e && !ended.compare_exchange_weak(e, p);) {
      }
    }
  };
  std::vector<std::thread> readers;
  for (unsigned t = 1; t < std::min<unsigned>(plan.threads, static_cast<unsigned>(parts)); ++t)
    readers.push_back(StartWorkerThread(work));
  work();
  for (std::thread& r : readers) r.join();
  ScanResult result;
  for (const Found& f : found) {
    if (f.match) {
      result.match = f.match;
      result.next = *f.match + 1;
      return result;
    }
    if (!f.complete) break;
  }
  result.next = std::max(log.NextRecordNo(), from);
  return result;
}

template <class Matches>
ScanResult Scan(const LogBookFile& log, std::int32_t from, const ScanPlan& plan, Matches matches) {
  const std::int32_t last = log.NextRecordNo() - 1;
  if (plan.threads > 1 && plan.contactsPerPart > 0 && from >= 1 &&
      last - from >= 2 * plan.contactsPerPart)
    return ScanInParts(log, from, last, plan, matches);
  ScanResult result;
  QsoScanner scanner = log.Scan(from);
  while (scanner.Next()) {
    if (matches(scanner.Raw())) {
      result.match = scanner.Number();
      result.next = scanner.Number() + 1;
      return result;
    }
  }
  // The end, or a contact that could not be read: the rest counts as
  // searched, so the next pass reports the end.
  result.next = std::max(log.NextRecordNo(), from);
  return result;
}

}  // namespace

bool CallBeginsWith(ConstByteSpan raw, std::string_view text) {
  // A length byte larger than the field reads as the whole field.
  std::size_t length = std::min<std::size_t>(raw[kCallAt], QsoWidths::Call);
  return text.size() <= length &&
         (text.empty() || std::memcmp(raw.data() + kCallAt + 1, text.data(), text.size()) == 0);
}

bool DateIs(ConstByteSpan raw, std::uint8_t month, std::uint8_t day, std::uint8_t year) {
  return raw[kMonthAt] == month && raw[kDayAt] == day && raw[kYearAt] == year;
}

ScanPlan DefaultScanPlan() {
  ScanPlan plan;
  plan.threads = std::min(WorkerCount(), 4u);
  return plan;
}

ScanResult ScanForCall(const LogBookFile& log, std::string_view text, std::int32_t from,
                       const ScanPlan& plan) {
  return Scan(log, from, plan, [text](ConstByteSpan raw) { return CallBeginsWith(raw, text); });
}

ScanResult ScanForDate(const LogBookFile& log, std::uint8_t month, std::uint8_t day,
                       std::uint8_t year, std::int32_t from, const ScanPlan& plan) {
  return Scan(log, from, plan, [=](ConstByteSpan raw) { return DateIs(raw, month, day, year); });
}

}  // namespace kelvo
