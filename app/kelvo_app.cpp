/*
 * Runs the program from start-up to shutdown and ties the desktop, the menu commands and the
 * logbook together. RunKelvo fills one ProgramState, builds the application on it, gets a logbook
 * opened and enters the event loop. There GetEvent filters the input, HandleEvent runs the handler
 * stored for a command, and Idle brings in news from the clock, the rig and WSJT-X. OpenLog and
 * CloseLog treat the logbook and its statistics as a pair, and the file dialog loop and the shell
 * both close them before going on.
 */
#include "app/kelvo_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "adif/views/adif_menu_commands.h"
#include "app/browse_wiring.h"
#include "app/entry_wiring.h"
#include "app/hints.h"
#include "app/menu_tree.h"
#include "app/notice_row.h"
#include "app/program_directory.h"
#include "app/spots_wiring.h"
#include "app/wsjtx_wiring.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "platform/notice_lines.h"
#include "platform/shell.h"
#include "print/views/report_printer.h"
#include "qsl_services/clublog_queue.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "rig/rig_config.h"
#include "rig/rig_poller.h"
#include "rig/views/rig_view.h"
#include "setup/clock_shift.h"
#include "setup/setup_defaults.h"
#include "setup/setup_file.h"
#include "summary/log_statistics.h"
#include "tui/file_dialog.h"
#include "tui/file_dialog_model.h"
#include "tui/help_file.h"
#include "tui/help_window.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"
#include "ui/status_views.h"
#include "ui/wait_window.h"

namespace kelvo {

using ui::InsertClockView;
using ui::InsertHeapView;
using ui::NoticeBox;
using ui::WaitWindowSlot;

// Members are initialised in the order the header declares them, so countryDialogs_ must stay
// ahead of chooser_, which is built from it. The state, screen and input are held by reference and
// must outlive this object.
KelvoApp::KelvoApp(Screen& screen, EventSource& input, ProgramState& state)
    : tui::Application(screen, input, state.clock),
      state_(state),
      input_(input),
      notifier_(*this),
      countryDialogs_{*this, state.countries, state.programDirectory},
      chooser_(countryDialogs_) {
  SetMenuBar(std::make_unique<tui::MenuBar>(tui::Rect(0, 0, kScreenWidth, 1), KelvoMenuTree()));
  SetStatusLine(std::make_unique<tui::StatusLine>(
      tui::Rect(0, kScreenHeight - 1, kScreenWidth, kScreenHeight), KelvoStatusDefs(),
      [](tui::HelpContext c) { return HintFor(c); }));
  // The rig view is inserted only here, so state.rig has to be settled before the application is
  // built. RunKelvo does that for a real rig and for the WSJT-X feed.
  if (state.rig) rigView_ = rig_views::InsertRigView(*this, *state.rig, state.rigIsWsjtx);
  // One row high, directly above the status line. On a screen of 25 rows the rectangle runs from
  // 23 to 24, which is the row 24 of the other comments.
  noticeRow_ = Insert(std::make_unique<NoticeRow>(
      tui::Rect(0, kScreenHeight - 2, kScreenWidth, kScreenHeight - 1)));
  clock_ = InsertClockView(*this);
  heap_ = InsertHeapView(*this);
  reports_ = std::make_unique<print_views::ReportPrinter>(
      *this, state.setup, state.programDirectory, state.log, state.names, state.clock);
  // These calls fill the same handler map. If two of them set the same command, the later one wins
  // without a warning.
  InstallHandlers();
  InstallListHandlers();
  InstallSetupHandlers();
  InstallPackMergeHandlers();
  InstallStatsHandlers();
  InstallAwardHandlers();
  InstallPrintHandlers();
  InstallTerminalHandlers();
  InstallAdifHandlers();
  InstallQslServiceHandlers();
  InstallMapHandlers();
}

// Defined here and not in the header, where ReportPrinter and ClubLogQueue are only declared. The
// unique_ptr members need the complete types to delete them.
KelvoApp::~KelvoApp() = default;

void KelvoApp::SetHandler(tui::Command command, std::function<void()> handler) {
  handlers_[command] = std::move(handler);
}

void KelvoApp::InstallHandlers() {
  SetHandler(cmAbout, [this] { About(); });
  SetHandler(cmOpenLog, [this] {
    // False means the program was asked to end while no logbook was open, so the event loop is
    // told to quit.
    if (!SelectLogFile("*.KLV")) PutEvent(tui::Event::MakeCommand(tui::cmQuit));
  });
  SetHandler(cmShellExit, [this] { DosShell(); });
  SetHandler(cmHelpIndex, [this] { Help(hcHelpIndex, false); });
  SetHandler(cmHelpOnHelp, [this] { Help(hcUsingHelp, false); });
  // The handlers own this object together, and it goes when the last of them does. A std::function
  // must be copyable, which rules out capturing a unique_ptr.
  auto entry = std::make_shared<EntryWiring>(*this, state_);
  SetHandler(cmAppendLog, [entry] { entry->Append(); });
  auto spots = std::make_shared<SpotsCommands>(*this, state_, *entry);
  // The handler holds entry as well as spots. SpotsCommands was given *entry and not the shared
  // pointer, so this capture keeps that object alive as long as the command can run.
  SetHandler(cmDxSpots, [entry, spots] { spots->Open(); });
  // The browse and the searches open what they find in the record edit dialog.
  auto browse =
      std::make_shared<BrowseCommands>(*this, state_, [entry](std::int32_t n) { entry->Open(n); });
  SetHandler(cmBrowseLog, [browse] { browse->BrowseLog(); });
  SetHandler(cmBrowseStart, [browse] { browse->BrowseStart(); });
  SetHandler(cmEditRecord, [browse] { browse->RecordNoSearch(); });
  SetHandler(cmSearchCall, [browse] { browse->CallSearch(); });
  SetHandler(cmSearchDate, [browse] { browse->DateSearch(); });
}

// Help is answered here and cleared, so HandleEvent does not see cmHelp. The help context is read
// at that moment and belongs to whatever is active when the key is pressed. A press of the left
// button together with another one is dropped too, since the buttons must equal the left one
// exactly.
void KelvoApp::GetEvent(tui::Event& event) {
  tui::Application::GetEvent(event);
  // Only the left button takes part.
  if (event.what == tui::EventKind::MouseDown && event.mouse.buttons != kButtonLeft) event.Clear();
  if (event.IsCommand(tui::cmHelp)) {
    Help(CurrentHelpCtx(), true);
    event.Clear();
  }
}

// The base class has the first say, and only a command it leaves over is looked up in the map. A
// command without a handler stays in the event untouched.
void KelvoApp::HandleEvent(tui::Event& event) {
  tui::Application::HandleEvent(event);
  if (event.what != tui::EventKind::Command) return;
  auto it = handlers_.find(event.message.command);
  if (it == handlers_.end()) return;
  // Cleared before the handler runs, because a handler can open dialogs and stay away for a long
  // time. The event counts as used from here on.
  event.Clear();
  auto handler = it->second;  // a handler may replace itself
  handler();
}

// The notice row comes last, so it already shows what the rig and WSJT-X brought in this round.
// wsjtx_ is null until AttachWsjtx is called, which happens after construction.
void KelvoApp::Idle() {
  tui::Application::Idle();
  if (clock_) clock_->Update();
  if (heap_) heap_->Update();
  if (wsjtx_)
    wsjtx_->Idle([this](const std::string& text) { ShowNotice(text); },
                 [this](std::int32_t contact) { QueueForClubLog(contact); });
  if (state_.rig) state_.rig->Deliver();
  UpdateNoticeRow();
}

void KelvoApp::UpdateNoticeRow() {
  if (!noticeRow_) return;
  const std::int64_t now = SteadySeconds();
  if (state_.rig) {
    const RigTrouble trouble = state_.rig->Trouble();
    const bool answering = state_.rig->Latest().answering;
    // The counter is compared with the value last told, so each failure is told once. Two failures
    // between two looks, say from 3 to 5, give one notice with the latest error.
    if (trouble.tunesFailed != tunesFailedTold_) {
      tunesFailedTold_ = trouble.tunesFailed;
      tuneNotice_ = RigNotTunedText(trouble.tuneError);
      tuneNoticeUntil_ = now + kTuneNoticeSeconds;
    } else if (rigAnswered_ && !answering && !trouble.error.empty()) {
      // The rig went away: why, in the rig library's words.
      tuneNotice_ = RigLostText(trouble.error);
      tuneNoticeUntil_ = now + kTuneNoticeSeconds;
    }
    // A rig that is silent but has no error text yet leaves the flag as it was. If it answered
    // before, the flag stays true until the error arrives; then the loss is told, the flag drops
    // to false, and the next look does not tell it again.
    if (answering || !trouble.error.empty()) rigAnswered_ = answering;
  }
  // A notice set at second 100 is shown through second 109 and cleared at 110.
  if (now >= tuneNoticeUntil_) tuneNotice_.clear();
  // The terminal's line first: it stays until the line is back.
  const std::string line = state_.terminal.driver.LineState();
  noticeRow_->SetText(line.empty() ? tuneNotice_ : line);
}

void KelvoApp::ShowNotice(const std::string& text) {
  // The latest of the timed notices of row 24 is shown (a rig not tuned, a
  // contact from WSJT-X); the terminal's lost line still goes first.
  tuneNotice_ = text;
  // Each new text starts the full time again: news at 100 and at 105 leaves the second one up
  // until 115. The row is updated at once and does not wait for the next idle moment.
  tuneNoticeUntil_ = SteadySeconds() + kTuneNoticeSeconds;
  UpdateNoticeRow();
}

// Runs at the end of OpenLog, because the import needs the logbook and its statistics open. Any
// answer but OK leaves the file in place, and so does an import that returns false, so the offer
// comes back at the next open.
void KelvoApp::OfferPendingContacts() {
  const std::string pending = PendingPathFor(state_.log.LogPath());
  if (!FileExists(pending)) return;
  const std::string text = NoticeLines("Contacts from WSJT-X that " + state_.log.LogFileName() +
                                       " could not take wait in " + pending) +
                           "~Press OK to Import Them Now,~Esc to Leave Them There.~";
  if (NoticeBox(*this, "WSJT-X", text, hcImportAdifFile) != tui::cmOK) return;
  adif_views::AdifCommandContext ctx = AdifContext();
  // Imported whole: the file goes; its rejected records are beside it.
  if (adif_views::ImportAdifFile(ctx, pending)) RemoveFile(pending);
}

void KelvoApp::Help(tui::HelpContext context, bool fromKey) {
  // GetEvent answers the help key in whatever event loop is running, also the one of the help
  // window itself. Without this flag, a second press would open help on top of help.
  if (helpActive_) return;
  helpActive_ = true;
  // The file is loaded anew for each request, so a missing one costs a notice and not the start of
  // the program.
  auto file = tui::HelpFile::Load(ResolvePath(state_.programDirectory, "KVHELP.HLP"));
  if (!file) {
    NoticeBox(*this, "ERROR",
              fromKey ? "Unable to Open the Help File~" : "Could not open help file.~",
              tui::hcNoContext);
  } else {
    tui::ExecHelp(*this, *file, context, hcHelpWindow);
  }
  helpActive_ = false;
}

void KelvoApp::About() {
  NoticeBox(*this, "", "BRISK AMATEUR SOFTWORKS~~KELVO~~Version 3.01~", hcAbout);
}

// Returns false as soon as the logbook cannot be opened, before statistics or WSJT-X are touched.
// Once it is open, the later troubles are only told, and the result stays true.
bool KelvoApp::OpenLog() {
  LogBookFile& log = state_.log;
  if (!log.OpenLogBook(state_.bands, state_.modes, state_.names)) {
    if (log.LastOpenFailure() == OpenFailure::Locked)
      NoticeBox(*this, "ERROR",
                NoticeLines(log.LogPath()) +
                    "~Is Open in Another Kelvo or kelvo-log~Close It There First~",
                hcLogBookLocked);
    else
      NoticeBox(*this, "ERROR",
                OpenFailureText(log.LogPath(), log.LastOpenFailure(), log.RefusedLink()),
                hcLogBookName);
    return false;
  }
  // The reason is kept because the notice on an interrupted operation below adds a line when the
  // recount was made for that cause.
  const RecountReason recount = OpenStatistics(
      log, state_.summary, CountingTables{state_.countries, state_.bands, state_.names});
  if (log.MissingRemarks() > 0)
    NoticeBox(*this, "Warning", MissingRemarksNotice(log.LogFileName(), log.MissingRemarks()),
              hcInterruptedOperation);
  if (const auto& interrupted = log.Interrupted()) {
    std::string text = InterruptedOperationText(*interrupted, log.LogFileName());
    if (recount == RecountReason::Interrupted) text += "Its Statistics Were Counted Again.~";
    NoticeBox(*this, "Warning", text, hcInterruptedOperation);
    // A marker that cannot be removed is told again at the next open.
    if (!log.ForgetInterruptedOperation())
      NoticeBox(*this, "ERROR", OperationMarkerPath(log.LogPath()) + "~~Could Not Be Removed.~",
                hcInterruptedOperation);
  }
  // Told before the pending contacts are offered, and only for a logbook that did open.
  if (wsjtx_) wsjtx_->LogbookChanged();
  OfferPendingContacts();
  return true;
}

// Does nothing when no logbook is open, so it may be called again at any time, as the dialog loop
// and the shutdown do.
void KelvoApp::CloseLog() {
  if (!state_.log.LogIsOpen()) return;
  // The statistics are closed first, while the logbook they belong to is still open. A failed save
  // does not hold the logbook open; it is told after everything is closed.
  const SummarySaveResult saved = CloseStatistics(state_.log, state_.summary);
  state_.log.CloseLogBook();
  if (wsjtx_) wsjtx_->LogbookChanged();
  if (!saved.saved) NoticeBox(*this, "ERROR", SummaryNotSavedText(saved), hcRebuildSummary);
}

bool KelvoApp::ReopenLog() {
  if (OpenLog()) return true;
  // The logbook is gone or cannot be opened: another one is chosen.
  if (SelectLogFile("*.KLV")) return true;
  PutEvent(tui::Event::MakeCommand(tui::cmQuit));
  return false;
}

// The inner loop repeats the dialog until a path is accepted, the outer one until the accepted
// logbook also opens.
bool KelvoApp::SelectLogFile(const std::string& wildcard) {
  for (;;) {
    bool accepted = false;
    do {
      // The current logbook is given up before the dialog appears, so leaving the dialog does not
      // lead back to it.
      CloseLog();
      // The selection cannot be skipped, but a hang-up or a termination
      // must still end the program.
      if (CloseRequested()) return false;
      tui::FileDialogResult r = tui::RunFileDialog(*this, wildcard, "Select Log File", "~N~ame",
                                                   tui::fdOpenButton | tui::fdHelpButton, 100,
                                                   hcSelectLogFile, state_.log.LogDirectory());
      bool picked = r.command == tui::cmOK;
      // A dialog left without OK hands over a null path, and the dialog returns for as long as
      // this call says no.
      accepted = state_.log.AcceptChosenPath(picked ? &r.path : nullptr, notifier_);
    } while (!accepted);
    if (OpenLog()) return true;
    state_.log.SetLogPath("", "");
  }
}

bool KelvoApp::OpenNamedLogFile(const std::string& named) {
  // Taken as a name typed into the file dialog in the current directory:
  // "log1" is LOG1.KLV, and a directory is what the dialog then lists.
  std::error_code ignored;
  // The error_code overload gives an empty path on failure where the plain one would throw.
  const tui::FileRequest request = tui::InterpretTypedName(
      std::filesystem::current_path(ignored).string() + "/", "*.KLV", named);
  if (request.kind == tui::FileRequest::Kind::ChangeDir) {
    // Only the directory is set. The false result sends RunKelvo on to SelectLogFile, whose dialog
    // starts from this directory.
    state_.log.SetLogPath(request.dir, "");
    return false;
  }
  if (state_.log.AcceptChosenPath(&request.path, notifier_)) {
    if (!FileExists(request.path))
      NoticeBox(*this, "ERROR", NoticeLines(request.path) + "~~Does Not Exist~", hcLogBookName);
    else if (OpenLog())
      return true;
  }
  // Reached by a refused name, a missing file and a failed open alike. The path is cleared so that
  // the dialog does not start from a failed choice.
  state_.log.SetLogPath("", "");
  return false;
}

// The logbook is closed first because a second program is refused one that is open, and the
// operator may start kelvo-log in the shell.
void KelvoApp::DosShell() {
  CloseLog();
  Suspend();
  std::fputs("Type \"EXIT\" to return to Kelvo\r\n", stdout);
  // Without the flush, the line could stay in the buffer and come out after the shell's own
  // output.
  std::fflush(stdout);
  RunInteractiveShell();
  Resume();
  // The result is not needed: when no logbook could be opened, ReopenLog has already queued the
  // quit command.
  ReopenLog();
}

// The state is declared before the WSJT-X wiring and the application, which refer to it, so it is
// destroyed after both.
int RunKelvo(Screen& screen, EventSource& input, const Clock& computerClock,
             const std::string& logPath) {
  ProgramState state(computerClock);
  state.programDirectory = FindProgramDirectory();
  // File names are appended to this directory directly, so the fallback carries its own slash.
  if (state.programDirectory.empty()) state.programDirectory = "./";
  CopyMissingDataFiles(ShippedDataDirectory(), state.programDirectory,
                       {"KVHELP.HLP", "DXCC.LST", "QSLMGR.LST", kDxccNumbersFile, "PK232.INI",
                        "KAM.INI", "TNC1.INI", "TNC2.INI", "MFJ1278.INI", "KPC.INI", "MODEM.INI"});
  LoadDefaultSetup(state.setup, state.bands, state.modes);
  NewQsoDefaults(state.log.Form(), state.clock, state.setup.switches.AutoDateTime);
  const RigSetting rig = RigSettingFromEnvironment(std::getenv, HamlibKnowsModel);
  if (rig.config) state.rig = std::make_unique<RigPoller>(MakeHamlibLink(*rig.config));
  // Without a rig, the rig view and new contacts follow WSJT-X's dial.
  WsjtxWiring wsjtx(state, input, std::getenv(kWsjtxVariable));
  // A real rig goes first. This has to come before the application is built, or its constructor
  // would insert no rig view.
  if (!state.rig && wsjtx.Enabled()) {
    state.rig = std::make_unique<ForwardedRigFeed>(*wsjtx.StatusFeed());
    state.rigIsWsjtx = true;
  }

  KelvoApp app(screen, input, state);
  app.AttachWsjtx(&wsjtx);
  {
    WaitWindowSlot wait(app);
    ui::WaitWindowGuard shown(wait, tui::Rect(17, 8, 63, 15),
                              "\n\n Reading Setup Files - Please Wait... \n");
    // The setup comes before the lines that use it: the great circle data, the band and mode names
    // and the clock's UTC offset are taken from what was read. The inner block closes the wait
    // window before any warning is shown.
    ReadSetup(state.setup, kAllSetupRecords, state.programDirectory, app.Notices());
    state.greatCircle = InitialGreatCircleData(state.setup);
    BuildBandNameList(state.bands, state.names);
    BuildModeNameList(state.modes, state.names);
    ShiftProgramClock(state.clock, state.setup.switches.UtcOffsetHours,
                      state.setup.switches.UtcOffsetMinutes, ShiftDirection::Forward);
    state.qslManagers = LoadQslManagers(state.programDirectory, app.Notices());
    state.countries = LoadCountryList(state.programDirectory, app.Notices());
    state.dxcc = LoadDxccNumbers(state.programDirectory);
  }
  // A rig model that cannot be used is told once; the program runs without
  // a rig.
  if (!rig.warning.empty()) ui::NoticeBox(app, "Warning", rig.warning, hcRigModel);
  // A logbook that was named and opened skips the dialog. If both ways fail, the event loop is
  // skipped, but the shutdown below still runs.
  if ((!logPath.empty() && app.OpenNamedLogFile(logPath)) || app.SelectLogFile("*.KLV")) {
    // The About box follows the selection, which cannot be skipped.
    app.PutEvent(tui::Event::MakeCommand(cmAbout));
    app.Run();
  }
  // The line is given back before anything else ends.
  state.terminal.driver.RemovePort();
  app.CloseLog();
  // Undoes the forward shift made at start-up, so the two calls belong together.
  ShiftProgramClock(state.clock, state.setup.switches.UtcOffsetHours,
                    state.setup.switches.UtcOffsetMinutes, ShiftDirection::Back);
  return 0;
}

}  // namespace kelvo
