// What kelvo-log works with: the program directory's files (as kelvo reads
// them), one logbook and its statistics, and messages on standard error.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "adif/dxcc_numbers.h"
#include "adif/unattended_chooser.h"
#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "lists/qsl_managers.h"
#include "logbook/logbook_file.h"
#include "platform/notifier.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "summary/log_statistics.h"
#include "summary/log_summary.h"
#include "summary/summary_update.h"

namespace kelvo {

// A notice as a line on standard error ("kelvo-log: TITLE: text").
class StderrNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string& title, const std::string& text,
                       std::uint16_t helpContext) override;
};

// Prints "kelvo-log: " and the message on standard error.
void Complain(const std::string& message);

enum class LogAccess { Read, Write, WriteOrCreate };

// What LoadProgramFiles reads: everything, or the configuration alone for
// a command that needs no lists (the country list is then read only if
// LoadStatistics counts afresh), or everything with the country list
// decoded on a thread of its own while the caller goes on (opening the
// logbook): it is in `countries` once AwaitCountries returns.
enum class ProgramFiles { All, Setup, AllCountriesAside };

class LogTool {
 public:
  // Finds the program directory, copies the shipped files that are missing
  // there, and reads the configuration (when present) and, for All, the QSL
  // managers, the country list and the DXCC numbers.
  void LoadProgramFiles(ProgramFiles which = ProgramFiles::All);
  // After ProgramFiles::AllCountriesAside: waits for the country list.
  void AwaitCountries();

  LogTool() = default;
  ~LogTool();
  LogTool(const LogTool&) = delete;
  LogTool& operator=(const LogTool&) = delete;

  // Opens the logbook at `path`; 0 when it is open, else the exit status
  // after a message. An interrupted operation left beside it is reported.
  // The statistics are not loaded: see LoadStatistics.
  // Opened for writing, remark slots the remark file lost are warned of
  // here, or, with RemarksTold::ByCaller, when the caller calls
  // TellMissingRemarks (the rebuild: its count finds them on the way, so
  // the logbook is not read twice).
  enum class RemarksTold { AtOpen, ByCaller };
  int OpenLog(const std::string& path, LogAccess access,
              RemarksTold remarksTold = RemarksTold::AtOpen);
  void TellMissingRemarks();
  // The statistics of the open logbook as the program has them after it
  // opens a logbook: the files, counted afresh from the contacts when they
  // cannot be taken as they are (a figure beyond their 16-bit fields, a
  // stale stamp, an interrupted operation), which is told on standard
  // error. Opened for reading, nothing is written; opened for writing, the
  // stamp says "open" until CloseLog, and an interrupted operation, told
  // and counted, is forgotten.
  RecountReason LoadStatistics();
  // Writes the statistics (when opened for writing) and closes; `saved`,
  // when given, are their files' bytes just written (see CloseStatistics).
  bool CloseLog(const WrittenSummaryFiles* saved = nullptr);

  SummaryContext Counting() { return {summary, countries, lookup, chooser, bands, names, checks}; }
  QslManagerLookup QslLookup() const {
    return [this](std::string_view call) { return qslManagers.Lookup(call); };
  }
  // The interrupted operation found by OpenLog, empty when none.
  const std::string& Interrupted() const { return interrupted_; }

  std::string programDirectory;
  SetupData setup;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  CountryList countries;
  QslManagerList qslManagers;
  DxccNumbers dxcc;
  LogBookFile log;
  LogSummary summary;
  CountryLookupState lookup;
  CheckState checks;
  UnattendedChooser chooser;
  StderrNotifier notifier;

 private:
  bool writing_ = false;
  std::string openedPath_;  // as OpenLog was given it
  bool countriesLoaded_ = false;
  std::thread countriesAside_;  // decodes asideList_
  CountryList asideList_;
  std::vector<Notice> asideNotices_;
  std::string interrupted_;
};

}  // namespace kelvo
