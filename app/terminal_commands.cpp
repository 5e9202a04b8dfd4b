// "Terminal" (F8): the serial terminal runs on the program's screen while
// the logbook is closed.
#include "registry/commands.h"
#include "app/kelvo_app.h"
#include "terminal/terminal_texts.h"
#include "terminal/views/terminal_window.h"

namespace kelvo {

void KelvoApp::InstallTerminalHandlers() {
  SetHandler(cmTerminal, [this] { RunTerminal(); });
}

void KelvoApp::RunTerminal() {
  CloseLog();
  TerminalContext context{state_.terminal, state_.setup.terminal, state_.programDirectory,
                          terminalTimer_};
  terminal_views::TerminalWindow window(GetScreen(), input_, context);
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
