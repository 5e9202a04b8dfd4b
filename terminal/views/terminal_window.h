// The full-screen terminal: rows 1-23 the text area, row 24 empty (or a
// note), row 25 the status line, drawn through the program's screen (the
// desktop is not drawn meanwhile); keys from the program's input go to the
// line, what the line delivers is shown as it arrives. The question, message, input and
// help boxes are drawn over the text area and cleared from it afterwards,
// as the console did.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/screen.h"
#include "terminal/terminal_session.h"
#include "terminal/views/terminal_boxes.h"

namespace kelvo::terminal_views {

struct TerminalRunResult {
  InstallError error;           // of the installation, or of a hang-up's
  bool closeRequested = false;  // the program was asked to end meanwhile
};

class TerminalWindow : public TerminalOperator {
 public:
  TerminalWindow(Screen& screen, EventSource& input, const TerminalContext& context);

  // The text area, e.g. to mark lines as they end (before Run).
  TextArea& Text() { return text_; }
  // A note in row 24, empty unless given (the latest needed DX spot): text
  // cut to 80 columns, in one attribute.
  void SetNote(std::string text, std::uint8_t attr);

  // One terminal run, until GoodBye, a jump-off or a request to end (which
  // leaves for good). Install errors end it before anything is drawn.
  TerminalRunResult Run();

  std::uint8_t Prompt(const std::string& question) override;
  void Message(const std::string& text) override;
  std::string Input(const std::string& prompt, int maxLength) override;
  void HelpScreen() override;

 private:
  struct Overlay {
    bool help = false;
    BoxWindow window;
    std::string text;
    std::string typed;
  };

  void Draw();
  // The next event (kept ones first); nullopt when the wait ended without.
  std::optional<InputEvent> NextEvent(int timeoutMs);
  // The next event taken in already (kept ones first), without a wait.
  std::optional<InputEvent> QueuedEvent();
  // The next key for a box; nullopt once the program is asked to end.
  std::optional<KeyInput> NextKey();
  // Takes the box away: its window is cleared from the text area.
  void CloseBox();

  Screen& screen_;
  EventSource& input_;
  TerminalContext context_;
  TextArea text_;
  TerminalSession session_;
  std::string status_;
  std::string note_;
  std::uint8_t noteAttr_ = TextArea::kNormal;  // TerminalRole::Text
  std::optional<Overlay> overlay_;
  std::deque<InputEvent> kept_;  // keys typed while a message was shown
  bool closing_ = false;
};

}  // namespace kelvo::terminal_views
