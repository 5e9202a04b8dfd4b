// kelvo-log on a logbook of 1,000,000 contacts spread over the shipped
// country list: export, import of that export into an empty logbook, and
// check, each run as the operator runs it, with its time and the peak
// resident memory of the process. A run at a tenth of the size shows how
// memory grows with the logbook.
//   adif_bench [contacts [keep]]   (keep: leave the files for a profiler)
// Targets at 1,000,000: export < 2 s, import < 5 s, check < 1 s.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_countries.h"
#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "bench/tool_run.h"
#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "logbook/logbook_file.h"

namespace kelvo {
namespace {

bool Generate(const std::string& dir, const CountryList& list, long contacts) {
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  const auto& countries = list.Countries();
  auto make = [&](std::int32_t n, QsoRecord& rec, std::string& remark) {
    const long i = n - 1;
    const Country& c =
        countries[static_cast<std::size_t>((i * 7919) % static_cast<long>(countries.size()))];
    const int mode = static_cast<int>(i % kModeCount) + 1;
    const int band = static_cast<int>((i / kModeCount) % 11) + 1;  // the bands with frequencies
    rec.Call = bench::UniqueCallIn(c, i);
    rec.Mode = modes.Name(mode);
    rec.Freq = bands.Row(band).lower;
    rec.Name = i % 5 ? "Op" : "Ren\x82";
    rec.Qth = "Town";
    bench::SpreadDateAndTime(rec, i);
    rec.Year = static_cast<std::uint8_t>(90 + i % 10);
    rec.HisRst = 59;
    rec.MyRst = 57;
    rec.QslFlags = (i % 4 == 0) ? (kQslSentBit | kQslReceivedBit) : 0;
    rec.Country = c.name;
    rec.CqZone = static_cast<std::uint8_t>(NumericValue(c.cqZone));
    rec.ItuZone = static_cast<std::uint8_t>(NumericValue(c.ituZone));
    rec.RecFlags = i % 50 == 49 ? kDeletedBit : 0;
    if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i + 1);
  };
  return bench::GenerateLogBook(dir, "LOG.KLV", static_cast<std::int32_t>(contacts), make);
}

using bench::Measured;

Measured RunTool(const std::vector<std::string>& args, const std::string& out) {
  return bench::RunProgram(KELVO_LOG_PROGRAM, args, out);
}

// One round at a size; its targets only when `report` is given. False when
// the logbook cannot be written.
bool Round(long contacts, const CountryList& list, bench::Report* report, bool keep) {
  bench::BenchDir temp;
  if (keep) temp.Keep();
  const std::string& dir = temp.Path();
  setenv("KELVO_HOME", (dir + "home").c_str(), 1);
  if (!Generate(dir, list, contacts)) return false;
  const std::string log = dir + "LOG.KLV", adi = dir + "LOG.ADI", empty = dir + "NEW.KLV";
  const Measured rebuild = RunTool({"rebuild", log}, "/dev/null");
  RunTool({"export", log, adi}, "/dev/null");  // warm the page cache
  const Measured exported = RunTool({"export", log, adi}, "/dev/null");
  const Measured imported = RunTool({"import", empty, adi}, "/dev/null");
  const Measured checked = RunTool({"check", log}, dir + "check.txt");
  const Measured checkedNew = RunTool({"check", empty}, dir + "check-new.txt");
  const auto adiSize = std::filesystem::file_size(adi);
  if (keep) std::printf("files kept in %s\n", dir.c_str());

  std::printf(
      "adif_bench: kelvo-log on %ld contacts (every 50th deleted, a third with remarks; ADIF file "
      "%.0f MB)\n",
      contacts, static_cast<double>(adiSize) / 1e6);
  auto line = [&](const char* what, const Measured& m, double target) {
    std::printf("  %-34s %6.2f s (cpu %5.2f s)  peak RSS %6.1f MB  exit %d\n", what, m.seconds,
                m.cpuSeconds, m.peakMb, m.status);
    if (report && target > 0) report->Below(what, m.seconds, target, "s");
    if (report) report->Require(std::string(what) + " ended with exit code 0", m.status == 0);
  };
  line("rebuild (statistics for the check)", rebuild, 0);
  line("export LOG.KLV LOG.ADI", exported, 2);
  line("import NEW.KLV LOG.ADI (empty)", imported, 5);
  line("check LOG.KLV", checked, 1);
  line("check NEW.KLV (the imported one)", checkedNew, 0);
  return true;
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  using namespace kelvo;
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  setenv("KELVO_DATA_DIR", KELVO_DATA_OUT, 1);
  bench::SilentNotifier notifier;
  const CountryList list = LoadCountryList(std::string(KELVO_DATA_OUT) + "/", notifier);
  if (list.Empty()) return bench::CannotRun("adif_bench", "no country list in " KELVO_DATA_OUT);
  const bool keep = argc > 2 && std::string(argv[2]) == "keep";
  bench::Report report("adif_bench");
  if (!Round(contacts / 10, list, nullptr, false) || !Round(contacts, list, &report, keep))
    return bench::CannotRun("adif_bench", "cannot write the logbook");
  return report.Finish();
}
