/*
 * Feeds terminal byte strings to the key decoder and checks the key and mouse events it appends to
 * a list. The table tests go through ExpectCases, which gives each string to a fresh decoder, lets
 * the escape delay pass and compares the events as text. The decoder keeps an unfinished sequence
 * between calls of Feed: HasPending tells of it, and TimeoutElapsed settles it, as keys where the
 * bytes can be read that way and otherwise as nothing. The later tests drive the decoder directly
 * to check this with cut sequences, a lone Esc and random bytes.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/input_text.h"

namespace kelvo {
namespace {

// The events of the bytes, as text, after the escape delay has passed.
std::vector<std::string> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed(bytes, events);
  // Without this, a string such as a lone ESC would give no event, since the decoder holds it back
  // for a possible rest.
  decoder.TimeoutElapsed(events);
  std::vector<std::string> text;
  for (const auto& e : events) text.push_back(DescribeInput(e));
  return text;
}

// Makes bytes readable in failure messages: ESC as \e, other control bytes and those from 0x7f up
// as hex, the rest as they are.
std::string Printable(std::string_view bytes) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up compare as large values; as negative chars they would
  // pass for control bytes and print wrongly.
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

struct Case {
  std::string bytes;
  std::vector<std::string> events;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.events) << "bytes: " << Printable(c.bytes);
  }
}

TEST(KeyDecoder, PlainKeysAndText) {
  // Some literals are split because a hex escape takes every hex digit that follows: "\xc3a" would
  // be one escape too large for a char, not a lead byte and the letter a.
  ExpectCases({
      {"a", {"a"}},
      {"Z9 ", {"Z", "9", "Space"}},
      {"\r", {"Enter"}},
      {"\n", {"Enter"}},
      {"\t", {"Tab"}},
      {"\x7f", {"Backspace"}},
      {"\x08", {"Backspace"}},
      {"\x1b", {"Esc"}},
      {"\x01", {"Ctrl-A"}},
      {"\x03", {"Ctrl-C"}},
      {"\x1a", {"Ctrl-Z"}},
      // NUL and the control bytes past Ctrl-Z give no key, and the keys
      // around them still arrive (given with their length: NUL ends a
      // literal).
      {std::string("\x00\x1c\x1f", 3), {}},
      {std::string("a\x00"
                   "b\x1c\x1f"
                   "c",
                   6),
       {"a", "b", "c"}},
      {"\xc3\xa9", {"\u00e9"}},      // e acute: CP437 0x82
      {"\xe2\x95\x94", {"\u2554"}},  // double-line corner
      {"\xe2\x82\xac"
       "x",
       {"x"}},  // the euro sign has no CP437 code
      {"\xf0\x9f\x98\x80"
       "y",
       {"y"}},  // nor has an emoji
      {"\xc3"
       "a",
       {"a"}},  // a lead byte without its continuation
      {"\xff\x80"
       "b",
       {"b"}},
      {"\xe0\x80\xaf"
       "c",
       {"c"}},  // overlong form
  });
}

TEST(KeyDecoder, CursorAndEditingKeysInAllCommonForms) {
  // The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 6 is 1 + 1 + 4,
  // Ctrl-Shift, and 8 is 1 + 7, all three.
  ExpectCases({
      {"\x1b[A", {"Up"}},
      {"\x1bOA", {"Up"}},
      {"\x1b[B", {"Down"}},
      {"\x1b[C", {"Right"}},
      {"\x1bOD", {"Left"}},
      {"\x1b[H", {"Home"}},
      {"\x1bOH", {"Home"}},
      {"\x1b[F", {"End"}},
      {"\x1bOF", {"End"}},
      {"\x1b[1~", {"Home"}},
      {"\x1b[7~", {"Home"}},
      {"\x1b[4~", {"End"}},
      {"\x1b[8~", {"End"}},
      {"\x1b[2~", {"Ins"}},
      {"\x1b[3~", {"Del"}},
      {"\x1b[5~", {"PgUp"}},
      {"\x1b[6~", {"PgDn"}},
      {"\x1b[Z", {"Shift-Tab"}},
      {"\x1bOM", {"Enter"}},
      {"\x1bOp", {"0"}},
      {"\x1bOk", {"+"}},
      {"\x1b[1;2A", {"Shift-Up"}},
      {"\x1b[1;3B", {"Alt-Down"}},
      {"\x1b[1;5C", {"Ctrl-Right"}},
      {"\x1b[1;6D", {"Ctrl-Shift-Left"}},
      {"\x1b[1;8H", {"Ctrl-Alt-Shift-Home"}},
      {"\x1b[1;7F", {"Ctrl-Alt-End"}},
      {"\x1b[1;4F", {"Alt-Shift-End"}},
      {"\x1b[5A", {"Ctrl-Up"}},  // old xterm: the modifier alone
      {"\x1b[3;5~", {"Ctrl-Del"}},
      {"\x1b[2;2~", {"Shift-Ins"}},
      {"\x1b[5;3~", {"Alt-PgUp"}},
      {"\x1b[6;5~", {"Ctrl-PgDn"}},
      {"\x1b[a", {"Shift-Up"}},    // rxvt
      {"\x1bOd", {"Ctrl-Left"}},   // rxvt
      {"\x1b[3$", {"Shift-Del"}},  // rxvt
      {"\x1b[5^", {"Ctrl-PgUp"}},  // rxvt
      {"\x1b\x1b[A", {"Alt-Up"}},  // rxvt
  });
}

TEST(KeyDecoder, FunctionKeysInAllCommonForms) {
  // The numbers before ~ are not consecutive: 16 and 22 are skipped, so F5 is 15 but F6 is 17, and
  // F10 is 21 but F11 is 23. A decoder that merely subtracts 10 would be wrong from F6 on.
  ExpectCases({
      {"\x1bOP", {"F1"}},           {"\x1bOQ", {"F2"}},           {"\x1bOR", {"F3"}},
      {"\x1bOS", {"F4"}},           {"\x1b[11~", {"F1"}},         {"\x1b[12~", {"F2"}},
      {"\x1b[13~", {"F3"}},         {"\x1b[14~", {"F4"}},         {"\x1b[15~", {"F5"}},
      {"\x1b[17~", {"F6"}},         {"\x1b[18~", {"F7"}},         {"\x1b[19~", {"F8"}},
      {"\x1b[20~", {"F9"}},         {"\x1b[21~", {"F10"}},        {"\x1b[23~", {"F11"}},
      {"\x1b[24~", {"F12"}},        {"\x1b[[A", {"F1"}},          {"\x1b[[B", {"F2"}},
      {"\x1b[[E", {"F5"}},          {"\x1b[P", {"F1"}},           {"\x1b[1;3P", {"Alt-F1"}},
      {"\x1b[1;5P", {"Ctrl-F1"}},   {"\x1b[1;2S", {"Shift-F4"}},  {"\x1bO5P", {"Ctrl-F1"}},
      {"\x1bO3Q", {"Alt-F2"}},      {"\x1b[11;5~", {"Ctrl-F1"}},  {"\x1b[11;3~", {"Alt-F1"}},
      {"\x1b[15;2~", {"Shift-F5"}}, {"\x1b[24;5~", {"Ctrl-F12"}}, {"\x1b[11^", {"Ctrl-F1"}},
      {"\x1b\x1bOP", {"Alt-F1"}},
  });
}

TEST(KeyDecoder, AltKeys) {
  // ESC directly before a key means Alt, but ESC O also opens a sequence, so it becomes Alt-O only
  // once the delay has passed. Two ESCs are two Esc keys, or Esc and Alt-Q when q follows, while
  // the same pair before [A is Alt-Up.
  ExpectCases({
      {"\x1bx", {"Alt-X"}},
      {"\x1bX", {"Alt-X"}},  // Alt-letters carry the lower-case letter
      {"\x1b"
       "5",
       {"Alt-5"}},
      {"\x1b\r", {"Alt-Enter"}},
      {"\x1b\x7f", {"Alt-Backspace"}},
      {"\x1b\x01", {"Ctrl-Alt-A"}},
      {"\x1bO", {"Alt-O"}},
      {"\x1b\x1b", {"Esc", "Esc"}},
      {"\x1b\x1bq", {"Esc", "Alt-Q"}},
  });
  // The text form shows Alt-X for either case of the letter, so the key values are compared here
  // as well. Feed alone must deliver both keys, as neither leaves anything to wait for.
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed(
      "\x1bx\x1b"
      "0",
      events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, AltKey('x'));
  EXPECT_EQ(events[1].key, (KeyInput{KeyCode::Char, '0', kModAlt}));
}

TEST(KeyDecoder, CtrlLettersMatchTheHelper) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // These four share their codes with other keys: Ctrl-H is Backspace, Ctrl-I is Tab, and Ctrl-J
    // and Ctrl-M are Enter.
    if (letter == 'h' || letter == 'i' || letter == 'j' || letter == 'm') continue;
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    // Ctrl letters are numbered from 1, so c gives 3, the byte 0x03.
    decoder.Feed(std::string(1, static_cast<char>(letter - 'a' + 1)), events);
    ASSERT_EQ(events.size(), 1u) << letter;
    EXPECT_EQ(events[0].key, CtrlKey(letter)) << letter;
  }
}

TEST(KeyDecoder, SgrMouseTracksButtons) {
  // Columns and rows count from 1 on the wire and from 0 in the event, so 5;3 becomes 4,2. A final
  // M is a press and m a release. Button 0 is left, 1 middle and 2 right, with 16 added for Ctrl
  // and 32 for motion. Events list the buttons still held, so releasing left while right is down
  // leaves "right".
  ExpectCases({
      {"\x1b[<0;5;3M", {"Mouse Down 4,2 left"}},
      {"\x1b[<0;5;3M\x1b[<0;5;3m", {"Mouse Down 4,2 left", "Mouse Up 4,2"}},
      {"\x1b[<2;1;1M", {"Mouse Down 0,0 right"}},
      {"\x1b[<1;80;25M", {"Mouse Down 79,24 middle"}},
      {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m",
       {"Mouse Down 0,0 left", "Mouse Move 1,0 left", "Mouse Move 2,0 left", "Mouse Up 2,0"}},
      {"\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m",
       {"Mouse Down 0,0 left", "Mouse Down 0,0 left right", "Mouse Up 0,0 right"}},
      {"\x1b[<64;10;10M", {"Mouse WheelUp 9,9"}},
      {"\x1b[<65;10;10M", {"Mouse WheelDown 9,9"}},
      {"\x1b[<66;10;10M", {}},                     // horizontal wheel
      {"\x1b[<16;7;8M", {"Mouse Down 6,7 left"}},  // with Ctrl held
      {"\x1b[<0;300;100M", {"Mouse Down 299,99 left"}},
      {"\x1b[<128;3;3M", {}},  // buttons 8 and up
      {"\x1b[<0;0;5M", {}},    // column 0 does not exist
      {"\x1b[<0;5M", {}},
  });
}

// Traced through the first case: the space is 32, button 0; ! is 33, column 0; the quote is 34,
// row 1. A # is button 3, a release that does not say of which button, and ` is 64, the wheel. The
// byte 0xff gives 222, the furthest cell this form can reach.
TEST(KeyDecoder, LegacyX10Mouse) {
  // ESC [ M, then button + 32, column + 33, row + 33 (0-based).
  ExpectCases({
      {"\x1b[M !\"", {"Mouse Down 0,1 left"}},
      {"\x1b[M !\"\x1b[M#!\"", {"Mouse Down 0,1 left", "Mouse Up 0,1"}},
      {"\x1b[M\"**", {"Mouse Down 9,9 right"}},
      {"\x1b[M`**", {"Mouse WheelUp 9,9"}},
      {"\x1b[M \xff\xff", {"Mouse Down 222,222 left"}},
      {"\x1b[M \x10\x10", {}},  // coordinates below the first cell
  });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreDroppedWhole) {
  // The letter after a broken sequence is the real check: if too little is dropped, bytes of the
  // sequence turn up as keys, and if too much is dropped, the letter is lost. A sequence cut off
  // by an ESC or a control byte must not swallow that byte either, as it starts the next key.
  ExpectCases({
      {"\x1b[99~a", {"a"}},
      {"\x1b[1;5Xb", {"b"}},
      {"\x1b[?1;2cc", {"c"}},   // a device attribute reply
      {"\x1b[12;40Rd", {"d"}},  // a cursor position reply is no F3
      {"\x1b[200~e", {"e"}},    // paste start
      {"\x1b[1:2Af", {"f"}},    // sub-parameters
      {"\x1b[>0;276;0cg", {"g"}},
      {"\x1b[?1;2$ym", {"m"}},  // a mode report is no rxvt Shift-key
      {"\x1bOzh", {"h"}},
      {"\x1b[[Zi", {"i"}},
      {"\x1b[1;5\x1b[A", {"Up"}},      // cut off by the next sequence
      {"\x1b[12\rj", {"Enter", "j"}},  // cut off by a control byte
      {"\x1b[1;5", {}},                // still incomplete at the timeout
      {"\x1b[", {}},
      {"\x1b[<0;5", {}},
      {"\x1b[M !", {}},
      {"\x1b[" + std::string(100, '1') + "~k", {"k"}},  // overlong
      {"\x1b"
       "O" +
           std::string(40, '2') +
           "P"
           "l",
       {"l"}},
  });
}

TEST(KeyDecoder, SequencesSplitAcrossChunksWaitForTheirRest) {
  const std::vector<Case> cases = {
      {"\x1b[1;5P", {"Ctrl-F1"}},
      {"\x1bOP", {"F1"}},
      {"\x1b[<0;12;7M", {"Mouse Down 11,6 left"}},
      {"\x1b[M !\"", {"Mouse Down 0,1 left"}},
      {"\xe2\x95\x94", {"\u2554"}},
      {"\x1b\x1b[A", {"Alt-Up"}},
      {"\x1bx", {"Alt-X"}},
  };
  // Tries every cut inside each case. The first part must yield nothing, so each case has to be a
  // single event. TimeoutElapsed is left out on purpose: it would settle the first part before the
  // rest arrives.
  for (const auto& c : cases) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      std::vector<InputEvent> events;
      decoder.Feed(std::string_view(c.bytes).substr(0, cut), events);
      EXPECT_TRUE(events.empty()) << Printable(c.bytes) << " cut at " << cut;
      EXPECT_TRUE(decoder.HasPending());
      decoder.Feed(std::string_view(c.bytes).substr(cut), events);
      std::vector<std::string> text;
      for (const auto& e : events) text.push_back(DescribeInput(e));
      EXPECT_EQ(text, c.events) << Printable(c.bytes) << " cut at " << cut;
      EXPECT_FALSE(decoder.HasPending());
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // The a comes out at once; only the ESC is held back, as it may begin a sequence.
  decoder.Feed("a\x1b", events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(decoder.HasPending());
  decoder.TimeoutElapsed(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].key, Key(KeyCode::Esc));
  EXPECT_FALSE(decoder.HasPending());
  decoder.Feed("b", events);  // the next key is plain again
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].key, CharKey('b'));
}

TEST(KeyDecoder, RandomBytesNeverYieldInvalidEvents) {
  // The fixed seed gives the same strings on every run, so a failure can be repeated.
  std::mt19937 random(20261220);
  // Bytes that start and fill sequences come up often, so that the random
  // strings reach deep into the parser.
  const std::string alphabet =
      "\x1b\x1b\x1b[[[OOO<;;;0123456789MmP~$^@ABCDZ\r\t\x7f\xc3\xe2\x95\x80";
  for (int round = 0; round < 20000; ++round) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    int length = static_cast<int>(random() % 40);
    std::string bytes;
    for (int i = 0; i < length; ++i) {
      // About a third of the bytes are arbitrary; the rest come from the list above.
      bytes += random() % 3 == 0 ? static_cast<char>(random() % 256)
                                 : alphabet[random() % alphabet.size()];
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t chunk = 1 + random() % 8;
      // A chunk may reach past the end, where substr cuts it short; the loop condition keeps the
      // start itself in range.
      decoder.Feed(std::string_view(bytes).substr(at, chunk), events);
      at += chunk;
      // Lets the delay pass in the middle of sequences too, so that whatever follows meets a
      // decoder that has just given up.
      if (random() % 4 == 0) decoder.TimeoutElapsed(events);
    }
    decoder.TimeoutElapsed(events);
    ASSERT_FALSE(decoder.HasPending()) << Printable(bytes);
    // No input may yield more events than it has bytes, so nothing is reported twice.
    ASSERT_LE(events.size(), bytes.size()) << Printable(bytes);
    for (const auto& e : events) {
      if (e.kind == InputEvent::Kind::Key) {
        ASSERT_GE(e.key.code, KeyCode::Char) << Printable(bytes);
        ASSERT_LE(e.key.code, KeyCode::F12) << Printable(bytes);
        // A bit left over after masking out the known modifiers would be an invalid one.
        ASSERT_EQ(e.key.mods & ~(kModShift | kModCtrl | kModAlt), 0) << Printable(bytes);
      } else {
        ASSERT_EQ(e.kind, InputEvent::Kind::Mouse) << Printable(bytes);
        ASSERT_LE(e.mouse.kind, MouseInput::Kind::WheelDown) << Printable(bytes);
        ASSERT_GE(e.mouse.x, 0) << Printable(bytes);
        ASSERT_GE(e.mouse.y, 0) << Printable(bytes);
        ASSERT_EQ(e.mouse.buttons & ~(kButtonLeft | kButtonRight | kButtonMiddle), 0);
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
