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
#include <string_view>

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

// A capability as the screen sends it itself: without the delays the
// description asks for ("$<5>", "$<2*/>"), which only ncurses' own output
// turns into waits; sent as they are they show as text. Empty when the
// terminal lacks it.
std::string Unpadded(const char* capability) {
  const char* value = TerminalString(capability);
  std::string out;
  if (value == nullptr) return out;
  const std::string_view text(value);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i + 2);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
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
  std::array<short, 256> pairs{};    // colour pair of each PC attribute
  // What the frame's cells are sent as: the UTF-8 bytes of each CP437 byte
  // and the whole video setting of each PC attribute (sgr0, then bold,
  // reverse and colours), made once from the terminal's description.
  std::array<std::string, 256> glyphBytes;
  std::array<std::string, 256> brailleBytes;  // U+2800 + the dots
  const std::string& Glyph(const Cell& cell) const {
    return (cell.braille ? brailleBytes : glyphBytes)[cell.ch];
  }
  std::array<std::string, 256> attrBytes;
  std::string cup, civis, cnorm;  // cursor address format, cursor off, on
  std::string ich1, ich;          // insert one character, insert n
  bool lastCellScrolls = false;   // writing the terminal's last cell scrolls it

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
    cursorShapeFormat_ = Unpadded("Ss");
    for (int b = 0; b < 256; ++b) {
      wchar_t wc = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
      curses_->glyph[static_cast<std::size_t>(b)] = wcwidth(wc) == 1 ? wc : L'?';
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t n =
          std::wcrtomb(bytes, curses_->glyph[static_cast<std::size_t>(b)], &state);
      curses_->glyphBytes[static_cast<std::size_t>(b)] =
          n == static_cast<std::size_t>(-1) ? std::string("?") : std::string(bytes, n);
      std::string braille;
      AppendUtf8(braille, kBrailleBase + static_cast<char32_t>(b));
      curses_->brailleBytes[static_cast<std::size_t>(b)] = std::move(braille);
    }
    curses_->cup = Unpadded("cup");
    curses_->civis = Unpadded("civis");
    curses_->cnorm = Unpadded("cnorm");
    curses_->ich1 = Unpadded("ich1");
    curses_->ich = Unpadded("ich");
    curses_->lastCellScrolls =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
    if (curses_->cup.empty())
      throw std::runtime_error("terminal type " + term + " cannot address the cursor");
    std::string restore = kMouseOff;
    if (!cursorShapeFormat_.empty()) restore += kCursorShapeDefault;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) restore += Unpadded(cap);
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
  const std::string sgr0 = Unpadded("sgr0");
  const std::string bold = Unpadded("bold");
  const std::string rev = Unpadded("rev");
  const std::string setaf = Unpadded("setaf");
  const std::string setab = Unpadded("setab");
  for (int attr = 0; attr < 256; ++attr) {
    const CellColours c = ColoursForAttr(static_cast<std::uint8_t>(attr), colours_);
    const auto i = static_cast<std::size_t>(attr);
    std::string& bytes = curses_->attrBytes[i];
    bytes = sgr0;
    if (c.bold) bytes += bold;
    if (c.reverse) bytes += rev;
    if (colours_ == 0) continue;
    int pair = 1 + c.fg * colours_ + c.bg;
    // 64-pair terminals lack grey on grey, which then shows in the
    // terminal's default colours.
    if (pair >= COLOR_PAIRS) pair = 0;
    curses_->pairs[i] = static_cast<short>(pair);
    if (pair == 0) continue;
    // The pair serves what ncurses draws itself (the background of a
    // cleared terminal, the notice of a terminal too small).
    init_pair(static_cast<short>(pair), static_cast<short>(c.fg), static_cast<short>(c.bg));
    if (!setaf.empty() && !setab.empty()) {
      bytes += tiparm(setaf.c_str(), c.fg);
      bytes += tiparm(setab.c_str(), c.bg);
    }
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
  // Our frames hide the cursor without ncurses knowing, so its endwin
  // would leave the shell without one.
  bytes += curses_->cnorm;
  cursorKnown_ = false;
  WriteRaw(bytes);
  HandToCurses();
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
  // ncurses takes the terminal back (its modes, the alternate screen) at
  // its first update; before that, the cursor moves of a redraw would land
  // on the shell's screen, and the console text after the program ends
  // would then overwrite the shell's first rows.
  doupdate();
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
  HandToCurses();
  if (!placement_.fits) {
    DrawTooSmall();
    return;
  }
  wnoutrefresh(stdscr);
  doupdate();
  cursorKnown_ = false;
  if (haveImage_) Show(image_);
}

// ncurses draws from where it left the terminal: normal attributes, the
// cursor at the top left (its window's cursor, which never moves). Our own
// frames left both elsewhere, so they are put back there first.
void TerminalScreen::HandToCurses() {
  std::string bytes = Unpadded("sgr0");
  bytes += tiparm(curses_->cup.c_str(), 0, 0);
  WriteRaw(bytes);
}

void TerminalScreen::DrawTooSmall() {
  std::string message = "Kelvo needs a terminal of at least 80 x 25 characters";
  if (static_cast<int>(message.size()) > COLS) message.resize(static_cast<std::size_t>(COLS));
  int x = (COLS - static_cast<int>(message.size())) / 2;
  mvwaddstr(stdscr, LINES / 2, x, message.c_str());
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
  cursorKnown_ = false;
}

// The frame goes out in one write of our own: ncurses, which writes a
// multibyte character through its stream after flushing its own buffer,
// sent a full redraw of box and shade characters in a write every few
// cells (bench/screen_bench.cpp). ncurses still sets the terminal up,
// clears it and draws the too-small notice; after it has drawn, the
// attribute and position the terminal holds are taken as unknown.
void TerminalScreen::AppendCells(const ScreenImage& image, bool all, std::string& out) {
  // Unchanged cells between two changed ones are sent again when that is
  // shorter than moving the cursor over them.
  constexpr int kLongestGap = 6;
  int attr = -1;  // what the terminal has set, -1: unknown
  for (int y = 0; y < kScreenHeight; ++y) {
    const int row = placement_.top + y;
    int at = -1;  // the column the terminal's cursor is at, -1: elsewhere
    for (int x = 0; x < kScreenWidth; ++x) {
      const Cell& cell = image.At(x, y);
      if (!all && cell == drawn_.At(x, y)) continue;
      const int column = placement_.left + x;
      if (curses_->lastCellScrolls && row == LINES - 1 && column == COLS - 1) {
        AppendLastCell(image.At(x - 1, y), cell, row, column, out);
        attr = image.At(x - 1, y).attr;
        continue;
      }
      if (at < 0 || column < at || column - at > kLongestGap) {
        out += tiparm(curses_->cup.c_str(), row, column);
      } else {
        for (int gap = at; gap < column; ++gap) {
          const Cell& same = image.At(gap - placement_.left, y);
          if (same.attr != attr) {
            out += curses_->attrBytes[same.attr];
            attr = same.attr;
          }
          out += curses_->Glyph(same);
        }
      }
      if (cell.attr != attr) {
        out += curses_->attrBytes[cell.attr];
        attr = cell.attr;
      }
      out += curses_->Glyph(cell);
      at = column + 1;
    }
  }
}

// The terminal's bottom-right cell, where writing would scroll a terminal
// that wraps at once: the cell is written one column to its left and
// pushed into place by inserting the cell before it there. A terminal that
// cannot insert characters leaves the cell as it is.
void TerminalScreen::AppendLastCell(const Cell& before, const Cell& last, int row, int column,
                                    std::string& out) {
  if (curses_->ich1.empty() && curses_->ich.empty()) return;
  const std::string to = tiparm(curses_->cup.c_str(), row, column - 1);
  out += to;
  out += curses_->attrBytes[last.attr];
  out += curses_->Glyph(last);
  out += to;
  out += curses_->ich1.empty() ? std::string(tiparm(curses_->ich.c_str(), 1)) : curses_->ich1;
  out += curses_->attrBytes[before.attr];
  out += curses_->Glyph(before);
}

void TerminalScreen::AppendCursor(const CursorState& cursor, std::string& out) {
  const bool inFrame =
      cursor.x >= 0 && cursor.y >= 0 && cursor.x < kScreenWidth && cursor.y < kScreenHeight;
  const bool visible = cursor.visible && inFrame;
  if (visible)
    out += tiparm(curses_->cup.c_str(), placement_.top + cursor.y, placement_.left + cursor.x);
  if (visible != cursorVisible_ || !cursorKnown_) out += visible ? curses_->cnorm : curses_->civis;
  cursorVisible_ = visible;
  cursorKnown_ = true;
  const int shape = cursor.block ? kCursorBlock : kCursorUnderline;
  if (visible && !cursorShapeFormat_.empty() && shape != cursorShape_) {
    if (const char* s = tiparm(cursorShapeFormat_.c_str(), shape)) out += s;
    cursorShape_ = shape;
  }
}

void TerminalScreen::Show(const ScreenImage& image) {
  if (&image != &image_) image_ = image;
  haveImage_ = true;
  if (suspended_ || !placement_.fits) return;
  bool all = !drawnValid_;
  if (!all && image.cells == drawn_.cells && image.cursor == cursorShown_) return;
  std::string& out = output_;
  out.clear();
  AppendCells(image, all, out);
  AppendCursor(image.cursor, out);
  WriteRaw(out);
  drawn_ = image;
  drawnValid_ = true;
  cursorShown_ = image.cursor;
}

}  // namespace kelvo
