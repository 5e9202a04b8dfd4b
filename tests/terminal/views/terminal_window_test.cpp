// The full-screen terminal on a pseudo-terminal line: what the operator
// types reaches the wire, what the far end sends reaches the screen, and
// every Alt-key command.
#include "terminal/views/terminal_window.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "tests/support/loopback_server.h"
#include "tests/terminal/views/terminal_rig.h"

namespace kelvo {
namespace {

using test::TerminalRig;

// Drives a whole terminal session from both ends and checks the wire, the screen, the capture file
// and the line settings against each other. A test fills in the rig's setup, state and files
// first, because Start acts on them, then alternates between pressing keys and playing the far
// end. Later tests swap the pseudo-terminal for a port opener of their own or for a loopback
// server named in an environment variable. Screen rows and columns count from 0, while the box
// helper takes its columns from 1. Reads that end at a marker byte show both that the marker came
// and that nothing unexpected came before it.
constexpr std::uint8_t kH = 0xC4, kV = 0xB3, kTl = 0xDA, kTr = 0xBF, kBl = 0xC0, kBr = 0xD9;

// The frame of a box whose window spans columns left..right (1-based).
void ExpectBoxFrame(TerminalRig& rig, int left, int right, const std::string& text) {
  // For columns 22 to 58 the width is 36, so the frame fills columns 22 to 57 and its right side
  // stands at index 56, which is right - 2 in the check below.
  int width = right - left;  // the frame leaves the last column out
  std::string top = std::string(1, char(kTl)) + std::string(width - 2, char(kH)) + char(kTr);
  std::string bottom = std::string(1, char(kBl)) + std::string(width - 2, char(kH)) + char(kBr);
  EXPECT_EQ(rig.s.RowBytes(6).substr(left - 1, width), top) << rig.Dump();
  // The side and two blanks take three cells, so the text starts at index left + 2. For a box at
  // column 22 that is index 24.
  EXPECT_EQ(rig.s.RowBytes(7).substr(left - 1, 3), std::string(1, char(kV)) + "  ");
  EXPECT_EQ(rig.s.RowBytes(7).substr(left + 2, text.size()), text);
  EXPECT_EQ(rig.s.RowBytes(7)[right - 2], char(kV));
  EXPECT_EQ(rig.s.RowBytes(8).substr(left - 1, width), bottom);
}

TEST(TerminalWindow, TypedKeysAndTheLineFeedRuleReachTheWire) {
  struct Case {
    std::uint16_t addLineFeed;
    std::string wire;
  };
  // Enter is the one key whose bytes differ: a bare CR with the setting at 0, CR and LF with it at
  // 1. Ctrl-C, Esc, Backspace and Tab go out as their plain control codes in both cases.
  for (const Case& c : {Case{0, "at\r\x03\x1b\x08\t"}, Case{1, "at\r\n\x03\x1b\x08\t"}}) {
    TerminalRig rig;
    rig.setup.AddLineFeed = c.addLineFeed;
    rig.Start();
    rig.s.Type("at");
    rig.s.Press(KeyCode::Enter);
    rig.s.Press(CtrlKey('c'));  // a controller's command key, not an interrupt here
    rig.s.Press(KeyCode::Esc);
    rig.s.Press(KeyCode::Backspace);
    rig.s.Press(KeyCode::Tab);
    rig.s.Press(KeyCode::F5);  // does nothing
    EXPECT_EQ(rig.peer.ReadUntil("\t"), c.wire) << "add line feed " << c.addLineFeed;
    EXPECT_EQ(rig.Row(0), "") << "no local echo";
    rig.GoodBye();
  }
}

// Keys read at once (pasted, typed ahead over a slow link) all go to the
// line before the screen is drawn again; a command among them acts after
// the bytes before it, and its box takes the keys after it.
TEST(TerminalWindow, KeysTypedTogetherReachTheWireBeforeTheScreenIsDrawn) {
  auto key = [](KeyInput k) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    return e;
  };
  TerminalRig rig;
  rig.setup.LocalEcho = 1;
  rig.setup.AddLineFeed = 1;
  rig.Start();
  // The count is taken after Start, so the drawing of the empty terminal is not mistaken for the
  // one that must follow the six keys.
  const int shown = rig.s.Screen().ShowCount();
  rig.s.Input().PushAll({key(CharKey('h')), key(CharKey('e')), key(Key(KeyCode::F5)),
                         key(CharKey('y')), key(Key(KeyCode::Enter)), key(CharKey('!'))});
  rig.s.WaitIdle();
  // F5 sits between the e and the y and leaves no byte behind. The Enter is sent as CR LF, and its
  // echo moves to the next row, which is why the exclamation mark is looked for in row 1.
  EXPECT_EQ(rig.peer.ReadUntil("!"), "hey\r\n!");
  EXPECT_EQ(rig.s.Screen().ShowCount(), shown + 1) << "one drawing after all of them";
  EXPECT_EQ(rig.Row(0), "hey");
  EXPECT_EQ(rig.Row(1), "!");

  // Alt-G opens its question between the a and the n, so the n is taken as the answer and closes
  // the box. The b then finds the terminal open again and follows the a on the wire.
  rig.s.Input().PushAll(
      {key(CharKey('a')), key(AltKey('g')), key(CharKey('n')), key(CharKey('b'))});
  rig.s.WaitIdle();
  EXPECT_EQ(rig.peer.ReadUntil("b"), "ab") << "n answered the question";
  EXPECT_FALSE(rig.s.Shows("Are You Sure")) << rig.Dump();
  EXPECT_TRUE(rig.results.empty());
  rig.GoodBye();
}

// More keys at once than the line holds while the far end reads slowly:
// they wait for the line as long as it moves, however long that takes, as
// each key alone would.
TEST(TerminalWindow, KeysTypedAheadOfASlowLineAllArrive) {
  TerminalRig rig;
  rig.setup.LocalEcho = 1;
  rig.Start();
  // Typed while a message shows, they all come at once when it has gone.
  rig.s.Press(AltKey('e'));
  constexpr std::size_t kTyped = 150000;  // more than twice what a pseudo-terminal holds
  std::string typed;
  for (std::size_t i = 0; i < kTyped; ++i) {
    typed += static_cast<char>('a' + i % 26);
    InputEvent e;
    e.key = CharKey(static_cast<std::uint8_t>(typed.back()));
    rig.s.Input().Push(e);
  }
  rig.s.WaitIdle();
  rig.timer.Advance(2000);  // the message has gone; the test reads meanwhile
  // A resize event carries no character, so it can follow the typed keys without adding a byte to
  // what the far end is expected to read.
  InputEvent tick;
  tick.kind = InputEvent::Kind::Resize;
  rig.s.Input().Push(tick);
  // The reading has to happen here, before the next WaitIdle: the window is still busy pushing
  // keys into a full line, and it can finish only as this loop makes room.
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < kTyped && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char buffer[4096];
    pollfd p{rig.peer.MasterFd(), POLLIN, 0};
    // The count grows by the buffer size and not by what was read, so a round makes at most four
    // reads, or 16384 bytes. 150000 bytes therefore need at least ten rounds of 200 ms, about two
    // seconds, which keeps the line full for long stretches yet ends well within the ten-second
    // limit.
    for (std::size_t taken = 0; taken < 16384 && poll(&p, 1, 0) > 0; taken += sizeof buffer) {
      ssize_t n = read(rig.peer.MasterFd(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }
  EXPECT_EQ(got.size(), kTyped);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both strings of 150000 characters.
  EXPECT_TRUE(got == typed) << "in order";
  rig.s.WaitIdle();
  rig.GoodBye();
}

TEST(TerminalWindow, TheScreenHasTheTextAreaAnEmptyRowAndTheStatusLine) {
  TerminalRig rig;
  // The port number in the setup counts from 0 and the status line from 1, so 0 is shown as Port:
  // 1.
  rig.setup.ComPort = 0;
  rig.Start();
  EXPECT_EQ(rig.s.Row(24),
            "Kelvo V3.01 Packet Mode  │  Alt-G GoodBye  │  Port: 1  │  4800 Baud  N81  │     ");
  // The status line colours 79 cells; the last cell of the row keeps the ordinary attribute, as
  // the next check shows.
  for (int x = 0; x < 79; ++x) EXPECT_EQ(rig.s.AttrAt(x, 24), 0x70) << x;
  EXPECT_EQ(rig.s.AttrAt(79, 24), 0x07);
  EXPECT_EQ(rig.Row(23), "");
  EXPECT_EQ(rig.s.Cursor(), (CursorState{0, 0, true, false}));
  rig.GoodBye();
}

TEST(TerminalWindow, BytesFromTheFarEndAppearInOrder) {
  TerminalRig rig;
  rig.Start();
  // After the lone CR the S overwrites the first letter of "second". The tab moves from column 0
  // to column 8, and the five letters of "third" leave the cursor at 13.
  rig.peer.Send("first line\r\nsecond\rS\r\n\tthird");
  ASSERT_TRUE(rig.ShowsSoon("third")) << rig.Dump();
  EXPECT_EQ(rig.Row(0), "first line");
  EXPECT_EQ(rig.Row(1), "Second");  // a received CR returns to column 1, nothing more
  EXPECT_EQ(rig.Row(2), "        third");
  EXPECT_EQ(rig.s.Cursor().x, 13);
  rig.GoodBye();
}

TEST(TerminalWindow, EscapeSequencesFromTheFarEndAreDrawnAsGlyphs) {
  TerminalRig rig;
  rig.Start();
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows:
  // joined, the 6 would become part of the escape.
  rig.peer.Send(
      "\x1b[2J\x1b[31mred\x1b]0;title\x07!\x9b"
      "6n end");
  ASSERT_TRUE(rig.ShowsSoon("end")) << rig.Dump();
  // The 25 bytes are everything sent before " end" except the 0x07, which takes no cell and is
  // counted as a beep instead. In the text form of the row below, 0x1B reads as an arrow and 0x9B
  // as a cent sign.
  EXPECT_EQ(rig.s.RowBytes(0).substr(0, 25),
            "\x1b[2J\x1b[31mred\x1b]0;title!\x9b"
            "6n");
  EXPECT_EQ(rig.Row(0), "←[2J←[31mred←]0;title!¢6n end");
  EXPECT_EQ(rig.s.Screen().BeepCount(), 1);
  rig.GoodBye();
}

TEST(TerminalWindow, ExitAsksFirstAndGivesTheLineBackAsFound) {
  TerminalRig rig;
  // Read before Start, while the line still has the modes it was found with; the last check of the
  // test compares against this copy.
  termios found = test::ModesOf(rig.peer.SlaveFd());
  rig.setup.SpeedIndex = 0;  // 300
  rig.setup.Parity = "M";
  rig.setup.DataBits = "7";
  rig.setup.StopBits = "2";
  rig.setup.XonXoff = 1;
  rig.setup.CtsRts = 1;
  rig.Start();
  termios t = test::ModesOf(rig.peer.SlaveFd());
  EXPECT_EQ(cfgetospeed(&t), B300);
  EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS),
            tcflag_t(PARODD | CMSPAR | CSTOPB | CRTSCTS));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  // The divisor is 115200 / 300 = 384. The line control value is put together from 0x02 for seven
  // data bits, 0x04 for two stop bits, 0x08 for parity on and 0x20 for the fixed parity bit, which
  // with the even bit clear means mark: 0x2E in all.
  EXPECT_EQ(rig.state.driver.Divisor(), 384);
  EXPECT_EQ(rig.state.driver.LineControl(), 0x2E);

  rig.s.Press(AltKey('x'));
  ExpectBoxFrame(rig, 22, 58, "EXIT - Are You Sure? (Y/N) ");
  rig.s.Press(CharKey('n'));
  EXPECT_EQ(rig.s.RowBytes(6), std::string(80, ' ')) << "the box is gone";
  EXPECT_FALSE(rig.s.Finished());
  rig.s.Press(AltKey('g'));
  rig.s.Press(CharKey('y'));
  rig.s.WaitIdle();
  ASSERT_TRUE(rig.s.Finished());
  EXPECT_FALSE(rig.state.driver.DriverInstalled());
  // A full exit clears this flag, so the initialisation file goes out again at the next start; a
  // temporary jump off leaves it set.
  EXPECT_FALSE(rig.state.InitFileSent);
  EXPECT_TRUE(test::SameModes(test::ModesOf(rig.peer.SlaveFd()), found));
}

TEST(TerminalWindow, WhatArrivesUnderABoxWaitsUntilItCloses) {
  TerminalRig rig;
  rig.Start();
  struct Box {
    KeyInput key;
    int left, right;
    const char* text;
  };
  const Box boxes[] = {
      {AltKey('x'), 22, 58, "EXIT - Are You Sure? (Y/N) "},
      {AltKey('j'), 21, 59, "Temporary Jump Off? - (Y/N) "},
  };
  int round = 0;
  for (const Box& box : boxes) {
    rig.s.Press(box.key);
    std::string lines;
    // Thirty lines are more than the text area has rows, so text drawn while the box is open would
    // scroll the frame out of place. The pause lets the bytes arrive, and the ticks give the
    // window its chances to draw them before the frame is checked.
    for (int i = 0; i < 30; ++i)
      lines += "flood " + std::to_string(round) + " " + std::to_string(i) + "\r\n";
    rig.peer.Send(lines);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 5; ++i) rig.s.Tick();
    ExpectBoxFrame(rig, box.left, box.right, box.text);
    rig.s.Press(CharKey('n'));
    EXPECT_TRUE(rig.ShowsSoon("flood " + std::to_string(round) + " 29")) << rig.Dump();
    ++round;
  }
  rig.GoodBye();
}

TEST(TerminalWindow, InitialisationFileRules) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    std::string sent;
  };
  // The first line of the file is not sent, whatever it holds, so a file of one line sends nothing
  // and still counts as sent. A missing file brings up the message and leaves the flag clear.
  const Case cases[] = {
      {"missing", nullptr, ""},
      {"one line", "; PK-232 commands\r\n", ""},
      {"two lines", "; PK-232 commands\r\nMYCALL QX1ABC\r\n", "MYCALL QX1ABC\r\n"},
  };
  for (const Case& c : cases) {
    TerminalRig rig;
    rig.state.InitFileSent = false;
    if (c.file) rig.dir.Write("pk232.ini", c.file);  // found without regard to case
    rig.Start();
    if (!c.file) {
      EXPECT_TRUE(rig.s.Shows("Error PK232.INI -- File Not Found!")) << rig.Dump();
      rig.MessageTimePasses();
    }
    // The Z is a marker. Reading up to it returns everything the file put on the wire before it,
    // so the cases that expect nothing need no timeout to prove it.
    rig.s.Type("Z");
    EXPECT_EQ(rig.peer.ReadUntil("Z"), c.sent + "Z") << c.name;
    EXPECT_EQ(rig.state.InitFileSent, c.file != nullptr) << c.name;
    rig.GoodBye();
  }
}

// The session has three stays in the terminal, parted by Between. The first sends the file and
// ends with a jump off, the second sends it only when Alt-I asks, and the third follows a GoodBye
// and sends it by itself again. The file's bare LF line ends go out as CR LF.
TEST(TerminalWindow, TheInitialisationFileIsNotResentAfterAJumpOffButAfterGoodBye) {
  TerminalRig rig;
  rig.state.InitFileSent = false;
  rig.dir.Write("PK232.INI", "; first line\nMYCALL QX1ABC\n");
  rig.Start(3);
  EXPECT_EQ(rig.peer.ReadUntil("\n"), "MYCALL QX1ABC\r\n");
  rig.s.Press(AltKey('j'));
  EXPECT_TRUE(rig.s.Shows("Temporary Jump Off? - (Y/N)"));
  rig.s.Press(CharKey('y'));
  EXPECT_TRUE(rig.state.driver.DriverInstalled());
  rig.Between();
  rig.s.Type("A");
  // Had the file been sent again, the read would have stopped at the A in MYCALL and returned
  // "MYCA" instead of the single letter.
  EXPECT_EQ(rig.peer.ReadUntil("A"), "A");
  rig.s.Press(AltKey('i'));  // Alt-I sends it whenever asked
  EXPECT_EQ(rig.peer.ReadUntil("\n"), "MYCALL QX1ABC\r\n");
  rig.GoodBye();
  rig.Between();
  rig.s.Type("B");
  // The marker includes the line feed because the call sign holds a B itself: reading up to a
  // plain B would stop in the middle of it.
  EXPECT_EQ(rig.peer.ReadUntil("\nB"), "MYCALL QX1ABC\r\nB");
  rig.GoodBye();
}

TEST(TerminalWindow, ALineThatTakesNothingStopsTheInitialisationFileAtOnce) {
  TerminalRig rig;
  rig.state.InitFileSent = false;
  // More than the line holds while the far end reads nothing (a controller
  // switched off behind flow control): each byte would wait a second.
  std::string file = "; first line\n";
  // Each line is 80 bytes on the wire once its CR is added, so the file comes to 320000 bytes, far
  // more than the line takes without a reader. At a second a byte it would hold the terminal for
  // days, so the message has to come after the first stall.
  for (int i = 0; i < 4000; ++i) file += std::string(78, 'C') + "\n";
  rig.dir.Write("PK232.INI", file);
  rig.Start();
  EXPECT_TRUE(rig.ShowsSoon("Port: 1 -- the line does not take what is sent", 10000)) << rig.Dump();
  rig.MessageTimePasses();
  // A file that was cut short does not count as sent.
  EXPECT_FALSE(rig.state.InitFileSent);
  rig.peer.ReadFor(100);  // the line is read again: the rest of the terminal works
  rig.GoodBye();
  EXPECT_FALSE(rig.state.driver.DriverInstalled());
}

TEST(TerminalWindow, LocalEchoTogglesAndKeysTypedDuringTheMessageWait) {
  TerminalRig rig;
  rig.Start();
  rig.s.Type("p");
  EXPECT_EQ(rig.peer.ReadUntil("p"), "p");
  rig.s.Press(AltKey('e'));
  ExpectBoxFrame(rig, 29, 51, "Local Echo ON ");
  rig.s.Type("q");  // waits until the message has gone
  EXPECT_EQ(rig.peer.ReadFor(50), "");
  rig.MessageTimePasses();
  EXPECT_EQ(rig.peer.ReadUntil("q"), "q");
  // The p is absent because echo was still off when it was typed. The q was pressed under the
  // message but handled after the change, so it is echoed; the r, typed with echo off again,
  // leaves the row as it is.
  EXPECT_EQ(rig.Row(0), "q");
  EXPECT_EQ(rig.setup.LocalEcho, 1);
  rig.s.Press(AltKey('e'));
  EXPECT_TRUE(rig.s.Shows("Local Echo OFF ")) << rig.Dump();
  rig.MessageTimePasses();
  rig.s.Type("r");
  EXPECT_EQ(rig.peer.ReadUntil("r"), "r");
  EXPECT_EQ(rig.Row(0), "q");
  EXPECT_EQ(rig.setup.LocalEcho, 0);
  rig.GoodBye();
}

TEST(TerminalWindow, CaptureEscapedOrNamedAndClosed) {
  TerminalRig rig;
  std::filesystem::path before = std::filesystem::current_path();
  // The capture name typed below is relative, so the working directory decides where the file
  // lands. It belongs to the whole process and is put back at the end for the tests that follow.
  std::filesystem::current_path(rig.dir.Path());
  rig.setup.LocalEcho = 1;
  rig.Start();
  rig.s.Press(AltKey('c'));
  ExpectBoxFrame(rig, 11, 69, "Capture File Name: ");
  rig.s.Type("abc");
  // The frame's side is at index 10 and the prompt starts at index 13. The prompt is 19 characters
  // long, so the typed name begins at index 32.
  EXPECT_EQ(rig.s.RowBytes(7).substr(32, 3), "abc");
  rig.s.Press(KeyCode::Esc);
  EXPECT_FALSE(rig.state.CaptureOn());
  EXPECT_EQ(rig.state.CaptureFileName, "");

  rig.s.Press(AltKey('c'));
  rig.s.Type("my logx");  // the space cannot be typed
  // Backspace takes off the x, and with the space refused the name is "mylog".
  rig.s.Press(KeyCode::Backspace);
  rig.s.Press(KeyCode::Enter);
  ASSERT_TRUE(rig.state.CaptureOn());
  EXPECT_EQ(rig.state.CaptureFileName, "mylog");
  rig.s.Type("e");
  // Waiting for the e at the far end before sending fixes the order in the file: first the echoed
  // key, then the received text. Both are captured.
  EXPECT_EQ(rig.peer.ReadUntil("e"), "e");
  rig.peer.Send("rx\r\n");
  ASSERT_TRUE(rig.ShowsSoon("erx")) << rig.Dump();
  rig.s.Press(AltKey('c'));
  EXPECT_TRUE(rig.s.Shows("Capture File: mylog Closed ")) << rig.Dump();
  rig.MessageTimePasses();
  EXPECT_FALSE(rig.state.CaptureOn());
  auto bytes = ReadWholeFile(rig.dir.File("mylog"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "erx\r\n");
  rig.GoodBye();
  std::filesystem::current_path(before);
}

TEST(TerminalWindow, TheCaptureNameEndsAtThirtyCharacters) {
  TerminalRig rig;
  rig.Start();
  rig.s.Press(AltKey('c'));
  // The directory's path is filled up with n to exactly 30 characters, so a path of 20 gets ten of
  // them. The path has to be shorter than 30 itself, since the count is unsigned.
  std::string name = rig.dir.File("") + std::string(30 - rig.dir.Path().size(), 'n');
  rig.s.Type(name);  // no Enter: the box closes at the thirtieth
  EXPECT_TRUE(rig.state.CaptureOn());
  EXPECT_EQ(rig.state.CaptureFileName, name);
  EXPECT_TRUE(FileExists(name));
  rig.GoodBye();
}

// The logbook's own files, by any name, are refused and left as they were;
// the capture stays off.
TEST(TerminalWindow, ACaptureNameOfTheLogbooksFilesIsRefused) {
  TerminalRig rig;
  const std::string dir = rig.dir.Path();
  for (const char* ext : {"KLV", "MEM", "CSU", "ZSU", "SST", "OPS"})
    rig.logBookFiles.push_back(dir + "LOG." + ext);
  for (const char* ext : {"KLV", "MEM", "CSU", "ZSU", "SST"})
    rig.dir.Write(std::string("LOG.") + ext, "keep");
  std::filesystem::create_symlink(dir + "LOG.ZSU", dir + "link");
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  rig.Start();
  // The names reach the listed files in different ways: by another letter case, through a symbolic
  // link, and with a leading "./". The last one belongs to a file that is on the list but was not
  // written, so a name is refused even when nothing exists under it yet.
  for (const char* name : {"log.klv", "LOG.MEM", "Log.Csu", "link", "./LOG.SST", "log.ops"}) {
    rig.s.Press(AltKey('c'));
    rig.s.Type(std::string(name) + "\r");
    EXPECT_TRUE(rig.s.Shows("Capture Refused: " + std::string(name) + " Is a LogBook File"))
        << rig.Dump();
    EXPECT_FALSE(rig.state.CaptureOn()) << name;
    rig.MessageTimePasses();
  }
  rig.GoodBye();
  // The session is over before the directory changes back and the files are read, so nothing it
  // does late can slip past the checks.
  rig.s.Finish();
  std::filesystem::current_path(before);
  for (const char* ext : {"KLV", "MEM", "CSU", "ZSU", "SST"}) {
    auto bytes = ReadWholeFile(dir + "LOG." + ext);
    ASSERT_TRUE(bytes) << ext;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "keep") << ext;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "log.ops"));
}

TEST(TerminalWindow, CaptureFailuresAreToldAndCloseTheCapture) {
  TerminalRig rig;
  rig.Start();
  rig.s.Press(AltKey('c'));
  rig.s.Type("nodir/x.cap\r");
  EXPECT_TRUE(rig.s.Shows("Capture File: nodir/x.cap Can Not Be Created ")) << rig.Dump();
  rig.MessageTimePasses();
  EXPECT_FALSE(rig.state.CaptureOn());

  rig.s.Press(AltKey('c'));
  rig.s.Type("/dev/full\r");  // opens, but takes no byte
  ASSERT_TRUE(rig.state.CaptureOn());
  // Opening /dev/full succeeds and writing to it fails, so the error shows up with the first
  // received bytes. They still reach the screen, as row 0 shows once the message has gone.
  rig.peer.Send("lost");
  ASSERT_TRUE(rig.ShowsSoon("Capture File: /dev/full Write Error - Closed ")) << rig.Dump();
  EXPECT_FALSE(rig.state.CaptureOn());
  rig.MessageTimePasses();
  EXPECT_EQ(rig.Row(0), "lost");
  rig.GoodBye();
}

TEST(TerminalWindow, HangUpSendsTheModemCommandsAndInstallsAgain) {
  TerminalRig rig;
  rig.Start();
  rig.s.Press(AltKey('h'));
  EXPECT_TRUE(rig.s.Shows("Hang-Up? (Y/N) "));
  // Any answer but yes cancels. The read below returns one set of modem commands, which shows that
  // this first question sent nothing.
  rig.s.Press(CharKey('x'));
  rig.s.Press(AltKey('h'));
  std::int64_t before = rig.timer.NowMs();
  rig.s.Press(CharKey('y'));  // lower case is yes too
  EXPECT_EQ(rig.peer.ReadUntil("    \r\n"), "ATS0=0\r\nATH0\r\n    \r\n");
  EXPECT_EQ(rig.timer.NowMs() - before, 1100);  // 100 ms, then DTR down for a second
  EXPECT_TRUE(rig.state.driver.DriverInstalled());
  rig.s.Type("Z");
  EXPECT_EQ(rig.peer.ReadUntil("Z"), "Z");
  rig.s.Press(AltKey('w'));
  EXPECT_EQ(rig.peer.ReadUntil("\n"), "ATS0=1S1=0\r\n");
  rig.GoodBye();
  rig.s.WaitIdle();
  EXPECT_EQ(rig.results.at(0).error.code, kInstallOk);
}

TEST(TerminalWindow, AFailedReinstallAfterHangUpIsReportedAtTheEnd) {
  test::SerialPeer peer;
  int opens = 0;
  // The first open gives the real device and the later ones fail, so the terminal starts normally
  // and loses its port in the reinstall. The opener holds the peer and the counter by reference,
  // so both are declared before the rig and outlive it.
  TerminalRig rig([&](int, std::string& name) {
    name = peer.DevicePath();
    if (++opens > 1) return PortOpenResult{nullptr, "gone"};
    return OpenSerialDevice(name);
  });
  rig.Start();
  rig.s.Press(AltKey('h'));
  rig.s.Press(CharKey('Y'));
  EXPECT_FALSE(rig.state.driver.DriverInstalled());
  rig.s.Type("lost");  // sending does nothing, the terminal goes on
  EXPECT_FALSE(rig.s.Finished());
  rig.GoodBye();
  rig.s.WaitIdle();
  ASSERT_EQ(rig.results.size(), 1u);
  EXPECT_EQ(rig.results[0].error, (InstallError{kInstallNoHardware, peer.DevicePath(), "gone"}));
  // The hang-up commands went out while the first port was still open. The typed "lost" came after
  // it was gone, and the next check shows that it did not reach the wire.
  EXPECT_EQ(peer.ReadUntil("    \r\n"), "ATS0=0\r\nATH0\r\n    \r\n");
  EXPECT_EQ(peer.ReadFor(50), "");
}

TEST(TerminalWindow, ABurstDuringAJumpOffIsCapturedWholeAndShowsTheFirst12000) {
  TerminalRig rig;
  rig.Start(2);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir.Path());
  rig.s.Press(AltKey('c'));
  rig.s.Type("burst\r");
  rig.s.Press(AltKey('j'));
  rig.s.Press(CharKey('y'));

  std::string burst;
  for (int i = 0; burst.size() < 12001; ++i) burst += "line " + std::to_string(i) + "\r\n";
  burst.resize(12001);
  rig.peer.Send(burst);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (rig.state.driver.BytesReceived() < burst.size() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(rig.state.driver.BytesReceived(), 12001u);
  // The dropped byte is missing from the screen only: the capture file, compared at the end, holds
  // all 12001.
  EXPECT_EQ(rig.state.driver.BytesDropped(), 1u);

  rig.Between();                                  // the terminal again: capturing goes on
  EXPECT_EQ(burst.substr(11991), "line 1191\r");  // the CR is the byte not shown
  EXPECT_EQ(rig.Row(20), "line 1191");
  EXPECT_EQ(rig.Row(21), "<<< 1 byte lost here >>>");
  rig.s.Press(AltKey('c'));
  rig.MessageTimePasses();
  auto captured = ReadWholeFile(rig.dir.File("burst"));
  ASSERT_TRUE(captured);
  EXPECT_EQ(std::string(captured->begin(), captured->end()), burst);
  rig.GoodBye();
  std::filesystem::current_path(before);
}

// A burst far larger than the receive ring, sent in one write by the far
// end while the terminal is on the screen, reaches the capture file whole.
void ExpectBurstCapturedWhole(TerminalRig& rig,
                              const std::function<void(const std::string&)>& send) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir.Path());
  rig.s.Press(AltKey('c'));
  rig.s.Type("burst\r");
  ASSERT_TRUE(rig.state.CaptureOn());
  std::string burst;
  // Each line is 74 bytes and CR LF, so 13158 lines make 1000008 bytes. The filler runs from 0x80
  // to 0xFE and changes from line to line, so a missing or swapped line shows in the comparison.
  for (int i = 0; burst.size() < 1'000'000; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(74, static_cast<char>(0x80 + i % 0x7f));  // bytes above 127 too
    burst += line + "\r\n";
  }
  // The line holds far less than the burst, so the send cannot finish until most of it has been
  // read; it runs beside the loop that ticks the window. The thread uses the burst by reference.
  // No ASSERT may return between here and the join, because destroying a thread that has not been
  // joined ends the program.
  std::thread sender([&] { send(burst); });
  const std::string file = rig.dir.File("burst");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::filesystem::file_size(file) < burst.size() &&
         std::chrono::steady_clock::now() < deadline)
    rig.s.Tick();
  sender.join();
  EXPECT_EQ(rig.state.driver.BytesDropped(), 0u);
  rig.s.Press(AltKey('c'));
  rig.MessageTimePasses();
  auto captured = ReadWholeFile(file);
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->size(), burst.size());
  EXPECT_TRUE(std::string(captured->begin(), captured->end()) == burst)
      << "the capture differs from what was sent";
  std::string last = burst.substr(burst.size() - 76, 10);
  EXPECT_TRUE(rig.ShowsSoon(last)) << rig.Dump();  // all of it was shown too
  rig.GoodBye();
  std::filesystem::current_path(before);
}

TEST(TerminalWindow, AMegabyteBurstOverTheLineIsCapturedWhole) {
  TerminalRig rig;
  rig.Start();
  ExpectBurstCapturedWhole(rig, [&rig](const std::string& burst) { rig.peer.Send(burst); });
}

// A pseudo-terminal cannot overrun: this line is the peer's device with
// the overrun count a UART would report set by the test.
class OverrunningLine : public SerialPort {
 public:
  // Takes over the real port and passes calls on to it, but keeps only a reference to the count,
  // which must therefore outlive this object.
  OverrunningLine(std::unique_ptr<SerialPort> line, std::atomic<std::uint64_t>& lost)
      : line_(std::move(line)), lost_(lost) {}
  const std::string& Name() const override { return line_->Name(); }
  int ReadFd() const override { return line_->ReadFd(); }
  long Read(std::uint8_t* out, std::size_t max, std::string& reason) override {
    return line_->Read(out, max, reason);
  }
  bool Write(const std::uint8_t* bytes, std::size_t count) override {
    return line_->Write(bytes, count);
  }
  void Drain(int timeoutMs) override { line_->Drain(timeoutMs); }
  bool SendSteadily(const std::uint8_t* bytes, std::size_t count, int stallMs,
                    std::string& reason) override {
    return line_->SendSteadily(bytes, count, stallMs, reason);
  }
  // This is a running total, not the loss since the last call, so the reader has to work out the
  // difference itself.
  std::uint64_t BytesLostByLine() override { return lost_.load(); }

 private:
  std::unique_ptr<SerialPort> line_;
  std::atomic<std::uint64_t>& lost_;
};

TEST(TerminalWindow, BytesTheLineLostAreToldWhereTheyWentMissing) {
  std::atomic<std::uint64_t> lost{5};  // lost before the terminal opened it: not told
  test::SerialPeer peer;
  TerminalRig rig([&](int, std::string& name) {
    name = peer.DevicePath();
    PortOpenResult opened = OpenSerialDevice(name);
    // A failed open has no port to wrap and is handed on with its reason unchanged.
    if (opened.port) opened.port = std::make_unique<OverrunningLine>(std::move(opened.port), lost);
    return opened;
  });
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir.Path());
  rig.Start();
  rig.s.Press(AltKey('c'));
  rig.s.Type("overrun\r");
  peer.Send("before\r\n");
  ASSERT_TRUE(rig.ShowsSoon("before"));
  // The total goes from 5 to 42, so 37 bytes are reported. It is raised after "before" is on the
  // screen and before "after" is sent, which places the notice between the two.
  lost = 42;
  peer.Send("after\r\n");
  ASSERT_TRUE(rig.ShowsSoon("after")) << rig.Dump();
  EXPECT_EQ(rig.Row(0), "before");
  EXPECT_EQ(rig.Row(1), "<<< 37 bytes lost here >>>");
  EXPECT_EQ(rig.Row(2), "after");
  rig.s.Press(AltKey('c'));
  rig.MessageTimePasses();
  auto captured = ReadWholeFile(rig.dir.File("overrun"));
  ASSERT_TRUE(captured);
  // In the file the notice brings a CR LF of its own before and after it, so an empty line comes
  // first. On the screen it stands directly under "before".
  EXPECT_EQ(std::string(captured->begin(), captured->end()),
            "before\r\n\r\n<<< 37 bytes lost here >>>\r\nafter\r\n");
  rig.GoodBye();
  std::filesystem::current_path(before);
}

TEST(TerminalWindow, HelpScreenShowsTheCommandsAndClearsItsRowsAfterAKey) {
  TerminalRig rig;
  rig.Start();
  std::string lines;
  // Each text begins with its line break, so the first lands in row 1 and the 23rd break scrolls
  // the text area once. After that "row n" stands in screen row n, which the checks below rely on.
  for (int i = 0; i < 23; ++i) lines += "\r\nrow " + std::to_string(i);
  rig.peer.Send(lines);
  ASSERT_TRUE(rig.ShowsSoon("row 22")) << rig.Dump();
  rig.s.Press(Key(KeyCode::F1));
  EXPECT_EQ(rig.s.RowBytes(0),
            std::string(1, char(kTl)) + std::string(77, char(kH)) + char(kTr) + " ");
  EXPECT_EQ(rig.s.RowBytes(16),
            std::string(1, char(kBl)) + std::string(77, char(kH)) + char(kBr) + " ");
  EXPECT_EQ(rig.s.RowBytes(9)[0], char(kV));
  EXPECT_EQ(rig.s.RowBytes(9)[78], char(kV));
  // Text at column 4 between the frame's sides at columns 1 and 79.
  auto framed = [](const std::string& text) {
    // Side, two blanks, 75 cells of text and padding, side and the empty last column add up to 80.
    // The text may be at most 75 characters, since the padding count is unsigned.
    return std::string(1, char(kV)) + "  " + text + std::string(75 - text.size(), ' ') + char(kV) +
           " ";
  };
  EXPECT_EQ(rig.s.RowBytes(2), framed("HELP Screen - Short Command Summary:"));
  EXPECT_EQ(rig.s.RowBytes(3), framed(""));
  EXPECT_EQ(rig.s.RowBytes(6),
            framed("    ALT-G -> GoodBye - Quit, Unload the com driver and exit terminal."));
  EXPECT_EQ(rig.s.RowBytes(11),
            framed("             (Wait For a Call - if ring answer. Modem Only)."));
  EXPECT_EQ(rig.s.RowBytes(14), framed("Press Any Key To Quit Help."));
  EXPECT_EQ(rig.Row(17), "");  // rows 18 to 20 of the window are blank
  EXPECT_EQ(rig.Row(20), "row 20");
  rig.s.Press(Key(KeyCode::Down));  // any key, and it is not sent
  // The rows under the help are blanked and not restored; the text from row 20 on was not covered
  // and stays.
  for (int y = 0; y < 20; ++y) EXPECT_EQ(rig.Row(y), "") << y;
  EXPECT_EQ(rig.Row(21), "row 21");
  EXPECT_EQ(rig.s.Cursor(), (CursorState{0, 22, true, false}));
  rig.GoodBye();
  EXPECT_EQ(rig.peer.ReadFor(50), "");
}

TEST(TerminalWindow, ARequestToEndLeavesForGood) {
  TerminalRig rig;
  termios found = test::ModesOf(rig.peer.SlaveFd());
  rig.Start();
  // The question is left open, so the request to end arrives while the window waits for an answer.
  // It has to close the box without taking that as a yes.
  rig.s.Press(AltKey('h'));  // even inside a box
  rig.s.Finish();
  ASSERT_EQ(rig.results.size(), 1u);
  EXPECT_TRUE(rig.results[0].closeRequested);
  EXPECT_FALSE(rig.state.driver.DriverInstalled());
  EXPECT_TRUE(test::SameModes(test::ModesOf(rig.peer.SlaveFd()), found));
  EXPECT_EQ(rig.peer.ReadFor(50), "") << "the hang-up was not done";
}

TEST(TerminalWindow, AnInstallErrorEndsTheRunBeforeAnythingIsDrawn) {
  TerminalRig rig([](int, std::string& name) {
    name = "/dev/kelvo-missing";
    return PortOpenResult{nullptr, "No such file or directory"};
  });
  rig.setup.ComPort = 2;
  rig.Start();
  rig.s.WaitIdle();
  ASSERT_TRUE(rig.s.Finished());
  EXPECT_EQ(rig.results.at(0).error,
            (InstallError{kInstallNoHardware, "/dev/kelvo-missing", "No such file or directory"}));
  // The port is opened before the first drawing, so a failed open goes straight to the result and
  // leaves the screen untouched.
  EXPECT_EQ(rig.s.Screen().ShowCount(), 0);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

using test::LoopbackServer;
using test::TerminalRig;

TEST(TerminalWindowOnTheNetwork, TcpCarriesKeysAndTextAndHangUpConnectsAgain) {
  LoopbackServer server;
  // The variable has to be set before Start opens the port. Port 1 in the setup counts from 0 and
  // so reads KELVO_COM2. The variable is removed at the end because later tests share the
  // environment.
  setenv("KELVO_COM2", ("tcp:" + server.HostPort()).c_str(), 1);
  TerminalRig rig(OpenComPort);
  rig.setup.ComPort = 1;
  rig.Start();
  ASSERT_TRUE(server.Accept());
  rig.s.Type("A");
  EXPECT_EQ(server.ReadUntil("A"), "A");
  server.Send("hi there\r\n");
  EXPECT_TRUE(rig.ShowsSoon("hi there")) << rig.Dump();
  rig.s.Press(AltKey('h'));
  rig.s.Press(CharKey('y'));
  EXPECT_EQ(server.ReadUntil("    \r\n"), "ATS0=0\r\nATH0\r\n    \r\n");
  // Hanging up closes the connection and opens a new one, so the server has to accept a second
  // time before it can send again.
  ASSERT_TRUE(server.Accept()) << "connected again";
  server.Send("again");
  EXPECT_TRUE(rig.ShowsSoon("again")) << rig.Dump();
  server.Drop();
  EXPECT_TRUE(rig.ShowsSoon("Port: 2 -- the connection was closed by the other end "))
      << rig.Dump();
  rig.MessageTimePasses();
  rig.GoodBye();
  unsetenv("KELVO_COM2");
}

TEST(TerminalWindowOnTheNetwork, ANetworkPortGetsOnlyTheInitialisationFileNamedForIt) {
  struct Case {
    const char* name;
    const char* file;  // beside PK232.INI, which a network port never gets
    std::string sent;
  };
  const Case cases[] = {
      {"no file of its own", nullptr, ""},
      {"its own", "; the cluster\r\nset/name Kelvo\r\n", "set/name Kelvo\r\n"},
  };
  for (const Case& c : cases) {
    LoopbackServer server;
    setenv("KELVO_COM2", ("tcp:" + server.HostPort()).c_str(), 1);
    TerminalRig rig(OpenComPort);
    rig.setup.ComPort = 1;
    rig.state.InitFileSent = false;
    rig.dir.Write("PK232.INI", "; controller\r\nMYCALL QX1ABC\r\n");
    if (c.file) rig.dir.Write("COM2.INI", c.file);
    rig.Start();
    ASSERT_TRUE(server.Accept());
    // A network port without a file of its own is an ordinary case: no message appears and nothing
    // is sent, though PK232.INI is there.
    EXPECT_FALSE(rig.s.Shows("File Not Found")) << c.name;
    EXPECT_NE(rig.Row(24).find("tcp:" + server.HostPort()), std::string::npos) << rig.Row(24);
    EXPECT_EQ(rig.Row(24).find("Baud"), std::string::npos) << rig.Row(24);
    rig.s.Type("Z");
    EXPECT_EQ(server.ReadUntil("Z"), c.sent + "Z") << c.name;
    rig.GoodBye();
    unsetenv("KELVO_COM2");
  }
}

TEST(TerminalWindowOnTheNetwork, ADroppedConnectionIsToldInRow24AndComesBack) {
  LoopbackServer server;
  setenv("KELVO_COM2", ("tcp:" + server.HostPort()).c_str(), 1);
  TerminalRig rig(OpenComPort);
  rig.setup.ComPort = 1;
  rig.Start();
  ASSERT_TRUE(server.Accept());
  server.Drop();
  ASSERT_TRUE(rig.ShowsSoon("Port: 2 -- the connection was closed by the other end "))
      << rig.Dump();
  rig.MessageTimePasses();
  // The message box has gone by now, and the row above the status line carries the reason with the
  // wait until the next attempt.
  EXPECT_EQ(rig.Row(23),
            "Port: 2 -- the connection was closed by the other end -- connecting again in 1 s");
  ASSERT_TRUE(server.Accept(3000));
  EXPECT_TRUE(rig.ShowsSoon("Port: 2 -- connected again")) << rig.Dump();
  server.Send("spots again\r\n");
  EXPECT_TRUE(rig.ShowsSoon("spots again")) << rig.Dump();
  rig.GoodBye();
  unsetenv("KELVO_COM2");
}

TEST(TerminalWindowOnTheNetwork, AMegabyteBurstOverTcpIsCapturedWhole) {
  LoopbackServer server;
  setenv("KELVO_COM2", ("tcp:" + server.HostPort()).c_str(), 1);
  TerminalRig rig(OpenComPort);
  rig.setup.ComPort = 1;
  rig.Start();
  ASSERT_TRUE(server.Accept());
  ExpectBurstCapturedWhole(rig, [&server](const std::string& burst) { server.Send(burst); });
  unsetenv("KELVO_COM2");
}

TEST(TerminalWindowOnTheNetwork, TelnetRefusesOptionsAndShowsOnlyTheText) {
  LoopbackServer server;
  setenv("KELVO_COM1", ("telnet:" + server.HostPort()).c_str(), 1);
  TerminalRig rig(OpenComPort);
  rig.Start();
  ASSERT_TRUE(server.Accept());
  // The far end offers option 1 with WILL and asks for option 31 with DO; the replies expected
  // below are DONT 1 and WONT 31. The length of 13 is two commands of three bytes and the seven of
  // "login: ".
  server.Send(
      std::string("\xff\xfb\x01\xff\xfd\x1f"
                  "login: ",
                  13));
  EXPECT_TRUE(rig.ShowsSoon("login:")) << rig.Dump();
  EXPECT_EQ(rig.Row(0), "login:");
  EXPECT_EQ(server.ReadUntil("\x1f"), "\xff\xfe\x01\xff\xfc\x1f");
  // 0xFF introduces a telnet command, so as data it has to be sent twice.
  rig.s.Press(CharKey(0xff));
  rig.s.Type("\r");
  EXPECT_EQ(server.ReadUntil("\r"), "\xff\xff\r");
  rig.GoodBye();
  unsetenv("KELVO_COM1");
}

}  // namespace
}  // namespace kelvo
