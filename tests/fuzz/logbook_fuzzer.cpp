// A logbook as the program opens it, then the whole path of its contacts:
// read, stored back, the statistics rebuilt, a second logbook merged in
// and the logbook packed. The input is the logbook file, its remark file,
// the second logbook and its remark file, the country list, then one byte
// of choices. A contact stored again must read as stored, and the logbook
// must stay one that opens.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "lists/country_list.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_names.h"
#include "pack_merge/merge_logbook.h"
#include "pack_merge/pack_logbook.h"
#include "summary/log_statistics.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_files.h"
#include "summary/summary_update.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

// Contacts read one by one: enough for every path, few enough to stay fast.
constexpr std::int32_t kReadLimit = 64;

class NoProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t) override {}
  void SetProgressValue(std::int32_t) override {}
};

void ReadAll(LogBookFile& log) {
  EntryForm form;
  // Every contact below NextRecordNo is in the file, whatever its bytes.
  for (std::int32_t n = 1; n < std::min(log.NextRecordNo(), kReadLimit); ++n)
    fuzz::Check(log.ReadQso(form, n));
  std::int32_t scanned = 0;
  for (QsoScanner scan = log.Scan(1); scan.Next();) ++scanned;
  fuzz::Check(scanned <= log.NextRecordNo() - 1);
}

// Contact n read and stored back reads, from then on, as it was stored:
// the conversions between record and form settle after one pass. (A
// damaged record need not survive the first pass: an hour of 119 shows as
// "11911" and is stored back as 11:91, as the record edit dialog would
// store what it shows.)
void StoreBack(LogBookFile& log, std::int32_t n) {
  EntryForm first, second, third;
  if (!log.ReadQso(first, n) || !log.StoreQso(first, n)) return;
  fuzz::Check(log.ReadQso(second, n));
  fuzz::Check(log.StoreQso(second, n));
  fuzz::Check(log.ReadQso(third, n));
  fuzz::Check(third == second);
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  fuzz::FuzzDir& files = fuzz::FuzzDir::Get();
  const std::string dir = files.Fresh();
  files.Write("LOG.KLV", in.Next());
  files.Write("LOG.MEM", in.Next());
  files.Write("LOG2.KLV", in.Next());
  files.Write("LOG2.MEM", in.Next());
  const CountryList countries = DecodeCountryList(in.Next());
  const std::uint8_t choices = in.Byte();

  fuzz::SilentNotifier notifier;
  fuzz::FirstCandidate chooser;
  // As the logbook selection does: the name check, then the open.
  if (!CheckLogBookName(dir + "LOG.KLV", notifier)) return 0;
  LogBookFile log;
  log.SetLogPath(dir, "LOG.KLV");
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogSummary summary;
  const CountingTables tables{countries, bands, lists};
  // As the program opens a logbook: the file, then its statistics.
  auto open = [&] {
    return log.OpenLogBook(bands, modes, lists) && (OpenStatistics(log, summary, tables), true);
  };
  if (!open()) return 0;
  const SummaryPaths paths = SummaryPathsOf(log);
  ReadAll(log);

  const std::int32_t contacts = log.NextRecordNo() - 1;
  if (contacts > 0) {
    StoreBack(log, 1 + choices % contacts);
    EntryForm copy;
    if (log.ReadQso(copy, contacts) && log.StoreQso(copy, log.NextRecordNo())) {
      fuzz::Check(log.NextRecordNo() == contacts + 2);
    }
  }

  CheckState checks;
  CountryLookupState lookup;
  SummaryContext ctx{summary, countries, lookup, chooser, bands, lists, checks};
  NoProgress progress;
  if (choices & 0x10) {
    SummarySaveResult written;
    RebuildSummary(log, paths, ctx, progress, written);
  }
  if (choices & 0x20) {
    if (auto source = CheckMergeSource(log, "log2", notifier)) {
      const std::int32_t before = log.NextRecordNo();
      const std::int32_t merged = MergeLogBook(log, *source, ctx, {}, notifier, progress);
      fuzz::Check(log.NextRecordNo() == before + merged);
    }
  }
  if (choices & 0x40) {
    const std::int32_t before = log.NextRecordNo();
    PackLogBook(log, PackTables{bands, modes, summary, open}, notifier, progress);
    if (log.LogIsOpen()) {
      fuzz::Check(log.NextRecordNo() <= before);
      ReadAll(log);
    }
  }
  if (log.LogIsOpen()) {
    (void)CloseStatistics(log, summary);
    log.CloseLogBook();
    // What the run left is still a logbook that opens.
    fuzz::Check(CheckLogBookName(dir + "LOG.KLV", notifier));
    fuzz::Check(open());
    ReadAll(log);
    (void)CloseStatistics(log, summary);
    log.CloseLogBook();
  }
  return 0;
}
