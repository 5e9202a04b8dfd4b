// The browse view and the searches on a logbook of 1,000,000 contacts (a
// third with remarks, written to a temporary directory): a call search and
// a date search that find nothing and so read the whole logbook, and the
// redraw of a full browse window deep in the logbook.
//   browse_bench [contacts]
// Targets: each whole-logbook scan < 100 ms; one redraw < 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browse/search_scan.h"
#include "browse/views/browse_window.h"
#include "logbook/logbook_file.h"
#include "tui/canvas.h"

namespace kelvo {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Contacts and remarks appended straight after the header that creating
// the logbook wrote.
bool AppendContacts(const std::string& logPath, const std::string& memoPath, std::int32_t contacts) {
  FILE* klv = std::fopen(logPath.c_str(), "ab");
  FILE* mem = std::fopen(memoPath.c_str(), "ab");
  if (klv == nullptr || mem == nullptr) return false;
  std::vector<std::uint8_t> remark(kMemoRecordSize, 0);
  std::int32_t nextMemo = 0;
  for (std::int32_t i = 1; i <= contacts; ++i) {
    QsoRecord rec;
    rec.Call = (i % 2 ? "DL" : "K") + std::to_string(i % 10) + "AB" + static_cast<char>('A' + i % 26);
    rec.Mode = "SSB";
    rec.Freq = "14.200";
    rec.Name = "Op";
    rec.Qth = "Somewhere";
    rec.Hour = static_cast<std::uint8_t>(i % 24);
    rec.Minute = static_cast<std::uint8_t>(i % 60);
    rec.Month = static_cast<std::uint8_t>(i % 12 + 1);
    rec.Day = static_cast<std::uint8_t>(i % 28 + 1);
    rec.Year = 94;
    rec.HisRst = 59;
    rec.MyRst = 57;
    rec.Country = "Fed. Rep. of Germany";
    rec.CqZone = 14;
    rec.ItuZone = 28;
    rec.RecFlags = (i % 97 == 0) ? kDeletedBit : 0;
    rec.MemoRef = kNoRemark;
    if (i % 3 == 0) {
      PutShortStr(remark, 0, kRemarkWidth, "Remark of contact " + std::to_string(i));
      std::fwrite(remark.data(), 1, remark.size(), mem);
      rec.MemoRef = nextMemo++;
    }
    const QsoBytes bytes = EncodeQsoRecord(rec);
    std::fwrite(bytes.data(), 1, bytes.size(), klv);
  }
  bool ok = std::fclose(klv) == 0;
  return std::fclose(mem) == 0 && ok;
}

struct Timing {
  double first = 0, best = 1e9, worst = 0;
  void Add(double ms, bool isFirst) {
    if (isFirst) first = ms;
    best = std::min(best, ms);
    worst = std::max(worst, ms);
  }
};

template <class Fn>
Timing Measure(int runs, Fn fn) {
  Timing t;
  for (int r = 0; r < runs; ++r) {
    auto start = Clock::now();
    fn(r);
    t.Add(MillisecondsSince(start), r == 0);
  }
  return t;
}

void Report(const char* what, const Timing& t, double targetMs) {
  std::printf("%-34s first %8.3f ms  best %8.3f ms  worst %8.3f ms  (target < %.0f ms: %s)\n", what, t.first,
              t.best, t.worst, targetMs, t.worst < targetMs ? "met" : "MISSED");
}

int Run(std::int32_t contacts) {
  char tmpl[] = "/tmp/kelvo-browse-bench-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/";
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  log.SetLogPath(dir, "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists)) return 1;
  log.CloseLogBook();
  if (!AppendContacts(log.LogPath(), log.CompanionPath("MEM"), contacts)) return 1;
  if (!log.OpenLogBook(bands, modes, lists)) return 1;
  std::printf("logbook of %d contacts\n", log.NextRecordNo() - 1);

  std::int32_t found = 0;
  Timing call = Measure(5, [&](int) {
    ScanResult r = ScanForCall(log, "W1AW", 1);  // no such call: reads every contact
    found += r.match.value_or(0) + (r.next == log.NextRecordNo() ? 0 : 1);
  });
  Timing date = Measure(5, [&](int) {
    ScanResult r = ScanForDate(log, 2, 30, 99, 1);  // no such date
    found += r.match.value_or(0) + (r.next == log.NextRecordNo() ? 0 : 1);
  });
  if (found != 0) {
    std::printf("a scan stopped early\n");
    return 1;
  }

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
  std::printf("last redraw shows first row: \"%s\"\n", row.c_str());

  Report("call search over the whole log", call, 100);
  Report("date search over the whole log", date, 100);
  Report("redraw of a full browse window", redraw, 2);
  log.CloseLogBook();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  std::int32_t contacts = argc > 1 ? static_cast<std::int32_t>(std::atol(argv[1])) : 1'000'000;
  return kelvo::Run(contacts);
}
