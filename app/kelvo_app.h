// The application object: menu bar, status line, clock and free-memory
// views around the desktop, the dispatch of every command, help, the
// logbook selection, the DOS shell and the terminal.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "adif/views/adif_menu_commands.h"
#include "app/program_state.h"
#include "lists/views/country_dialog_context.h"
#include "lists/views/dialog_country_chooser.h"
#include "terminal/terminal_timer.h"
#include "tui/application.h"
#include "ui/notice_box.h"

namespace kelvo {

class ClubLogQueue;

namespace print_views {
class ReportPrinter;
}  // namespace print_views

namespace ui {
class ClockView;
class HeapView;
}  // namespace ui
namespace rig_views {
class RigView;
}

class WsjtxWiring;
class NoticeRow;

class KelvoApp : public tui::Application {
 public:
  // state.programDirectory is settled before: the country dialogs keep it.
  KelvoApp(Screen& screen, EventSource& input, ProgramState& state);
  ~KelvoApp() override;

  ProgramState& State() { return state_; }
  Notifier& Notices() { return notifier_; }
  // Asks the operator when a lookup finds several countries or none; one for
  // the whole run, so Country Select remembers its last choice.
  CountryChooser& Chooser() { return chooser_; }
  lists_views::CountryDialogContext& CountryDialogs() { return countryDialogs_; }
  // "Rebuilt Summary": the statistics recomputed behind a progress window.
  void RebuildStatistics();

  void GetEvent(tui::Event& event) override;
  void HandleEvent(tui::Event& event) override;
  void Idle() override;

  // Opens help on a context; a second request while help is open does
  // nothing. `fromKey` picks the message shown when the file is missing.
  void Help(tui::HelpContext context, bool fromKey);
  void About();
  // The file dialog loop: ends with the chosen logbook open. False only
  // when the program was asked to end before a logbook was chosen.
  bool SelectLogFile(const std::string& wildcard);
  // The logbook named on the command line, checked and opened as one
  // chosen in the file dialog; a missing one is told, never created. False,
  // with the notice shown, when it is not open; a directory is not told but
  // becomes the one the dialog lists.
  bool OpenNamedLogFile(const std::string& path);
  // Opening and closing the logbook together with its statistics; each
  // tells the operator what failed (a logbook that cannot be opened,
  // statistics that cannot be saved, an operation that was interrupted).
  bool OpenLog();
  void CloseLog();
  // Opens the logbook again after the shell or the terminal closed it; when
  // it cannot be opened, the operator chooses another (or the program ends
  // when none is chosen). False in that last case.
  bool ReopenLog();
  void DosShell();
  // "Terminal": the logbook closed, the full-screen terminal, the logbook
  // and the desktop back, then any install error.
  void RunTerminal();

  // With KELVO_CLUBLOG_REALTIME=1: contact n of the open logbook, just
  // saved, is queued for Club Log and sent in the background.
  void QueueForClubLog(std::int32_t contact);
  // WSJT-X, fed at every idle moment; its news goes to row 24.
  void AttachWsjtx(WsjtxWiring* wsjtx) { wsjtx_ = wsjtx; }
  // A line of news on row 24 for kTuneNoticeSeconds.
  void ShowNotice(const std::string& text);

  // Adds or replaces what a command runs.
  void SetHandler(tui::Command command, std::function<void()> handler);

 private:
  void InstallHandlers();
  void InstallListHandlers();
  void InstallSetupHandlers();
  void InstallPackMergeHandlers();
  void InstallStatsHandlers();
  void InstallAwardHandlers();
  void InstallPrintHandlers();
  void InstallTerminalHandlers();
  void InstallAdifHandlers();
  // What the ADIF commands work on: the open logbook and its tables.
  adif_views::AdifCommandContext AdifContext();
  void InstallQslServiceHandlers();
  // Contacts from WSJT-X that a logbook could not take wait beside it: the
  // operator is offered to import them when it opens.
  void OfferPendingContacts();
  void InstallMapHandlers();
  // Row 24: the terminal's line lost while jumped off, a rig not tuned or
  // gone away.
  void UpdateNoticeRow();
  static constexpr std::int64_t kTuneNoticeSeconds = 10;

  ProgramState& state_;
  EventSource& input_;
  SteadyTimer terminalTimer_;
  ui::NoticeNotifier notifier_;
  lists_views::CountryDialogContext countryDialogs_;
  lists_views::DialogCountryChooser chooser_;
  ui::ClockView* clock_ = nullptr;
  ui::HeapView* heap_ = nullptr;
  rig_views::RigView* rigView_ = nullptr;
  WsjtxWiring* wsjtx_ = nullptr;
  NoticeRow* noticeRow_ = nullptr;
  // The failed tune requests told so far, and until when the last is shown
  // (seconds of the steady clock).
  unsigned tunesFailedTold_ = 0;
  bool rigAnswered_ = false;  // at the last look
  std::string tuneNotice_;
  std::int64_t tuneNoticeUntil_ = 0;
  bool helpActive_ = false;
  std::map<tui::Command, std::function<void()>> handlers_;
  // Prints the reports of the statistics, award and bearing windows.
  std::unique_ptr<print_views::ReportPrinter> reports_;
  // The Club Log sender of the open logbook, made at the first contact
  // saved (and again when another logbook is opened).
  std::unique_ptr<ClubLogQueue> clubLog_;
};

// The program from start-up to shutdown on the given screen and input;
// the computer's clock is read through `computerClock`. Returns the exit
// code. The closing banner is the caller's to print once the terminal has
// been given back. A `logPath` is opened at start instead of the file
// dialog, which still opens when that logbook cannot be.
int RunKelvo(Screen& screen, EventSource& input, const Clock& computerClock,
             const std::string& logPath = "");

inline constexpr const char* kClosingBanner =
    "           ****    Thank You For Using   **   KELVO  V3.01    ****";

}  // namespace kelvo
