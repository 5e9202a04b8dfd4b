// The terminal's small rules: the initialisation file's lines, the keys,
// the receive ring, the received lines, the install error notices.
#include <gtest/gtest.h>

#include <vector>

#include "registry/help_contexts.h"
#include "terminal/init_file.h"
#include "terminal/receive_ring.h"
#include "terminal/received_lines.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_texts.h"

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// A line end closes a line and does not open another: "; comment\n" holds no command, while a
// second "\n" after it gives one empty command. CR LF counts as a single end.
TEST(InitFile, TheFirstLineIsSkippedAndEachOtherIsACommand) {
  struct Case {
    const char* name;
    std::string text;
    Lines commands;
  };
  // In the Ctrl-Z case the literal is split after \x1a because a hex escape takes every hex digit
  // that follows, and B is one. In the last case the 5 characters beyond 80 are dropped and do not
  // become a command of their own.
  const Case cases[] = {
      {"empty", "", {}},
      {"one line", "; comment", {}},
      {"one line with its end", "; comment\r\n", {}},
      {"two lines", "; comment\r\nMYCALL QX1ABC", {"MYCALL QX1ABC"}},
      {"two lines with ends", "; comment\nA\n", {"A"}},
      {"an empty command", "; comment\n\n", {""}},
      {"bare CR ends a line", "; c\rA\rB", {"A", "B"}},
      {"Ctrl-Z ends the file",
       "; c\r\nA\r\n\x1a"
       "B\r\n",
       {"A"}},
      {"long line cut to 80", "; c\n" + std::string(85, 'x'), {std::string(80, 'x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(InitCommands(c.text), c.commands) << c.name;
}

TEST(InitFile, NamesFollowTheControllerType) {
  EXPECT_EQ(InitFileName(0), "PK232.INI");
  EXPECT_EQ(InitFileName(3), "TNC2.INI");
  EXPECT_EQ(InitFileName(6), "MODEM.INI");
  // Type 6 still has a name; 7 has none, which leaves the bare extension.
  EXPECT_EQ(InitFileName(7), ".INI");
  EXPECT_EQ(InitFileMissingMessage(3), "Error TNC2.INI -- File Not Found!");
}

TEST(TerminalKeys, WhatEachKeyDoes) {
  struct Case {
    KeyInput key;
    TerminalKeyAction action;
  };
  using K = TerminalKey;
  // An empty action means the key does nothing in the terminal. Ctrl with a letter sends its
  // control code, 'c' (0x63) & 0x1F = 3, and characters above 127 pass unchanged. Shift-Tab is
  // ignored although Tab sends 9, so modifiers count for named keys too.
  const Case cases[] = {
      {CharKey('a'), {K::Byte, 'a'}},
      {CharKey(0x82), {K::Byte, 0x82}},
      {CtrlKey('c'), {K::Byte, 3}},
      {Key(KeyCode::Enter), {K::Byte, 13}},
      {Key(KeyCode::Tab), {K::Byte, 9}},
      {Key(KeyCode::Tab, kModShift), {}},
      {Key(KeyCode::Backspace), {K::Byte, 8}},
      {Key(KeyCode::Esc), {K::Byte, 27}},
      {AltKey('w'), {K::AutoAnswer}},
      {AltKey('e'), {K::LocalEcho}},
      {AltKey('i'), {K::SendInit}},
      {AltKey('g'), {K::Exit}},
      {AltKey('x'), {K::Exit}},
      {AltKey('h'), {K::HangUp}},
      {AltKey('j'), {K::JumpOff}},
      {AltKey('c'), {K::Capture}},
      {AltKey('q'), {}},
      {Key(KeyCode::F1), {K::Help}},
      {Key(KeyCode::F2), {}},
      {Key(KeyCode::Up), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TerminalKeyFor(c.key), c.action)
        << "key " << int(c.key.code) << " ch " << int(c.key.ch) << " mods " << int(c.key.mods);
}

TEST(TerminalKeys, PromptAnswersAreUpperCased) {
  EXPECT_EQ(PromptAnswer(CharKey('y')), 'Y');
  EXPECT_EQ(PromptAnswer(CharKey('Y')), 'Y');
  EXPECT_EQ(PromptAnswer(CharKey('n')), 'N');
  // 0 stands for a key that is no answer: Alt-Y must not pass for Y.
  EXPECT_EQ(PromptAnswer(AltKey('y')), 0);
  EXPECT_EQ(PromptAnswer(Key(KeyCode::F1)), 0);
}

TEST(ReceiveRing, KeepsOrderAcrossTheWrapAndDropsWhenFull) {
  ReceiveRing ring;
  // Sized to stop 10 bytes short of the end, so that the second Put has to wrap.
  std::vector<std::uint8_t> bytes(ReceiveRing::kCapacity - 10);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(ring.Put(bytes.data(), bytes.size()), bytes.size());
  std::vector<std::uint8_t> out(ReceiveRing::kCapacity);
  EXPECT_EQ(ring.Take(out.data(), bytes.size() - 5), bytes.size() - 5);  // 5 wait, near the end
  const std::uint8_t more[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
  // Of these 12 bytes, 10 fill the end of the buffer and 2 go to its start. The 5 bytes still
  // waiting must survive that.
  EXPECT_EQ(ring.Put(more, sizeof more), sizeof more);  // across the wrap
  // Asking for more than is waiting returns what there is, 5 + 12 = 17 bytes. The old ones come
  // first, so out[4] is the last byte of the first Put and the letters fill out[5] to out[16].
  EXPECT_EQ(ring.Take(out.data(), out.size()), 5 + sizeof more);
  EXPECT_EQ(out[4], bytes.back());
  EXPECT_EQ(std::string(out.begin() + 5, out.begin() + 17), "abcdefghijkl");

  std::vector<std::uint8_t> flood(ReceiveRing::kCapacity + 1, 'z');
  // Every slot is usable: of kCapacity + 1 bytes the ring takes kCapacity, and the return value
  // tells the caller that one was dropped. A full ring then takes none and keeps what it has.
  EXPECT_EQ(ring.Put(flood.data(), flood.size()), ReceiveRing::kCapacity);
  EXPECT_EQ(ring.Put(more, 1), 0u);
  ring.Reset();
  EXPECT_EQ(ring.Waiting(), 0u);
}

TEST(ReceivedLines, LinesEndAtCrLfOrBoth) {
  Lines lines;
  ReceivedLines cutter;
  // The view is copied into a string, so the test does not depend on how long the cutter keeps the
  // line.
  ReceivedLineHook hook = [&](std::string_view l) { lines.emplace_back(l); };
  std::string stream = "DX de QX1AB:  14025.0  QY2CD  cw\r\nsecond\nthird\rfourth\r";
  // Fed in pieces, one cut inside a CR LF.
  std::size_t cut = stream.find('\n');
  auto feed = [&](std::string_view part) {
    cutter.Feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), hook);
  };
  // This piece ends with the CR, which already completes the first line. The LF that opens the
  // next piece belongs to it and must not produce an empty line, so the cutter has to remember the
  // CR between calls.
  feed(std::string_view(stream).substr(0, cut));
  feed(std::string_view(stream).substr(cut));
  // The first LF pairs with the CR after "fourth", the second ends an empty line, and "unfinished"
  // is held back because no line end follows.
  feed("\n\nunfinished");
  EXPECT_EQ(lines, (Lines{"DX de QX1AB:  14025.0  QY2CD  cw", "second", "third", "fourth", ""}));
}

TEST(InstallErrors, NoticesNameThePortAndForNoHardwareTheDevice) {
  EXPECT_EQ(InstallErrorNotice({kInstallInvalidPort, "", ""}, 5),
            (Notice{"Error", "Invalid Port number: 5~", hcInvalidPort}));
  EXPECT_EQ(InstallErrorNotice({kInstallNoHardware, "/dev/ttyS3", "No such file or directory"}, 4),
            (Notice{"Error", "No Hardware for Port: 4~/dev/ttyS3: No such file or directory~",
                    hcNoHardware}));
  // For an unknown code the number in the text is the code, 7, and not the port, 1.
  EXPECT_EQ(InstallErrorNotice({7, "", ""}, 1),
            (Notice{"Error", "UnKnown Communication Install Error: 7~", hcUnknownInstallError}));
  // The fourth field marks a network failure. It changes the wording from hardware to connection
  // but keeps the same help context.
  InstallError refused{kInstallNoHardware, "tcp:127.0.0.1:7300", "Connection refused", true};
  EXPECT_EQ(InstallErrorNotice(refused, 2),
            (Notice{"Error", "No Connection for Port: 2~tcp:127.0.0.1:7300: Connection refused~",
                    hcNoHardware}));
  // Device and reason come to 18 + 80 + 3 = 101 characters. The expected size counts 66 of them
  // and one more for the closing ~, so a long path cannot widen the notice without limit.
  Notice long_ =
      InstallErrorNotice({kInstallNoHardware, "/dev/serial/by-id/" + std::string(80, 'u'), "x"}, 1);
  EXPECT_EQ(long_.text.size(), std::string("No Hardware for Port: 1~").size() + 66 + 1);
}

TEST(TerminalStatus, TheStatusLineShowsPortSpeedAndFrame) {
  TerminalSetup setup;
  // Index 4 selects 9600 baud; parity, data bits and stop bits are joined in that order to E72.
  setup.SpeedIndex = 4;
  setup.Parity = "E";
  setup.DataBits = "7";
  setup.StopBits = "2";
  std::string text = TerminalStatusText(setup, 2);
  EXPECT_EQ(
      text,
      "Kelvo V3.01 Packet Mode  \xB3  Alt-G GoodBye  \xB3  Port: 2  \xB3  9600 Baud  E72  \xB3"
      "    ");
  // The separator \xB3 is a single byte, so the size equals the columns on the screen.
  EXPECT_EQ(text.size(), 79u);
  // A network address takes the place of speed and frame, which mean nothing there, and the
  // trailing blanks fill the line up to 79 again.
  EXPECT_EQ(TerminalStatusText(setup, 3, "tcp:10.0.0.1:23"),
            "Kelvo V3.01 Packet Mode  \xB3  Alt-G GoodBye  \xB3  Port: 3  \xB3  "
            "tcp:10.0.0.1:23  \xB3   ");
  // The text before the address takes 58 columns and this address 26, together 84, so it has to be
  // cut to keep the line at 79.
  EXPECT_EQ(TerminalStatusText(setup, 3, "telnet:dx.example.net:7300").size(), 79u);
}

}  // namespace
}  // namespace kelvo
