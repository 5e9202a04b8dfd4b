/*
 * Runs the full-screen terminal as one loop: received bytes go into the text area, the screen is
 * drawn, and the keys that came in go to the session. The session is given this object as its
 * operator, and the boxes it asks for run their own waiting loops inside that call. An open box
 * lives in overlay_, which Draw puts over the text. A close request seen in any of these loops
 * sets closing_, which nothing here resets, so each loop ends in turn and Run leaves for good.
 */
#include "terminal/views/terminal_window.h"

#include <vector>

#include "terminal/terminal_keys.h"
#include "terminal/terminal_texts.h"
#include "terminal/views/terminal_palette.h"

namespace kelvo::terminal_views {

namespace {
constexpr int kMessageMs = 2000;
// How long the loop waits for a key when nothing wakes it: the reader wakes
// it whenever bytes arrive, so this only bounds a missed wake.
constexpr int kPassMs = 100;
constexpr int kNoteRow = 23;    // 0-based row 24
constexpr int kStatusRow = 24;  // 0-based row 25
}  // namespace

// session_ is handed context_ and text_, so both must stay declared before it. overlay_ and kept_
// are built after it, so its constructor must not call back into this window.
TerminalWindow::TerminalWindow(Screen& screen, EventSource& input, const TerminalContext& context)
    : screen_(screen), input_(input), context_(context), session_(context_, text_, *this) {}

TerminalRunResult TerminalWindow::Run() {
  TerminalRunResult result;
  text_.Clear();
  result.error = session_.Install();
  // Nothing is hooked up yet at this point, so there is nothing to undo.
  if (result.error.code != kInstallOk) return result;
  PortDriver& driver = context_.state.driver;
  // The wake function holds this window's address, so it has to be taken out again before Run
  // returns.
  driver.SetWake([this] { input_.Wake(); });
  driver.SetOnScreen(true);
  input_.PassInterruptKey(true);
  status_ = TerminalStatusText(context_.setup, session_.Port(),
                               driver.NetworkPort() ? driver.PortName() : "");
  Draw();
  session_.Begin();
  while (session_.Running() && !closing_) {
    session_.ReceivePump();
    session_.AfterPass();
    if (text_.TakeBells() > 0) screen_.Beep();
    Draw();
    auto event = NextEvent(kPassMs);
    // Keys that came together go to the line before the screen is drawn
    // again; a command ends them, as its box takes the keys after it.
    std::vector<KeyInput> keys;
    while (event && event->kind == InputEvent::Kind::Key) {
      keys.push_back(event->key);
      const TerminalKey what = TerminalKeyFor(event->key).what;
      // The command key is already in keys and stays the last of them. Resetting the event ends
      // the loop and leaves nothing for the Close test below.
      if (what != TerminalKey::Byte && what != TerminalKey::None) {
        event.reset();
        break;
      }
      event = QueuedEvent();
    }
    session_.HandleKeys(keys);
    // Tested after HandleKeys, so keys typed ahead of the close request still reach the session.
    if (event && event->kind == InputEvent::Kind::Close) closing_ = true;
  }
  if (closing_) {
    // The session may have ended by itself in the same pass.
    if (session_.Running()) session_.EndForGood();
    std::string reason;
    context_.state.capture.Flush(reason);  // no one is left to tell
  } else {
    session_.AfterPass();  // what the last key echoed
  }
  driver.SetOnScreen(false);
  driver.SetWake(nullptr);
  input_.PassInterruptKey(false);
  result.error = session_.RunError();
  result.closeRequested = closing_;
  return result;
}

// Builds the whole image anew each time. The box comes last because it must cover the text and
// replace the text area's cursor with its own.
void TerminalWindow::Draw() {
  ScreenImage image;
  for (int y = 0; y < TextArea::kRows; ++y) {
    std::uint8_t attr = text_.LineAttr(y);
    for (int x = 0; x < TextArea::kColumns; ++x) image.At(x, y) = {text_.CharAt(x, y), attr};
  }
  // What the line's state is (lost, connecting again) comes before a spot.
  const std::string lineState = context_.state.driver.LineState();
  const std::string& note = lineState.empty() ? note_ : lineState;
  const std::uint8_t noteAttr =
      lineState.empty() ? noteAttr_ : TerminalColour(TerminalRole::LineState);
  // SetNote has cut note_ already, but the driver's line state comes uncut, so the loop stops at
  // column 80 itself.
  for (std::size_t i = 0; i < note.size() && i < static_cast<std::size_t>(TextArea::kColumns); ++i)
    image.At(static_cast<int>(i), kNoteRow) = {static_cast<std::uint8_t>(note[i]), noteAttr};
  for (std::size_t i = 0; i < status_.size(); ++i)
    image.At(static_cast<int>(i), kStatusRow) = {static_cast<std::uint8_t>(status_[i]),
                                                 TerminalColour(TerminalRole::StatusLine)};
  image.cursor = CursorState{text_.CursorX(), text_.CursorY(), true, false};
  if (overlay_ && overlay_->help) DrawHelpScreen(image);
  if (overlay_ && !overlay_->help)
    DrawBox(image, overlay_->window, overlay_->text, overlay_->typed);
  screen_.Show(image);
}

void TerminalWindow::SetNote(std::string text, std::uint8_t attr) {
  if (text.size() > static_cast<std::size_t>(TextArea::kColumns))
    text.resize(static_cast<std::size_t>(TextArea::kColumns));
  note_ = std::move(text);
  noteAttr_ = attr;
}

std::optional<InputEvent> TerminalWindow::NextEvent(int timeoutMs) {
  if (!kept_.empty()) {
    InputEvent event = kept_.front();
    kept_.pop_front();
    return event;
  }
  return input_.Wait(timeoutMs);
}

std::optional<InputEvent> TerminalWindow::QueuedEvent() {
  if (!kept_.empty()) return NextEvent(0);
  return input_.Queued();
}

// An event that is neither a key nor a close request only leads to another Draw. ReceivePump isn't
// called here, so the text behind an open box stands still.
std::optional<KeyInput> TerminalWindow::NextKey() {
  while (!closing_) {
    Draw();
    auto event = NextEvent(-1);
    if (!event) continue;
    if (event->kind == InputEvent::Kind::Close) closing_ = true;
    if (event->kind == InputEvent::Kind::Key) return event->key;
  }
  return std::nullopt;
}

// Needs an open box. The text under it is not brought back: its cells become blank in the text
// area. The 1-based window turns 0-based here, so columns 22 to 58 are cleared as 21 to 57. After
// help the cursor goes to the bottom row; after other boxes it stays where it was.
void TerminalWindow::CloseBox() {
  if (overlay_->help) {
    text_.ClearRect(0, 0, TextArea::kColumns - 1, kHelpBottom - 1);
    text_.SetCursor(0, TextArea::kRows - 1);
  } else {
    text_.ClearRect(overlay_->window.left - 1, kBoxTop - 1, overlay_->window.right - 1,
                    kBoxBottom - 1);
  }
  overlay_.reset();
  Draw();
}

// Returns 0 when the program is asked to end before a key comes.
std::uint8_t TerminalWindow::Prompt(const std::string& question) {
  overlay_ = Overlay{false, QuestionWindow(static_cast<int>(question.size())), question, ""};
  auto key = NextKey();
  CloseBox();
  return key ? PromptAnswer(*key) : 0;
}

void TerminalWindow::Message(const std::string& text) {
  overlay_ = Overlay{false, MessageWindow(static_cast<int>(text.size())), text, ""};
  Draw();
  TerminalTimer& timer = context_.timer;
  std::int64_t end = timer.NowMs() + kMessageMs;
  while (!closing_) {
    // Worked out anew after each event, so keys and wakes don't lengthen the message: a key after
    // 500 ms leaves 1500.
    std::int64_t left = end - timer.NowMs();
    if (left <= 0) break;
    // Reads input_ directly, as NextEvent would hand back the keys just put into kept_ and the
    // loop would spin.
    auto event = input_.Wait(static_cast<int>(left));
    if (!event) continue;
    // Keys typed meanwhile wait for the terminal, as in a keyboard buffer.
    if (event->kind == InputEvent::Kind::Key) kept_.push_back(*event);
    if (event->kind == InputEvent::Kind::Close) closing_ = true;
  }
  CloseBox();
}

// Ends at Enter, or without it once maxLength characters are typed. Esc and a close request give
// an empty string, the same as Enter with nothing typed.
std::string TerminalWindow::Input(const std::string& prompt, int maxLength) {
  overlay_ = Overlay{false, InputWindow(static_cast<int>(prompt.size()), maxLength), prompt, ""};
  std::string& typed = overlay_->typed;
  std::string result;
  while (static_cast<int>(typed.size()) < maxLength) {
    auto key = NextKey();
    if (!key || key->code == KeyCode::Esc) {
      typed.clear();
      break;
    }
    if (key->code == KeyCode::Enter) break;
    if (key->code == KeyCode::Backspace && !typed.empty()) typed.pop_back();
    // The range leaves out the blank, so a name with spaces can't be typed.
    if (key->code == KeyCode::Char && key->mods == 0 && key->ch >= '!' && key->ch <= 'z')
      typed += static_cast<char>(key->ch);
  }
  // typed refers into overlay_, which CloseBox destroys, so the text is copied first.
  result = typed;
  CloseBox();
  return result;
}

void TerminalWindow::HelpScreen() {
  overlay_ = Overlay{true, {}, "", ""};
  // Whichever key comes only ends the help; it is not passed on to the line.
  NextKey();
  CloseBox();
}

}  // namespace kelvo::terminal_views
