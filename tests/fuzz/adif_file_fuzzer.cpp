// An ADIF file from another program, read record by record and imported
// into a new logbook as "Import ADIF" does: the input is the file, then the
// country list the import looks countries up in. Every field a record
// gives lies inside the record's own bytes, and the logbook afterwards
// holds what the import says it appended.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "adif/adif_reader.h"
#include "adif/import_adif.h"
#include "lists/country_list.h"
#include "summary/summary_update.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

// Reads every record; the fields are views into the record's bytes.
void ReadAll(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  fuzz::Check(fd >= 0);
  AdifReader reader(fd);
  AdifRecord record;
  for (int n = 0; n < 100000 && reader.Next(record); ++n) {
    for (const AdifField& f : record.fields) {
      fuzz::Check(f.value.data() >= record.raw.data() &&
                  f.value.data() + f.value.size() <= record.raw.data() + record.raw.size());
      fuzz::Check(f.line >= record.line);
    }
  }
  close(fd);
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  fuzz::FuzzDir& files = fuzz::FuzzDir::Get();
  const std::string dir = files.Fresh();
  files.Write("IN.ADI", in.Next());
  const CountryList countries = DecodeCountryList(in.Next());
  ReadAll(dir + "IN.ADI");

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
  SummaryContext counting{summary, countries, lookup, chooser, bands, lists, checks};
  const DxccNumbers noNumbers;
  ImportContext import{log, counting, modes, noNumbers, {}};
  NoProgress progress;
  ImportOptions options;
  options.confirmations = (in.Byte() & 1) != 0;
  const ImportResult result = ImportAdif(import, dir + "IN.ADI", options, progress, nullptr);
  if (result.complete) fuzz::Check(log.NextRecordNo() - 1 == result.imported);
  fuzz::Check(result.imported + result.duplicates + result.rejected <= result.records);
  log.CloseLogBook();
  return 0;
}
