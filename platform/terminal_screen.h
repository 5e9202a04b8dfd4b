// The real terminal as the program's Screen, drawn with ncursesw: the 80 x 25
// image centred in the terminal, in 16 colours (fewer where the terminal has
// fewer), CP437 shown as Unicode. Input does not go through ncurses: see
// TerminalInput, which reads the same terminal.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "platform/frame_placement.h"
#include "platform/screen.h"
#include "platform/terminal_guard.h"

namespace kelvo {

struct TerminalOptions {
  int fd = -1;       // the terminal to use; -1 opens the controlling terminal
  std::string term;  // terminal type; empty takes $TERM
  // Install the process-wide signal handlers and the restore on every exit
  // path; only one guarded terminal may exist at a time.
  bool guardSignals = true;
};

class TerminalScreen : public Screen {
 public:
  // Takes the terminal (raw modes, alternate screen, mouse reports on).
  // Throws std::runtime_error when there is no usable terminal.
  explicit TerminalScreen(const TerminalOptions& options = {});
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Sends only the cells that differ from the image shown before. While the
  // terminal is too small or suspended the image is kept for later.
  void Show(const ScreenImage& image) override;
  // Gives the terminal back as the shell had it (cooked modes, normal
  // screen, cursor shown, mouse off); Resume takes it again and redraws all.
  void Suspend() override;
  void Resume() override;
  void Beep() override;

  // Reads the terminal's size again and redraws everything.
  void HandleResize();

  FramePlacement Placement() const { return placement_; }
  bool Suspended() const { return suspended_; }
  int Fd() const { return fd_; }
  bool ShowsUnicode() const override { return unicode_; }
  // 16, 8, or 0 when the terminal shows no colour.
  int Colours() const { return colours_; }
  // Null when the options asked for no guard.
  TerminalGuard* Guard() { return guard_.get(); }

 private:
  struct Curses;

  void TakeTerminal();
  void ReleaseTerminal();
  void SetUpColours();
  void RedrawAll();
  void AppendCells(const ScreenImage& image, bool all, std::string& out);
  void AppendLastCell(const Cell& before, const Cell& last, int row, int column, std::string& out);
  void AppendCursor(const CursorState& cursor, std::string& out);
  void DrawTooSmall();
  void HandToCurses();
  void WriteRaw(const std::string& bytes);

  int fd_ = -1;
  bool ownsFd_ = false;
  termios shellModes_{};
  std::unique_ptr<TerminalGuard> guard_;
  std::unique_ptr<Curses> curses_;
  int colours_ = 0;
  bool unicode_ = true;
  FramePlacement placement_;
  bool suspended_ = false;
  bool haveImage_ = false;
  ScreenImage image_;  // the last image the program showed
  ScreenImage drawn_;  // what the terminal holds in the frame now
  bool drawnValid_ = false;
  CursorState cursorShown_;
  int cursorShape_ = -1;        // the shape last sent, -1: none yet
  bool cursorVisible_ = false;  // what was sent last, while cursorKnown_
  bool cursorKnown_ = false;
  std::string output_;             // the bytes of the frame being sent
  std::string cursorShapeFormat_;  // the terminal's Ss capability, if any
};

}  // namespace kelvo
