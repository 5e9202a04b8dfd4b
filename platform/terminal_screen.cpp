#include "platform/terminal_screen.h"

#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/library_leaks.h"
#include "platform/terminal_colours.h"

namespace kelvo {

namespace {

// Button-event tracking (presses, releases, drags) in the SGR form, which
// has no limit on the coordinates; the X10 form stays as a fallback.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr const char* kCursorShapeDefault = "\x1b[0 q";
constexpr int kCursorBlock = 2;      // steady block: overwrite
constexpr int kCursorUnderline = 4;  // steady underline: insert

const char* TerminalString(const char* capability) {
  char* value = tigetstr(const_cast<char*>(capability));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// ncursesw writes wide characters only in a UTF-8 locale; take the
// environment's, or C.UTF-8 when that is not one. True when the
// environment's own character set is UTF-8: the terminal then shows any
// character, not only those it has always drawn frames and CP437 with.
bool EnsureUtf8Locale() {
  if (LocaleIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "");
  if (LocaleIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return false;
}

}  // namespace

struct TerminalScreen::Curses {
  SCREEN* screen = nullptr;
  FILE* file = nullptr;
  std::array<wchar_t, 256> glyph{};  // what each CP437 byte shows as
  std::array<attr_t, 256> attrs{};   // video attributes of each PC attribute
  std::array<short, 256> pairs{};    // colour pair of each PC attribute
  // A blank in each PC attribute: a cell is its attribute's blank with the
  // character put in, which spares setcchar for every cell.
  std::array<cchar_t, 256> blanks{};

  ~Curses() {
    if (screen != nullptr) delscreen(screen);
    if (file != nullptr) std::fclose(file);
  }
};

TerminalScreen::TerminalScreen(const TerminalOptions& options) {
  // ncurses keeps caches (parameter strings, the terminal description)
  // until the process ends and offers no call to free them.
  KeepLibraryLeakSuppressions();
  fd_ = options.fd;
  if (fd_ < 0) {
    fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("no terminal to run in");
    ownsFd_ = true;
  }
  try {
    if (tcgetattr(fd_, &shellModes_) != 0) throw std::runtime_error("not a terminal");
    // Our handlers go in before ncurses starts, so that it leaves SIGWINCH
    // and the close signals to us.
    if (options.guardSignals) guard_ = std::make_unique<TerminalGuard>(fd_, shellModes_);
    unicode_ = EnsureUtf8Locale();
    curses_ = std::make_unique<Curses>();
    int dupFd = dup(fd_);
    curses_->file = dupFd < 0 ? nullptr : fdopen(dupFd, "r+");
    if (curses_->file == nullptr) {
      if (dupFd >= 0) close(dupFd);
      throw std::runtime_error("cannot open the terminal");
    }
    std::string term = options.term;
    if (term.empty()) {
      const char* env = std::getenv("TERM");
      term = env != nullptr && *env != '\0' ? env : "xterm";
    }
    curses_->screen = newterm(term.c_str(), curses_->file, curses_->file);
    if (curses_->screen == nullptr) throw std::runtime_error("unknown terminal type " + term);
    set_term(curses_->screen);
    raw();
    noecho();
    nonl();
    typeahead(-1);  // ncurses must never read: the input side owns the bytes
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    SetUpColours();
    if (const char* ss = TerminalString("Ss")) cursorShapeFormat_ = ss;
    for (int b = 0; b < 256; ++b) {
      wchar_t wc = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
      curses_->glyph[static_cast<std::size_t>(b)] = wcwidth(wc) == 1 ? wc : L'?';
    }
    std::string restore = kMouseOff;
    if (!cursorShapeFormat_.empty()) restore += kCursorShapeDefault;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
      if (const char* s = TerminalString(cap)) restore += s;
    }
    if (guard_) guard_->SetRestoreBytes(restore);
    TakeTerminal();
  } catch (...) {
    if (curses_ && curses_->screen != nullptr) endwin();
    curses_.reset();
    guard_.reset();
    if (ownsFd_) close(fd_);
    throw;
  }
}

TerminalScreen::~TerminalScreen() {
  if (!suspended_) ReleaseTerminal();
  curses_.reset();
  guard_.reset();
  if (ownsFd_) close(fd_);
}

void TerminalScreen::SetUpColours() {
  colours_ = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 257) {
      colours_ = 16;
    } else if (COLORS >= 8) {
      colours_ = 8;
    }
  }
  for (int attr = 0; attr < 256; ++attr) {
    CellColours c = ColoursForAttr(static_cast<std::uint8_t>(attr), colours_);
    auto i = static_cast<std::size_t>(attr);
    curses_->attrs[i] = (c.bold ? A_BOLD : A_NORMAL) | (c.reverse ? A_REVERSE : A_NORMAL);
    if (colours_ == 0) continue;
    int pair = 1 + c.fg * colours_ + c.bg;
    if (pair >= COLOR_PAIRS) pair = 0;  // 64-pair terminals lack grey on grey
    if (pair != 0)
      init_pair(static_cast<short>(pair), static_cast<short>(c.fg), static_cast<short>(c.bg));
    curses_->pairs[i] = static_cast<short>(pair);
  }
  for (std::size_t i = 0; i < 256; ++i) {
    const wchar_t blank[2] = {L' ', L'\0'};
    setcchar(&curses_->blanks[i], blank, curses_->attrs[i], curses_->pairs[i], nullptr);
  }
}

void TerminalScreen::WriteRaw(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // a terminal that hung up takes nothing more
    done += static_cast<std::size_t>(n);
  }
}

void TerminalScreen::TakeTerminal() {
  if (guard_) guard_->SetHolding(true);
  suspended_ = false;
  cursorShape_ = -1;
  HandleResize();
  WriteRaw(kMouseOn);
}

void TerminalScreen::ReleaseTerminal() {
  std::string bytes = kMouseOff;
  if (!cursorShapeFormat_.empty()) bytes += kCursorShapeDefault;
  WriteRaw(bytes);
  endwin();
  if (guard_) guard_->SetHolding(false);
}

void TerminalScreen::Suspend() {
  if (suspended_) return;
  ReleaseTerminal();
  suspended_ = true;
}

void TerminalScreen::Resume() {
  if (!suspended_) return;
  TakeTerminal();
}

void TerminalScreen::Beep() {
  if (!suspended_) beep();
}

void TerminalScreen::HandleResize() {
  if (suspended_) return;
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  placement_ = PlaceFrame(COLS, LINES);
  RedrawAll();
}

void TerminalScreen::RedrawAll() {
  // Outside the frame the terminal stays black.
  wbkgdset(stdscr, static_cast<chtype>(' ') | COLOR_PAIR(curses_->pairs[0x07]));
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  if (!placement_.fits) {
    DrawTooSmall();
    return;
  }
  if (haveImage_) {
    Show(image_);
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalScreen::DrawTooSmall() {
  std::string message = "Kelvo needs a terminal of at least 80 x 25 characters";
  if (static_cast<int>(message.size()) > COLS) message.resize(static_cast<std::size_t>(COLS));
  int x = (COLS - static_cast<int>(message.size())) / 2;
  mvwaddstr(stdscr, LINES / 2, x, message.c_str());
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::DrawCells(const ScreenImage& image, bool all) {
  cchar_t row[kScreenWidth];
  for (int y = 0; y < kScreenHeight; ++y) {
    // Only the span from the first to the last changed cell of a row goes
    // to ncurses, which then sends what differs from the terminal.
    int first = 0, last = kScreenWidth - 1;
    if (!all) {
      while (first < kScreenWidth && image.At(first, y) == drawn_.At(first, y)) ++first;
      if (first == kScreenWidth) continue;
      while (image.At(last, y) == drawn_.At(last, y)) --last;
    }
    for (int x = first; x <= last; ++x) {
      const Cell& cell = image.At(x, y);
      cchar_t& cc = row[x - first];
      cc = curses_->blanks[cell.attr];
      cc.chars[0] =
          cell.braille ? static_cast<wchar_t>(kBrailleBase + cell.ch) : curses_->glyph[cell.ch];
    }
    mvwadd_wchnstr(stdscr, placement_.top + y, placement_.left + first, row, last - first + 1);
  }
}

void TerminalScreen::PlaceCursor(const CursorState& cursor) {
  bool inFrame =
      cursor.x >= 0 && cursor.y >= 0 && cursor.x < kScreenWidth && cursor.y < kScreenHeight;
  if (cursor.visible && inFrame) {
    wmove(stdscr, placement_.top + cursor.y, placement_.left + cursor.x);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
  int shape = cursor.block ? kCursorBlock : kCursorUnderline;
  if (cursor.visible && !cursorShapeFormat_.empty() && shape != cursorShape_) {
    const char* s = tiparm(cursorShapeFormat_.c_str(), shape);
    if (s != nullptr) WriteRaw(s);
    cursorShape_ = shape;
  }
}

void TerminalScreen::Show(const ScreenImage& image) {
  if (&image != &image_) image_ = image;
  haveImage_ = true;
  if (suspended_ || !placement_.fits) return;
  bool all = !drawnValid_;
  if (!all && image.cells == drawn_.cells && image.cursor == cursorShown_) return;
  DrawCells(image, all);
  drawn_ = image;
  drawnValid_ = true;
  cursorShown_ = image.cursor;
  PlaceCursor(image.cursor);
}

}  // namespace kelvo
