// The browse view and the searches on a logbook of 1,000,000 contacts (a
// third with remarks): a call search and a date search that find nothing
// and so read the whole logbook, and the redraw of a full browse window
// deep in the logbook. The first call search reads the logbook from the
// disk (it is out of the page cache); the runs after it find it cached.
//   browse_bench [contacts]
// Targets: each whole-logbook scan < 100 ms; one redraw < 2 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "browse/search_scan.h"
#include "browse/views/browse_window.h"
#include "logbook/logbook_file.h"
#include "tui/canvas.h"

namespace kelvo::bench {
namespace {

void MakeContact(std::int32_t i, QsoRecord& rec, std::string& remark) {
  rec.Call = (i % 2 ? "DL" : "K") + std::to_string(i % 10) + "AB" + static_cast<char>('A' + i % 26);
  rec.Mode = "SSB";
  rec.Freq = "14.200";
  rec.Name = "Op";
  rec.Qth = "Somewhere";
  SpreadDateAndTime(rec, i);
  rec.HisRst = 59;
  rec.MyRst = 57;
  rec.Country = "Fed. Rep. of Germany";
  rec.CqZone = 14;
  rec.ItuZone = 28;
  rec.RecFlags = (i % 97 == 0) ? kDeletedBit : 0;
  if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i);
}

// The first run, then the best and the worst of all runs.
struct Timing {
  double first = 0, best = 1e9, worst = 0;
};

template <class Fn>
Timing Measure(int runs, Fn fn) {
  Timing t;
  for (int r = 0; r < runs; ++r) {
    auto start = Clock::now();
    fn(r);
    const double ms = MillisecondsSince(start);
    if (r == 0) t.first = ms;
    t.best = std::min(t.best, ms);
    t.worst = std::max(t.worst, ms);
  }
  return t;
}

void Show(Report& report, const std::string& what, const Timing& t, double targetMs,
          bool coldFirst) {
  if (coldFirst) report.Below(what + ", first (cold)", t.first, targetMs, "ms");
  report.Below(what + ", worst", t.worst, targetMs, "ms");
  report.Figure(what + ", best", t.best, "ms");
}

int Run(std::int32_t contacts) {
  BenchDir dir;
  if (!GenerateLogBook(dir.Path(), "BIG.KLV", contacts, MakeContact))
    return CannotRun("browse_bench", "cannot write the logbook in " + dir.Path());
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists))
    return CannotRun("browse_bench", "cannot open the logbook");
  // Opening read the newest contacts for the recent-call index: out again.
  DropFromPageCache(log.LogPath());
  DropFromPageCache(log.CompanionPath("MEM"));
  std::printf("browse_bench: logbook of %d contacts\n", log.NextRecordNo() - 1);

  bool wholeLog = true;
  Timing call = Measure(5, [&](int) {
    ScanResult r = ScanForCall(log, "W1AW", 1);  // no such call: reads every contact
    wholeLog = wholeLog && !r.match && r.next == log.NextRecordNo();
  });
  Timing date = Measure(5, [&](int) {
    ScanResult r = ScanForDate(log, 2, 30, 99, 1);  // no such date
    wholeLog = wholeLog && !r.match && r.next == log.NextRecordNo();
  });

  // A full browse window, a page further down the logbook at every redraw.
  const std::int32_t deep = contacts - contacts / 10;
  BrowseWindow window(tui::Rect(0, 0, 80, 23), log.LogPath(), BrowseSources{log, {}, {}}, deep);
  ScreenImage image;
  Timing redraw = Measure(200, [&](int r) {
    window.Contents().ScrollTo(0, deep + r * 19);
    tui::Canvas canvas(image, {0, 1}, tui::Rect(0, 1, 80, 24));
    window.Draw(canvas);
  });
  std::string row = image.RowBytes(4).substr(1, 22);
  std::printf("  last redraw shows first row: \"%s\"\n", row.c_str());

  Report report("browse_bench");
  report.Require("every scan read the whole logbook", wholeLog);
  Show(report, "call search over the whole log", call, 100, true);
  Show(report, "date search over the whole log", date, 100, false);
  Show(report, "redraw of a full browse window", redraw, 2, false);
  log.CloseLogBook();
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  std::int32_t contacts = argc > 1 ? static_cast<std::int32_t>(std::atol(argv[1])) : 1'000'000;
  return kelvo::bench::Run(contacts);
}
