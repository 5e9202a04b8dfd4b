// An ADX file (ADIF's XML form) from another program, read record by record
// and imported into a new logbook: the input is the file. Each record's
// tagged form (what goes to the file of rejected records) reads back with
// the same fields, and the logbook afterwards holds what the import says
// it appended.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "adif/adx.h"
#include "adif/import_adif.h"
#include "lists/country_list.h"
#include "summary/summary_update.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A name the tagged form writes as it stands.
bool PlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

Fields TaggedFields(const std::string& path) {
  Fields out;
  const int fd = open(path.c_str(), O_RDONLY);
  fuzz::Check(fd >= 0);
  AdifReader reader(fd);
  AdifRecord record;
  while (reader.Next(record))
    for (const AdifField& f : record.fields) out.emplace_back(f.name, f.value);
  close(fd);
  return out;
}

void ReadAll(fuzz::FuzzDir& files, const std::string& dir) {
  const int fd = open((dir + "IN.adx").c_str(), O_RDONLY);
  fuzz::Check(fd >= 0);
  AdxReader reader(fd);
  AdifRecord record;
  for (int n = 0; n < 100000 && reader.Next(record); ++n) {
    bool plain = !record.fields.empty() && record.problems.empty();
    for (const AdifField& f : record.fields) plain = plain && PlainName(f.name);
    if (!plain) continue;
    Fields given;
    for (const AdifField& f : record.fields) given.emplace_back(f.name, f.value);
    files.Write("RAW.ADI", std::vector<std::uint8_t>(record.raw.begin(), record.raw.end()));
    fuzz::Check(TaggedFields(dir + "RAW.ADI") == given);
  }
  fuzz::Check(!reader.ReadFailed() || !reader.Error().empty());
  close(fd);
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::FuzzDir& files = fuzz::FuzzDir::Get();
  const std::string dir = files.Fresh();
  files.Write("IN.adx", std::vector<std::uint8_t>(data, data + size));
  ReadAll(files, dir);

  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  log.SetLogPath(dir, "LOG.KLV");
  fuzz::Check(log.OpenLogBook(bands, modes, lists));
  LogSummary summary;
  CountryLookupState lookup;
  CheckState checks;
  fuzz::FirstCandidate chooser;
  const CountryList countries;
  SummaryContext counting{summary, countries, lookup, chooser, bands, lists, checks};
  const DxccNumbers noNumbers;
  ImportContext import{log, counting, modes, noNumbers, {}};
  NoProgress progress;
  const ImportResult result = ImportAdif(import, dir + "IN.adx", {}, progress, nullptr);
  if (result.complete) fuzz::Check(log.NextRecordNo() - 1 == result.imported);
  fuzz::Check(result.imported + result.duplicates + result.rejected <= result.records);
  log.CloseLogBook();
  return 0;
}
