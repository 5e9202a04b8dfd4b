// A LoTW report as a server might send it, read and taken into a small
// logbook: whatever it holds, a report that is no whole report changes
// nothing, the counts add up, and every contact it confirmed carries its
// marks.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/lotw_report.h"
#include "qsl_services/service_marks.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

// Both QSL fields start as "N", so a "Y" read back after the import can only have come from taking
// the report. The date is the same for every contact.
EntryForm Contact(const char* call, const char* freq, const char* mode, const char* time) {
  EntryForm f;
  f.call = call;
  f.freq = freq;
  f.mode = mode;
  f.date = "010227";
  f.time = time;
  f.qslSent = "N";
  f.qslReceived = "N";
  return f;
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  fuzz::FuzzDir& files = fuzz::FuzzDir::Get();
  const std::string dir = files.Fresh();
  // The report is the first length-prefixed piece, cut short when the input ends before the stated
  // length.
  files.Write("REPORT.ADI", in.Next());

  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  log.SetLogPath(dir, "LOG.KLV");
  fuzz::Check(log.OpenLogBook(bands, modes, lists));
  // Contacts 1 and 2 share call and date and differ in frequency, mode and ten minutes of time, so
  // call and date alone cannot tell them apart.
  fuzz::Check(log.StoreQso(Contact("DA1AA", "14.025", "CW", "1000"), 1));
  fuzz::Check(log.StoreQso(Contact("DA1AA", "14.200", "SSB", "1010"), 2));
  fuzz::Check(log.StoreQso(Contact("QA5QQ", "7.025", "CW", "2350"), 3));

  const int fd = open((dir + "REPORT.ADI").c_str(), O_RDONLY);
  fuzz::Check(fd >= 0);
  const LotwReport report = ReadLotwReport(fd);
  close(fd);
  // A problem text is present exactly when the report was not accepted.
  fuzz::Check(report.ok == report.problem.empty());
  if (report.ok) {
    CountryList countries;
    LogSummary summary;
    CountryLookupState lookup;
    CheckState checks;
    fuzz::FirstCandidate chooser;
    SummaryContext counting{summary, countries, lookup, chooser, bands, lists, checks};
    MarksJournal marks(log.LogPath());
    ConfirmationContext ctx{log, counting, modes, marks, {}};
    const ConfirmationResult r = TakeConfirmations(ctx, report, "20270106");
    fuzz::Check(r.ok);
    // Each record of the report falls under one count: 3 records with 1 newly and 1 already
    // confirmed must leave 1 unmatched.
    fuzz::Check(r.newlyConfirmed + r.alreadyConfirmed +
                    static_cast<std::int64_t>(r.unmatched.size()) ==
                r.records);
    // These are logbook record numbers; the confirmation must show in both the stored contact and
    // the marks journal.
    for (std::int32_t n : r.confirmedContacts) {
      EntryForm form;
      fuzz::Check(log.ReadQso(form, n));
      fuzz::Check(form.qslReceived == "Y");
      fuzz::Check(marks.Field(n, kLotwReceived) == "Y");
    }
  }
  log.CloseLogBook();
  return 0;
}
