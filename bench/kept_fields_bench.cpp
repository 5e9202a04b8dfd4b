// The cost of kept fields: a logbook of 1,000,000 contacts exported, that
// file imported into an empty logbook (the floor), and the same file with
// ten more fields in every record (grids, power, end time, references, an
// id of another program) imported into another; then both exported and
// both packed. Each figure with kept fields is printed beside its floor,
// measured in the same run, as a ratio; import and export must stay
// within twice their floor.
//   kept_fields_bench [contacts [keep]]   (keep: leave the files for a profiler)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_countries.h"
#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "checks/field_checks.h"
#include "extras/kept_field_store.h"
#include "lists/country_list.h"
#include "pack_merge/pack_logbook.h"
#include "summary/log_statistics.h"

namespace kelvo {
namespace {

// Ignores both progress calls, so the time measured for a pack holds no display work.
class NoSummaryProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t) override {}
  void SetProgressValue(std::int32_t) override {}
};

// Writes LOG.KLV, the source of both ADIF files. Each contact is computed from its number alone,
// so every run with the same country list and count gets the same logbook.
bool Generate(const std::string& dir, const CountryList& list, long contacts) {
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  const auto& countries = list.Countries();
  auto make = [&](std::int32_t n, QsoRecord& rec, std::string& remark) {
    // The maker gets n from 1; the formulas below count from 0. It is a long because the product
    // with 7919 outgrows 32 bits: for the millionth contact it is 7,918,992,081.
    const long i = n - 1;
    const Country& c =
        countries[static_cast<std::size_t>((i * 7919) % static_cast<long>(countries.size()))];
    rec.Call = bench::UniqueCallIn(c, i);
    // Modes and band rows are numbered from 1, hence the + 1. The band moves on only after a full
    // round of modes, so every mode meets each of the eleven bands: i = kModeCount gives mode 1
    // again, now with band row 2.
    rec.Mode = modes.Name(static_cast<int>(i % kModeCount) + 1);
    rec.Freq = bands.Row(static_cast<int>((i / kModeCount) % 11) + 1).lower;
    rec.Name = "Op";
    rec.Qth = "Town";
    bench::SpreadDateAndTime(rec, i);
    // Must follow SpreadDateAndTime, which sets the year to 94; this spreads the contacts over 90
    // to 99 instead.
    rec.Year = static_cast<std::uint8_t>(90 + i % 10);
    rec.HisRst = 59;
    rec.MyRst = 57;
    rec.Country = c.name;
    rec.CqZone = static_cast<std::uint8_t>(NumericValue(c.cqZone));
    rec.ItuZone = static_cast<std::uint8_t>(NumericValue(c.ituZone));
    if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i + 1);
  };
  return bench::GenerateLogBook(dir, "LOG.KLV", static_cast<std::int32_t>(contacts), make);
}

// `in` with ten fields more before every <EOR>.
bool AddTenFields(const std::string& in, const std::string& out) {
  // Works line by line and expects a whole record on one line: only a line with both <CALL: and
  // <EOR> gets the fields, and others, such as header lines, are copied as they are.
  std::ifstream from(in);
  std::ofstream to(out);
  std::string line;
  long n = 0;
  // Appends one ADIF field, its length taken from the value so that the two always agree: RX_PWR
  // with 100 becomes "<RX_PWR:3>100 ".
  auto field = [](std::string& s, const char* name, const std::string& value) {
    s += "<";
    s += name;
    s += ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  std::string extra;
  while (std::getline(from, line)) {
    const auto eor = line.rfind("<EOR>");
    if (eor != std::string::npos && line.find("<CALL:") != std::string::npos) {
      ++n;
      extra.clear();
      // A six-character locator that varies with n, each character kept in its range by the
      // remainder: n = 1234 gives KO43mi. The closing 0 is needed because the array is passed on
      // as a C string.
      const char grid[7] = {static_cast<char>('A' + n % 18),
                            static_cast<char>('A' + n / 18 % 18),
                            static_cast<char>('0' + n % 10),
                            static_cast<char>('0' + n / 10 % 10),
                            static_cast<char>('a' + n / 100 % 24),
                            static_cast<char>('a' + n / 7 % 24),
                            0};
      field(extra, "GRIDSQUARE", grid);
      field(extra, "MY_GRIDSQUARE", "FN31pr");
      field(extra, "TX_PWR", std::to_string(5 + n % 1500));
      field(extra, "RX_PWR", "100");
      field(extra, "QSO_DATE_OFF", "20240301");
      // Adding 10 keeps the seconds at two digits (10 to 59), so the time always has six.
      field(extra, "TIME_OFF", "2015" + std::to_string(10 + n % 50));
      field(extra, "OPERATOR", "W1XYZ");
      field(extra, "SIG", "POTA");
      field(extra, "SIG_INFO", "US-" + std::to_string(1000 + n % 9000));
      field(extra, "APP_OTHER_ID", std::to_string(n * 7919));
      line.insert(eor, extra);
    }
    to << line << '\n';
  }
  // Flushes before testing the stream, so that a write error still waiting in the buffer is
  // reported too.
  return static_cast<bool>(to.flush());
}

// What one child run cost. A status of -1 means that it did not end by exiting, for instance
// because a signal killed it; callers accept only 0.
struct Measured {
  int status = -1;
  double seconds = 0;
  double peakMb = 0;
};

// Runs `work` in a child process: its time and peak resident memory.
Measured InChild(const std::function<int()>& work) {
  Measured m;
  // The child gets a copy of unwritten output, and its freopen in Tool would write that copy out,
  // printing the text twice.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  // Leaves with _exit so that the child runs none of the exit handlers copied from the benchmark.
  if (pid == 0) _exit(work());
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Linux gives ru_maxrss in kilobytes.
  m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return m;
}

// Runs the kelvo-log program with `args` and its output discarded. The redirection happens in the
// child, so the benchmark keeps its own stdout. 126 means the redirection failed, 127 that the
// program could not be started.
Measured Tool(const std::vector<std::string>& args) {
  return InChild([&] {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      return 126;
    std::vector<char*> argv{const_cast<char*>(KELVO_LOG_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KELVO_LOG_PROGRAM, argv.data());
    return 127;
  });
}

// Packs the named logbook itself, not a copy, calling PackLogBook directly in the child. The
// tables live there too, and the callback reopens the same log with them. Any result but Packed
// becomes exit code 1.
Measured Pack(const std::string& dir, const std::string& name) {
  return InChild([&] {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile log;
    LogSummary summary;
    log.SetLogPath(dir, name);
    if (!log.OpenLogBook(bands, modes, lists)) return 1;
    bench::SilentNotifier notifier;
    NoSummaryProgress progress;
    const PackResult r = PackLogBook(
        log,
        PackTables{bands, modes, summary, [&] { return log.OpenLogBook(bands, modes, lists); }},
        notifier, progress);
    return r == PackResult::Packed ? 0 : 1;
  });
}

// Looks at the first 20 lines only, so a huge export costs nothing to check; the text has to occur
// that early. A file that cannot be opened gives false.
bool Contains(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::string line;
  for (int i = 0; i < 20 && std::getline(in, line); ++i)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  using namespace kelvo;
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  // Set in the environment because the programs that Tool starts inherit it, as they do KELVO_HOME
  // below.
  setenv("KELVO_DATA_DIR", KELVO_DATA_OUT, 1);
  bench::SilentNotifier notifier;
  const CountryList list = LoadCountryList(std::string(KELVO_DATA_OUT) + "/", notifier);
  if (list.Empty())
    return bench::CannotRun("kept_fields_bench", "no country list in " KELVO_DATA_OUT);
  bench::BenchDir temp;
  if (argc > 2 && std::string(argv[2]) == "keep") temp.Keep();
  const std::string& dir = temp.Path();
  setenv("KELVO_HOME", (dir + "home").c_str(), 1);
  if (!Generate(dir, list, contacts))
    return bench::CannotRun("kept_fields_bench", "cannot write the logbook");
  const std::string plain = dir + "PLAIN.ADI", extra = dir + "EXTRA.ADI";
  // The order matters: AddTenFields reads the file that the export has just written, and is
  // skipped when the export fails.
  if (Tool({"export", dir + "LOG.KLV", plain}).status != 0 || !AddTenFields(plain, extra))
    return bench::CannotRun("kept_fields_bench", "cannot write the ADIF files");

  bench::Report report("kept_fields_bench");
  std::printf("kept_fields_bench: %ld contacts; without kept fields, then with ten each\n",
              contacts);
  // Prints one operation's two runs and reports their ratios. With `most` above 0 the time ratio
  // must stay below it: 4 s and 7 s give 1.75, which meets 2, while exactly 2 misses. With 0 it is
  // only shown.
  auto pair = [&](const char* what, const Measured& floor, const Measured& kept, double most) {
    std::printf("  %-8s without %6.2f s %7.1f MB   with ten %6.2f s %7.1f MB\n", what,
                floor.seconds, floor.peakMb, kept.seconds, kept.peakMb);
    report.Require(std::string(what) + " ended with exit code 0",
                   floor.status == 0 && kept.status == 0);
    const double ratio = kept.seconds / floor.seconds;
    const std::string name = std::string(what) + " time with kept fields / without";
    if (most > 0)
      report.Below(name, ratio, most, "x");
    else
      report.Figure(name, ratio, "x");
    report.Figure(std::string(what) + " peak memory with / without", kept.peakMb / floor.peakMb,
                  "x");
  };
  // The best of three, each into an empty logbook: the machine may be
  // shared, and the best run is the one least disturbed.
  auto best = [](const std::function<Measured()>& run) {
    Measured m = run();
    for (int i = 0; i < 2; ++i) {
      const Measured again = run();
      // A failed repeat is returned at once, so that its status reaches the report instead of
      // being dropped for a faster run.
      if (again.status != 0) return again;
      if (again.seconds < m.seconds) m = again;
    }
    return m;
  };
  // Counts on through both sets of imports, giving A1 to A3 and then B4 to B6. The exports and
  // packs below name A1.KLV and B4.KLV, so changing the number of runs or their order means
  // changing those names.
  int round = 0;
  auto importInto = [&](const char* stem, const std::string& in) {
    return best([&] {
      return Tool({"import", dir + stem + std::to_string(++round) + ".KLV", in});
    });
  };
  const Measured importFloor = importInto("A", plain);
  const Measured importKept = importInto("B", extra);
  pair("import", importFloor, importKept, 2);
  const Measured exportFloor = best([&] {
    return Tool({"export", dir + "A1.KLV", dir + "a.adi"});
  });
  const Measured exportKept = best([&] { return Tool({"export", dir + "B4.KLV", dir + "b.adi"}); });
  pair("export", exportFloor, exportKept, 2);
  // file_size throws when an export left no file; the handler from bench_report.h then ends the
  // run with exit code 2.
  report.Figure("export bytes with kept fields / without",
                static_cast<double>(std::filesystem::file_size(dir + "b.adi")) /
                    static_cast<double>(std::filesystem::file_size(dir + "a.adi")),
                "x");
  report.Require("the export gives the kept fields back", Contains(dir + "b.adi", "<SIG_INFO:"));
  // Packing comes after the exports because it works on the very logbooks they read. Each is
  // packed once, not best of three.
  const Measured packFloor = Pack(dir, "A1.KLV");
  const Measured packKept = Pack(dir, "B4.KLV");
  pair("pack", packFloor, packKept, 0);
  // Exports the packed logbook again, since the earlier b.adi shows only what it held before
  // packing.
  report.Require("the packed logbook keeps its fields",
                 Tool({"export", dir + "B4.KLV", dir + "c.adi"}).status == 0 &&
                     Contains(dir + "c.adi", "<SIG_INFO:"));
  if (argc > 2) std::printf("files kept in %s\n", dir.c_str());
  return report.Finish();
}
