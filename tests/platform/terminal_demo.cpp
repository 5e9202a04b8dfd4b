// A small program on the real terminal for the end-to-end tests: a frame in
// line characters, coloured text, the last input event decoded as text.
// Keys: q quits, s suspends until a line is typed, h hides or shows the
// cursor, ! aborts.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/input_text.h"
#include "platform/real_terminal.h"

namespace {

using kelvo::ScreenImage;

// Text past the right edge is cut off, not wrapped. Each byte fills one cell, so `text` must
// already be in code page 437.
void Text(ScreenImage& image, int x, int y, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) < kelvo::kScreenWidth; ++i) {
    image.At(x + static_cast<int>(i), y) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

ScreenImage Draw(const std::string& last, const std::string& lastPress, int events,
                 bool cursorShown) {
  ScreenImage image;
  for (auto& cell : image.cells) cell = {' ', 0x1F};
  const int right = kelvo::kScreenWidth - 1, bottom = kelvo::kScreenHeight - 1;
  // The edges stop short of the corners, which get characters of their own below.
  for (int x = 1; x < right; ++x) image.At(x, 0) = image.At(x, bottom) = {0xCD, 0x1F};
  for (int y = 1; y < bottom; ++y) image.At(0, y) = image.At(right, y) = {0xBA, 0x1F};
  image.At(0, 0) = {0xC9, 0x1F};
  image.At(right, 0) = {0xBB, 0x1F};
  image.At(0, bottom) = {0xC8, 0x1F};
  image.At(right, bottom) = {0xBC, 0x1F};
  // Written after the frame because it replaces part of the top edge.
  Text(image, 30, 0, " Terminal demo ", 0x1E);
  Text(image, 2, 2, "Colours:", 0x1F);
  Text(image, 11, 2, "Red", 0x1C);
  Text(image, 15, 2, "Green", 0x2A);
  Text(image, 21, 2, "Inverse", 0x70);
  Text(image, 2, 3, "Box: \xDA\xC4\xBF \xB3 \xC0\xC4\xD9 Shade: \xB0\xB1\xB2\xDB", 0x1F);
  // The description comes as UTF-8, where one character can take several bytes, so it is converted
  // to one byte per cell first.
  Text(image, 2, 5, "Last: " + kelvo::Utf8ToCp437(last), 0x1F);
  Text(image, 2, 6, "Events: " + std::to_string(events), 0x1F);
  Text(image, 2, 7, "Last press: " + lastPress, 0x1F);
  Text(image, 2, bottom - 1, "q quits, s suspends, ! aborts", 0x17);
  image.cursor = {2, 9, cursorShown, true};
  return image;
}

// The screen has to be suspended before the note is written and the line read, so that both use
// the shell's terminal modes. The typed text is thrown away, and the screen resumes even if the
// read fails.
void SuspendUntilLine(kelvo::TerminalScreen& screen) {
  screen.Suspend();
  const char note[] = "demo suspended, type a line\n";
  [[maybe_unused]] ssize_t n = write(screen.Fd(), note, sizeof note - 1);
  char line[256];
  n = read(screen.Fd(), line, sizeof line);
  screen.Resume();
}

}  // namespace

// The exit status tells the tests how the program ended: 0 after q, 3 after a Close event, 1 after
// an exception. The `!` key ends it by a signal instead.
int main() {
  int events = 0;
  bool closed = false;
  try {
    // Declared inside the try block so that it is destroyed, on a normal end or by an exception,
    // before anything is printed below.
    kelvo::RealTerminal terminal = kelvo::OpenRealTerminal();
    std::string last = "none";
    std::string lastPress = "none";
    bool cursorShown = true;
    terminal.screen->Show(Draw(last, lastPress, events, cursorShown));
    for (;;) {
      auto event = terminal.input->Wait(-1);
      // A wait that returns without an event is not counted and draws nothing.
      if (!event) continue;
      ++events;
      if (event->kind == kelvo::InputEvent::Kind::Close) {
        closed = true;
        break;
      }
      const kelvo::KeyInput& key = event->key;
      if (event->kind == kelvo::InputEvent::Kind::Key && key == kelvo::CharKey('q')) break;
      // abort runs no destructors, so `terminal` is not destroyed on this way out.
      if (event->kind == kelvo::InputEvent::Kind::Key && key == kelvo::CharKey('!')) std::abort();
      if (event->kind == kelvo::InputEvent::Kind::Key && key == kelvo::CharKey('s')) {
        // No redraw is needed here, as the Show at the end of the loop paints the whole image
        // again.
        SuspendUntilLine(*terminal.screen);
      }
      if (event->kind == kelvo::InputEvent::Kind::Key && key == kelvo::CharKey('h')) {
        cursorShown = !cursorShown;
      }
      last = kelvo::DescribeInput(*event);
      // Only a button going down is kept, so the release or movement that follows replaces `last`
      // but leaves the press readable.
      if (event->kind == kelvo::InputEvent::Kind::Mouse &&
          event->mouse.kind == kelvo::MouseInput::Kind::Down) {
        lastPress = last;
      }
      terminal.screen->Show(Draw(last, lastPress, events, cursorShown));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal demo: %s\n", e.what());
    return 1;
  }
  // The terminal is the shell's again: this line stays on the console.
  if (closed) {
    std::printf("terminal demo closed after %d events\n", events);
    return 3;
  }
  std::printf("terminal demo ended after %d events\n", events);
  return 0;
}
