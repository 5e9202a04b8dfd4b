// Speed of the country list: loading the shipped DXCC.LST, one prefix
// lookup, one name lookup, and converting cty.dat.
//   lists_bench [DXCC.LST directory] [cty.dat]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "platform/files.h"
#include "tools/cty_convert.h"
#include "tools/cty_dat.h"

namespace kelvo::bench {
namespace {

double Micros(Clock::time_point from) {
  return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

// Stands in for the operator: it answers a choice of countries with 1 at once and declines to add
// a country, so no timed lookup waits for a person.
class FirstChoice : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override { return 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return false; }
};

int Main(const std::string& dataDir, const std::string& ctyPath) {
  RecordingNotifier notifier;
  const int loads = 20;
  auto t = Clock::now();
  CountryList list;
  // Each load replaces the list before it, and the last one serves all the lookups below. The
  // notifier keeps the notices of all 20 loads, so a complaint from any of them ends the run after
  // the timing.
  for (int i = 0; i < loads; ++i) list = LoadCountryList(dataDir, notifier);
  // Total microseconds to milliseconds per load: 400,000 us over 20 loads is 20 ms.
  double loadMs = Micros(t) / 1000.0 / loads;
  if (!notifier.notices.empty() || list.Empty())
    return CannotRun("lists_bench", "no DXCC.LST in " + dataDir);
  Report report("lists_bench");
  std::size_t rows = 0;
  for (const auto& c : list.Countries()) rows += c.ranges.size();
  std::printf("lists_bench: DXCC.LST of %zu countries, %zu rows\n", list.Countries().size(), rows);
  report.Below("load DXCC.LST", loadMs, 20, "ms");

  // Prefix lookups of varied calls; the last key is emptied each time so
  // that every call is really looked up. The first lookup builds the index.
  const char* calls[] = {"K1ABC", "DL1XYZ", "JA1AAA", "VK2ZZ", "UA9ABC", "PY2AA", "ZS6BB",
                         "KH6XX", "G4ABC",  "VE3XY",  "BY1AA", "LU1ZZ",  "Q1ABC", "R0AA"};
  CountryLookupState state;
  CountryCandidates candidates;
  FirstChoice chooser;
  t = Clock::now();
  // Timed apart from the loop below and run before it, so that building the index does not raise
  // the average of the later lookups.
  LookupByPrefix(list, "K1ABC", state, candidates, chooser);
  report.Below("first prefix lookup (builds the index)", Micros(t), 20000, "us");
  const int rounds = 200000;
  t = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    state.lastKey.clear();
    // The 14 calls take turns: i = 14 is back at K1ABC, and 200,000 rounds use each call 14,285 or
    // 14,286 times.
    LookupByPrefix(list, calls[i % std::size(calls)], state, candidates, chooser);
  }
  report.Below("LookupByPrefix", Micros(t) / rounds, 20, "us");

  std::vector<CountryEntry> names;
  // Takes countries 0, 7, 14 and so on, copied out before the clock starts. The list is known not
  // to be empty here, so there is at least one name and the modulo below has a divisor.
  for (std::size_t c = 0; c < list.Countries().size(); c += 7) names.push_back(list.Entry(c));
  t = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    const CountryEntry& e = names[i % names.size()];
    // The call stays the same while name and zones change from round to round, so consecutive
    // lookups ask for different countries.
    LookupByName(list, "K1ABC", e.name, e.cqZone, e.ituZone, state, candidates, chooser);
  }
  report.Below("LookupByName", Micros(t) / rounds, 20, "us");

  // Read once, outside the timing: the figure covers parsing and conversion, not the disk.
  auto bytes = ReadWholeFile(ctyPath);
  if (!bytes) return CannotRun("lists_bench", "cannot read " + ctyPath);
  const int converts = 5;
  std::size_t converted = 0;
  t = Clock::now();
  for (int i = 0; i < converts; ++i) {
    // Parsed anew in each round, from a view that borrows the bytes without copying them; they
    // must stay alive through the loop.
    CtyFile file =
        ParseCtyDat(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    converted = ConvertCty(file.entities).rows.size();
  }
  report.Below("convert cty.dat (parse + rows)", Micros(t) / 1000.0 / converts, 1000, "ms");
  std::printf("  cty.dat gives %zu rows\n", converted);
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  return kelvo::bench::Main(kelvo::bench::DirectoryArgument(argc, argv, 1, KELVO_DATA_OUT),
                            argc > 2 ? argv[2] : KELVO_CTY_DAT);
}
