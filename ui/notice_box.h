// The program's message box: a title, up to 17 centred lines cut at "~" and
// one "OK" button, run modally on the desktop.
#pragma once

#include <string>

#include "platform/notifier.h"
#include "tui/application.h"
#include "ui/message_lines.h"

namespace kelvo::ui {

// Where the box and its parts go, in desktop cells (the dialog) and in
// dialog cells (lines and button).
struct NoticeLayout {
  MessageLines lines;
  int counted = 0;  // N: non-empty lines among lines 2..17
  tui::Rect dialog;
  std::array<tui::Rect, kMessageLines> lineBounds;
  tui::Rect button;
};

// The layout for a text. Each counted line adds two rows; the box is kept on
// the 23-row desktop (a taller one is clipped to rows 0..22, which still
// holds all 17 lines above the button) and on the 80 columns.
NoticeLayout LayoutNotice(const std::string& text);

// Shows the box and waits: cmOK for the button or Enter, cmCancel for Esc or
// the close icon. The help context is the dialog's (0 for none).
tui::Command NoticeBox(tui::Application& app, const std::string& title, const std::string& text,
                       tui::HelpContext helpContext);

// Lets logic that knows no views report through a notice box.
class NoticeNotifier : public Notifier {
 public:
  explicit NoticeNotifier(tui::Application& app) : app_(app) {}
  std::uint16_t Notify(const std::string& title, const std::string& text,
                       std::uint16_t helpContext) override;

 private:
  tui::Application& app_;
};

}  // namespace kelvo::ui
