// kelvo-cty: builds the country list from a cty.dat file and shows what the
// prefix lookup finds for calls.
//   kelvo-cty convert CTY.DAT DXCC.LST
//   kelvo-cty lookup DXCC.LST CALL...
//   kelvo-cty numbers CTY.CSV DXCCNUM.LST
//   kelvo-cty --help | --version
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "platform/files.h"
#include "platform/version.h"
#include "tools/cty_convert.h"
#include "tools/cty_csv.h"
#include "tools/cty_dat.h"

namespace kelvo {
namespace {

constexpr const char* kUsage =
    "usage: kelvo-cty convert CTY.DAT DXCC.LST\n"
    "       kelvo-cty lookup DXCC.LST CALL...\n"
    "       kelvo-cty numbers CTY.CSV DXCCNUM.LST\n"
    "       kelvo-cty -h | --help | --version\n"
    "convert writes the country list of a cty.dat file; lookup shows what each\n"
    "call resolves to in a list; numbers writes the DXCC entity numbers of a\n"
    "cty.csv file.\n";

// To standard output when asked for, else to standard error as a usage error.
int Usage(std::FILE* to = stderr) {
  std::fputs(kUsage, to);
  // Help that was asked for ends with 0, a usage error with 2; the stream alone tells the two
  // apart.
  return to == stderr ? 2 : 0;
}

// The first 12 items of a list on one line.
void ListSome(const char* what, const std::vector<std::string>& items) {
  if (items.empty()) return;
  // The count is that of the whole list: for 15 items it prints 15, then the first 12 and " ...".
  std::fprintf(stderr, "kelvo-cty: %zu %s:", items.size(), what);
  for (std::size_t i = 0; i < items.size() && i < 12; ++i)
    std::fprintf(stderr, " %s", items[i].c_str());
  std::fprintf(stderr, "%s\n", items.size() > 12 ? " ..." : "");
}

// Every name of a list, names apart by "; " (they hold blanks).
void ListNames(const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::fprintf(stderr, "kelvo-cty: %zu %s: ", names.size(), what);
  for (std::size_t i = 0; i < names.size(); ++i)
    std::fprintf(stderr, "%s%s", i ? "; " : "", names[i].c_str());
  std::fprintf(stderr, "\n");
}

// Parses the whole cty.dat, turns its entities into rows and writes them as fixed-size records.
// Problems the parser lists are printed but do not stop the run; an unreadable input, no entities
// at all or a failed write gives status 1.
int Convert(const std::string& ctyPath, const std::string& outPath) {
  auto bytes = ReadWholeFile(ctyPath);
  if (!bytes) {
    std::fprintf(stderr, "kelvo-cty: cannot read %s\n", ctyPath.c_str());
    return 1;
  }
  CtyFile file =
      ParseCtyDat(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  for (const auto& p : file.problems) std::fprintf(stderr, "kelvo-cty: %s\n", p.c_str());
  if (file.entities.empty()) {
    std::fprintf(stderr, "kelvo-cty: no entities in %s\n", ctyPath.c_str());
    return 1;
  }
  CtyConversion conv = ConvertCty(file.entities);
  // One slot of kCountryEntrySize bytes a row, zero-filled first. Row i is encoded at offset i *
  // kCountryEntrySize, so the order of conv.rows is the order in the file.
  std::vector<std::uint8_t> out(conv.rows.size() * kCountryEntrySize);
  for (std::size_t i = 0; i < conv.rows.size(); ++i)
    EncodeCountryEntry(conv.rows[i],
                       ByteSpan(out).subspan(i * kCountryEntrySize, kCountryEntrySize));
  if (!WriteFileAtomically(outPath, out)) {
    std::fprintf(stderr, "kelvo-cty: cannot write %s\n", outPath.c_str());
    return 1;
  }
  // The notes on the conversion come once the list is written, and on standard error, so that
  // standard output holds just the closing summary line.
  ListSome("prefixes a four-character key cannot show", conv.unseenPrefixes);
  ListSome("prefixes given twice (the first kept)", conv.duplicatePrefixes);
  ListNames("entities of exact calls only, reached through their primary prefix",
            conv.entitiesFromPrimaryPrefix);
  ListNames("entities of exact calls only that no key reaches", conv.entitiesWithoutRows);
  std::printf(
      "%s: %zu countries in %zu rows (%zu exact calls and %zu entities of other lists skipped)\n",
      outPath.c_str(), conv.countries, conv.rows.size(), conv.exactCallsSkipped,
      conv.otherAwardEntities);
  return 0;
}

// Prints a line for each call: the call as typed, the number of candidates, and their names joined
// by |. A call that finds nothing still gets its line, with 0 and an empty name field, and does
// not alter the exit status.
int Lookup(const std::string& listPath, const std::vector<std::string>& calls) {
  auto bytes = ReadWholeFile(listPath);
  if (!bytes) {
    std::fprintf(stderr, "kelvo-cty: cannot read %s\n", listPath.c_str());
    return 1;
  }
  CountryList list = DecodeCountryList(*bytes);
  CountryCandidates candidates;
  for (const std::string& call : calls) {
    std::string upper = call;
    // toupper is defined for unsigned char values and EOF; a plain char may be negative, hence the
    // cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t count = FindCandidates(list, LookupKey(upper), candidates);
    std::string names;
    // The count is printed uncapped, but names are read from at most kCandidateSlots slots, so a
    // larger count cannot run past the array.
    for (std::size_t i = 0; i < count && i < kCandidateSlots; ++i)
      names += (i ? "|" : "") + candidates.slots[i].name;
    std::printf("%s\t%zu\t%s\n", call.c_str(), count, names.c_str());
  }
  return 0;
}

// The DXCC entity numbers of the countries, one "NUMBER<TAB>NAME" line each.
int Numbers(const std::string& csvPath, const std::string& outPath) {
  auto bytes = ReadWholeFile(csvPath);
  if (!bytes) {
    std::fprintf(stderr, "kelvo-cty: cannot read %s\n", csvPath.c_str());
    return 1;
  }
  std::vector<std::string> problems;
  std::vector<CtyCsvNumber> numbers = DxccNumbersFromCtyCsv(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), problems);
  // As in Convert, problems are warnings; it takes an empty result to fail.
  for (const auto& p : problems) std::fprintf(stderr, "kelvo-cty: %s\n", p.c_str());
  if (numbers.empty()) {
    std::fprintf(stderr, "kelvo-cty: no entities in %s\n", csvPath.c_str());
    return 1;
  }
  std::string text;
  for (const CtyCsvNumber& n : numbers) text += std::to_string(n.number) + "\t" + n.name + "\n";
  if (!WriteFileAtomically(outPath, std::vector<std::uint8_t>(text.begin(), text.end()))) {
    std::fprintf(stderr, "kelvo-cty: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("%s: %zu entity numbers\n", outPath.c_str(), numbers.size());
  return 0;
}

}  // namespace
}  // namespace kelvo

// Help and version are settled first, then stray options, then the command by its name and
// argument count; a wrong count falls through to the usage text like an unknown command.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return kelvo::Usage(stdout);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("kelvo %s\n", kelvo::ProgramVersion());
    return 0;
  }
  // A lone - is let through as an ordinary argument; anything longer that starts with - is
  // refused, since no command here takes options.
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "kelvo-cty: unknown option %s\n", a.c_str());
      return kelvo::Usage();
    }
  if (args.size() == 3 && args[0] == "convert") return kelvo::Convert(args[1], args[2]);
  if (args.size() == 3 && args[0] == "numbers") return kelvo::Numbers(args[1], args[2]);
  // The calls start at the third argument and may be none; the list is then read and nothing
  // printed.
  if (args.size() >= 2 && args[0] == "lookup")
    return kelvo::Lookup(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  return kelvo::Usage();
}
