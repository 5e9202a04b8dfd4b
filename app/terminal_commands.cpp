// "Terminal" (F8): the serial terminal runs on the program's screen while
// the logbook is closed, with the DX spots it shows marked.
#include "app/kelvo_app.h"
#include "app/spots_wiring.h"
#include "logbook/logbook_names.h"
#include "registry/commands.h"
#include "spots/views/terminal_spots.h"
#include "terminal/terminal_texts.h"
#include "terminal/views/terminal_window.h"

namespace kelvo {

void KelvoApp::InstallTerminalHandlers() {
  SetHandler(cmTerminal, [this] { RunTerminal(); });
  // Every line the port delivers, in the terminal or while jumped off, on
  // the reader's thread: spots join the list.
  state_.terminal.driver.SetReceivedLineHook(
      [&spots = state_.spots](std::string_view line) { spots.AddLine(line, SteadySeconds()); });
}

void KelvoApp::RunTerminal() {
  // The spots are classified against the statistics as the logbook closes.
  const LogSummary counts = CopyCountryCounts(state_.summary);
  CloseLog();
  TerminalContext context{state_.terminal, state_.setup.terminal, state_.programDirectory,
                          terminalTimer_,
                          LogBookOwnFiles(state_.log.LogDirectory(), state_.log.LogFileName())};
  terminal_views::TerminalWindow window(GetScreen(), input_, context);
  spots_views::TerminalSpotMarks marks({state_.countries, state_.bands, state_.modes, counts},
                                       window);
  marks.Attach();
  terminal_views::TerminalRunResult result = window.Run();
  Invalidate();
  Refresh();
  if (result.closeRequested) {
    // The program ends: the logbook is opened again only to be closed with
    // its statistics; one that cannot be opened is told, not chosen anew.
    OpenLog();
    PutEvent(tui::Event::MakeCommand(tui::cmQuit));
    return;
  }
  if (!ReopenLog()) return;
  if (result.error.code == kInstallOk) return;
  Notice notice = InstallErrorNotice(result.error, state_.setup.terminal.ComPort + 1);
  Notices().Notify(notice.title, notice.text, notice.helpContext);
}

}  // namespace kelvo
