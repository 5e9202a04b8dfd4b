/*
 * Carries a command from the program directory's files to an open logbook with its statistics and
 * back to a closed one. The expected order is LoadProgramFiles, OpenLog, LoadStatistics, the
 * command's own work, then CloseLog, which saves the statistics only if the log was opened for
 * writing. The country list may be decoded on a worker thread meanwhile, and AwaitCountries is the
 * one place where its result reaches the public member. Problems go to standard error through
 * Complain, directly or by way of the notifier.
 */
#include "tools/log_tool.h"

#include <cstdio>

#include "adif/adif_text.h"
#include "app/program_directory.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/thread_signals.h"
#include "setup/setup_defaults.h"
#include "setup/setup_file.h"
#include "summary/log_statistics.h"
#include "summary/summary_files.h"

namespace kelvo {

void Complain(const std::string& message) {
  std::fprintf(stderr, "kelvo-log: %s\n", WithoutControls(message).c_str());
}

// Flattens a notice to one line. A "~" becomes a space unless it is the last character, comes
// first or follows a space, so "A~~B~" gives "A B". Nobody is asked anything: the answer is
// kNoticeOk for every notice.
std::uint16_t StderrNotifier::Notify(const std::string& title, const std::string& text,
                                     std::uint16_t) {
  // Each line of a notice ends with "~"; "~~" is a blank line.
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') {
      flat += text[i];
    } else if (i + 1 < text.size() && !flat.empty() && flat.back() != ' ') {
      flat += ' ';
    }
  }
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  Complain((title.empty() ? "" : title + ": ") + flat);
  return kNoticeOk;
}

void LogTool::LoadProgramFiles(ProgramFiles which) {
  programDirectory = FindProgramDirectory();
  if (programDirectory.empty()) programDirectory = "./";
  CopyMissingDataFiles(ShippedDataDirectory(), programDirectory,
                       {"KVHELP.HLP", "DXCC.LST", "QSLMGR.LST", kDxccNumbersFile});
  // The defaults come first, so that without a KELVO.CNF the setup, bands and modes still hold
  // usable values.
  LoadDefaultSetup(setup, bands, modes);
  // The configuration is read as kelvo reads it, but a missing file is not
  // created here: it keeps the defaults.
  if (FileExists(ResolvePath(programDirectory, "KELVO.CNF")))
    ReadSetup(setup, kAllSetupRecords, programDirectory, notifier);
  lookup.Reset();
  // countriesLoaded_ stays false on this way out, which is how LoadStatistics knows that it must
  // read the list itself if it needs one.
  if (which == ProgramFiles::Setup) return;
  qslManagers = LoadQslManagers(programDirectory, notifier);
  // A list that is there tells nothing as it loads, so nothing the caller
  // tells meanwhile comes out of order (a list that vanishes under it is
  // told when awaited).
  if (which == ProgramFiles::AllCountriesAside &&
      FileExists(ResolvePath(programDirectory, "DXCC.LST"))) {
    // The worker writes only asideList_ and asideNotices_, which nobody else may touch before the
    // join. Its notices are recorded rather than printed, so that AwaitCountries can tell them on
    // the caller's thread. programDirectory must not change while it runs.
    countriesAside_ = StartWorkerThread([this] {
      RecordingNotifier told;
      asideList_ = LoadCountryList(programDirectory, told);
      asideNotices_ = std::move(told.notices);
    });
  } else {
    countries = LoadCountryList(programDirectory, notifier);
  }
  dxcc = LoadDxccNumbers(programDirectory);
  // Also set while the worker is still decoding: it means that the list needs no further loading,
  // not that `countries` is filled. Await the worker before using the list.
  countriesLoaded_ = true;
}

// The join must come before the move, since it makes the worker's writes visible here. A joined
// thread is no longer joinable, so further calls return at once.
void LogTool::AwaitCountries() {
  if (!countriesAside_.joinable()) return;
  countriesAside_.join();
  countries = std::move(asideList_);
  for (const Notice& n : asideNotices_) notifier.Notify(n.title, n.text, n.helpContext);
  asideNotices_.clear();
}

LogTool::~LogTool() {
  // A caller may leave early, for example when the logbook does not open, without awaiting the
  // list. Destroying a joinable std::thread ends the program, and the worker still uses members of
  // this object.
  if (countriesAside_.joinable()) countriesAside_.join();
}

int LogTool::OpenLog(const std::string& path, LogAccess access, RemarksTold remarksTold) {
  std::string dir, name;
  SplitPath(path, dir, name);
  log.SetLogPath(dir, name);
  const bool exists = FileExists(path);
  if (!exists && access != LogAccess::WriteOrCreate) {
    Complain("no logbook " + path);
    return 1;
  }
  // The remark and statistics files take the place of the name's last three
  // letters, so a new logbook's name must end in .KLV.
  if (!exists && UpperCased(name.size() > 4 ? name.substr(name.size() - 4) : "") != ".KLV") {
    Complain("a new logbook's name ends in .KLV: " + path);
    return 2;
  }
  if (exists && !CheckLogBookName(path, notifier)) return 1;
  // Remembered for the rest of the session: TellMissingRemarks, LoadStatistics and CloseLog all go
  // by it to decide whether they may warn or write.
  writing_ = access != LogAccess::Read;
  const bool opened = writing_ ? log.OpenLogBook(bands, modes, names)
                               : log.OpenLogBookForReading(bands, modes, names);
  if (!opened) {
    if (log.LastOpenFailure() == OpenFailure::Locked)
      Complain(path + " is open in another program (kelvo or kelvo-log): close it there first");
    else if (log.LastOpenFailure() == OpenFailure::CannotOpen ||
             log.LastOpenFailure() == OpenFailure::None)
      Complain("cannot open " + path);
    else
      Complain("cannot open " + path + ": " +
               OpenFailureReason(log.LastOpenFailure(), log.RefusedLink()));
    return 1;
  }
  // Opening for writing can succeed and still leave the log read-only. It is closed again here, so
  // that a command learns this before it starts its work.
  if (writing_ && log.ReadOnly()) {
    Complain(path + " cannot be written");
    log.CloseLogBook();
    return 1;
  }
  // Only a warning: the log stays open and the status is still 0. LoadStatistics deals with the
  // consequences.
  if (auto what = InterruptedLogOperation(log.LogPath())) {
    interrupted_ = *what;
    Complain("warning: " + path + ": " + *what);
  }
  openedPath_ = path;
  if (remarksTold == RemarksTold::AtOpen) TellMissingRemarks();
  return 0;
}

void LogTool::TellMissingRemarks() {
  if (writing_ && log.LogIsOpen() && log.MissingRemarks() > 0)
    Complain("warning: " + openedPath_ + ": " + MissingRemarksText(log.MissingRemarks()));
}

namespace {

// A log open elsewhere explains the stale files by itself, so it takes precedence over the reason
// found.
std::string WhyCountedAfresh(RecountReason reason, bool openElsewhere) {
  if (openElsewhere)
    return "the logbook is open in another program, which saves them when it closes it";
  switch (reason) {
    case RecountReason::NotClosed:
      return "the logbook was not closed with them saved";
    case RecountReason::FilesChanged:
      return "they or the logbook were changed after they were saved";
    case RecountReason::Interrupted:
      return "an interrupted operation appended contacts they lack";
    case RecountReason::Missing:
      return "one of them is missing";
    case RecountReason::Contradicted:
      return "their figures contradict each other";
    case RecountReason::Untrue:
      return "a figure is beyond what they can hold";
    case RecountReason::None:
      break;
  }
  return {};
}

}  // namespace

RecountReason LogTool::LoadStatistics() {
  const RecountReason reason =
      OpenStatistics(log, summary, bands, names, [this]() -> const CountryList& {
        // Awaited first because countriesLoaded_ is already true while the worker runs; testing
        // the flag alone would hand out an empty list.
        AwaitCountries();
        if (!countriesLoaded_) countries = LoadCountryList(programDirectory, notifier);
        countriesLoaded_ = true;
        return countries;
      });
  if (reason != RecountReason::None)
    Complain(
        log.LogPath() + ": the statistics files cannot be taken as they are (" +
        WhyCountedAfresh(reason, !writing_ && LogBookFile::OpenForWritingElsewhere(log.LogPath())) +
        "): the figures are counted afresh from the contacts");
  // The recount holds what the interrupted operation appended.
  if (writing_ && log.Interrupted() && !log.ForgetInterruptedOperation())
    Complain("could not remove " + OperationMarkerPath(log.LogPath()));
  return reason;
}

// Saves before closing, because CloseStatistics works on the open log. False means that saving
// failed; the log is closed and the summary cleared all the same. A log opened for reading, or
// none at all, gives true.
bool LogTool::CloseLog(const WrittenSummaryFiles* saved) {
  bool ok = true;
  if (log.LogIsOpen()) {
    // Saved with their stamp, so that the program trusts them next time.
    if (writing_)
      ok =
          (saved != nullptr ? CloseStatistics(log, summary, *saved) : CloseStatistics(log, summary))
              .saved;
    log.CloseLogBook();
  }
  summary.Clear();
  return ok;
}

}  // namespace kelvo
