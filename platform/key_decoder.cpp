#include "platform/key_decoder.h"

#include <optional>

#include "platform/cp437.h"

namespace kelvo {

namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this is not one any terminal sends for a key.
constexpr std::size_t kMaxSequence = 32;

enum class StepKind { Event, Drop, NeedMore };

// The outcome of decoding at the front of the pending bytes: one event (or
// nothing, for bytes that are dropped) and how many bytes it used.
struct Step {
  StepKind kind = StepKind::Drop;
  std::size_t length = 1;
  InputEvent event{};
};

Step KeyStep(std::size_t length, KeyInput key) {
  Step step{StepKind::Event, length, {}};
  step.event.kind = InputEvent::Kind::Key;
  step.event.key = key;
  return step;
}
Step DropStep(std::size_t length) { return Step{StepKind::Drop, length < 1 ? 1 : length, {}}; }
Step NeedMore() { return Step{StepKind::NeedMore, 0, {}}; }

std::uint8_t Byte(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
std::uint8_t ModsFromParam(int param) {
  if (param < 2) return 0;
  int bits = param - 1;
  std::uint8_t mods = 0;
  if (bits & 1) mods |= kModShift;
  if (bits & (2 | 8)) mods |= kModAlt;
  if (bits & 4) mods |= kModCtrl;
  return mods;
}

KeyCode FunctionKey(int n) { return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1); }

Step DecodeUtf8(std::string_view s) {
  std::uint8_t lead = Byte(s, 0);
  std::size_t length;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return DropStep(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return NeedMore();
    if ((Byte(s, i) & 0xC0) != 0x80) return DropStep(i);  // resume at the stray byte
    cp = (cp << 6) | (Byte(s, i) & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return DropStep(length);
  auto ch = UnicodeToCp437(cp);
  if (!ch) return DropStep(length);
  return KeyStep(length, CharKey(*ch));
}

// One key that does not start with Esc.
Step DecodePlain(std::string_view s) {
  std::uint8_t b = Byte(s, 0);
  switch (b) {
    case 0x0d:
    case 0x0a:
      return KeyStep(1, Key(KeyCode::Enter));
    case 0x09:
      return KeyStep(1, Key(KeyCode::Tab));
    case 0x08:
    case 0x7f:
      return KeyStep(1, Key(KeyCode::Backspace));
    default:
      break;
  }
  if (b >= 0x01 && b <= 0x1a) return KeyStep(1, KeyInput{KeyCode::Char, b, kModCtrl});
  if (b < 0x20) return DropStep(1);
  if (b < 0x7f) return KeyStep(1, CharKey(b));
  return DecodeUtf8(s);
}

// A control sequence split into its parts: ESC [ <private> <params> <final>.
struct Sequence {
  char privateMarker = 0;
  std::vector<int> params;
  char final = 0;
  bool valid = true;

  int Param(std::size_t i, int fallback = 0) const {
    return i < params.size() ? params[i] : fallback;
  }
};

std::optional<Sequence> SplitParams(std::string_view body, char final) {
  Sequence seq;
  seq.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= 0x3c && body[0] <= 0x3f) seq.privateMarker = body[i++];
  if (i == body.size()) return seq;
  int value = 0;
  for (; i <= body.size(); ++i) {
    if (i == body.size() || body[i] == ';') {
      seq.params.push_back(value);
      value = 0;
    } else if (body[i] >= '0' && body[i] <= '9') {
      if (value < 100000) value = value * 10 + (body[i] - '0');
    } else {
      return std::nullopt;  // sub-parameters and intermediates: no key of ours
    }
  }
  return seq;
}

// The modifiers of "CSI 1 ; m X" and of the older "CSI m X"; nullopt when the
// first parameter is something else (the sequence is then no key).
std::optional<std::uint8_t> LetterKeyMods(const Sequence& seq) {
  if (seq.params.empty()) return 0;
  if (seq.params.size() == 1) return seq.params[0] <= 1 ? 0 : ModsFromParam(seq.params[0]);
  if (seq.params.size() == 2 && seq.params[0] <= 1) return ModsFromParam(seq.params[1]);
  return std::nullopt;
}

// The final letters of cursor keys and F1..F4, in CSI and SS3 forms.
std::optional<KeyCode> LetterKey(char final) {
  static constexpr std::string_view kFinals = "ABCDHFPQRS";
  static constexpr KeyCode kKeys[] = {KeyCode::Up,   KeyCode::Down, KeyCode::Right, KeyCode::Left,
                                      KeyCode::Home, KeyCode::End,  KeyCode::F1,    KeyCode::F2,
                                      KeyCode::F3,   KeyCode::F4};
  auto at = kFinals.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  return kKeys[at];
}

// The number of "CSI n ~" (vt220 and xterm; 7 and 8 are rxvt's Home and End).
std::optional<KeyCode> TildeKey(int code) {
  static constexpr KeyCode kEditing[] = {KeyCode::Home, KeyCode::Ins,  KeyCode::Del,  KeyCode::End,
                                         KeyCode::PgUp, KeyCode::PgDn, KeyCode::Home, KeyCode::End};
  if (code >= 1 && code <= 8) return kEditing[code - 1];
  if (code >= 11 && code <= 15) return FunctionKey(code - 10);
  if (code >= 17 && code <= 21) return FunctionKey(code - 11);
  if (code == 23 || code == 24) return FunctionKey(code - 12);
  return std::nullopt;
}

std::optional<KeyInput> CsiKey(const Sequence& seq) {
  if (seq.privateMarker != 0) return std::nullopt;
  char f = seq.final;
  if (auto code = LetterKey(f)) {
    auto mods = LetterKeyMods(seq);
    if (!mods) return std::nullopt;
    return Key(*code, *mods);
  }
  if (f == 'Z') {
    auto mods = LetterKeyMods(seq);
    if (!mods) return std::nullopt;
    return Key(KeyCode::Tab, *mods | kModShift);
  }
  if (f >= 'a' && f <= 'd' && seq.params.empty()) {  // rxvt's shifted arrows
    static constexpr KeyCode kArrows[] = {KeyCode::Up, KeyCode::Down, KeyCode::Right,
                                          KeyCode::Left};
    return Key(kArrows[f - 'a'], kModShift);
  }
  if (f == '~' || f == '$' || f == '^' || f == '@') {
    if (seq.params.empty() || seq.params.size() > 2) return std::nullopt;
    auto code = TildeKey(seq.params[0]);
    if (!code) return std::nullopt;
    std::uint8_t mods = ModsFromParam(seq.Param(1));
    if (f == '$') mods |= kModShift;  // rxvt marks modifiers by the final byte
    if (f == '^') mods |= kModCtrl;
    if (f == '@') mods |= kModCtrl | kModShift;
    return Key(*code, mods);
  }
  return std::nullopt;
}

std::optional<KeyInput> Ss3Key(const Sequence& seq) {
  if (seq.privateMarker != 0) return std::nullopt;
  // Older terminals put the modifier in SS3 forms too: ESC O 5 P, ESC O 1;5 P.
  std::uint8_t mods = seq.params.empty() ? 0 : ModsFromParam(seq.params.back());
  char f = seq.final;
  if (auto code = LetterKey(f)) return Key(*code, mods);
  if (f == 'M') return Key(KeyCode::Enter, mods);
  if (f >= 'a' && f <= 'd') {  // rxvt's Ctrl-arrows
    static constexpr KeyCode kArrows[] = {KeyCode::Up, KeyCode::Down, KeyCode::Right,
                                          KeyCode::Left};
    return Key(kArrows[f - 'a'], kModCtrl);
  }
  // The keypad in application mode.
  if (f >= 'p' && f <= 'y') return CharKey(static_cast<std::uint8_t>('0' + (f - 'p')));
  static constexpr std::string_view kPadFinals = "jklmnoX";
  static constexpr std::string_view kPadChars = "*+,-./=";
  if (auto at = kPadFinals.find(f); at != std::string_view::npos) {
    return CharKey(static_cast<std::uint8_t>(kPadChars[at]));
  }
  return std::nullopt;
}

std::uint8_t ButtonBit(int button) {
  switch (button) {
    case 0:
      return kButtonLeft;
    case 1:
      return kButtonMiddle;
    case 2:
      return kButtonRight;
    default:
      return 0;
  }
}

// A mouse report in xterm's button code (the same in SGR and X10 forms).
// released: the SGR release form; X10 reports a release as button 3.
std::optional<MouseInput> MouseReport(int code, int x, int y, bool released, std::uint8_t& held) {
  if (x < 0 || y < 0 || (code & 128)) return std::nullopt;
  MouseInput m;
  m.x = x;
  m.y = y;
  int button = code & 3;
  if (code & 64) {
    if (released || button > 1) return std::nullopt;  // horizontal wheel: not ours
    m.kind = button == 0 ? MouseInput::Kind::WheelUp : MouseInput::Kind::WheelDown;
    m.buttons = held;
    return m;
  }
  std::uint8_t bit = ButtonBit(button);
  if (code & 32) {
    if (bit != 0 && (held & bit) == 0) held |= bit;  // the press went unseen
    m.kind = MouseInput::Kind::Move;
  } else if (!released && bit != 0) {
    held |= bit;
    m.kind = MouseInput::Kind::Down;
  } else {
    held = bit == 0 ? 0 : static_cast<std::uint8_t>(held & ~bit);
    m.kind = MouseInput::Kind::Up;
  }
  m.buttons = held;
  return m;
}

Step MouseStep(std::size_t length, std::optional<MouseInput> mouse) {
  if (!mouse) return DropStep(length);
  Step step{StepKind::Event, length, {}};
  step.event.kind = InputEvent::Kind::Mouse;
  step.event.mouse = *mouse;
  return step;
}

class Parser {
 public:
  Parser(bool final, std::uint8_t& held, bool& skipping)
      : final_(final), held_(held), skipping_(skipping) {}

  Step Parse(std::string_view s) {
    if (s[0] == kEsc) return ParseEsc(s);
    return DecodePlain(s);
  }

 private:
  Step ParseEsc(std::string_view s) {
    if (s.size() == 1) return final_ ? KeyStep(1, Key(KeyCode::Esc)) : NeedMore();
    char c = s[1];
    if (c == '[') return ParseCsi(s);
    if (c == 'O') return ParseSs3(s);
    if (c == kEsc) return ParseEscEsc(s);
    Step inner = DecodePlain(s.substr(1));
    if (inner.kind == StepKind::NeedMore && !final_) return NeedMore();
    if (inner.kind != StepKind::Event) return KeyStep(1, Key(KeyCode::Esc));
    KeyInput key = inner.event.key;
    key.mods |= kModAlt;
    if (key.code == KeyCode::Char && key.ch >= 'A' && key.ch <= 'Z') key.ch |= 0x20;
    return KeyStep(inner.length + 1, key);
  }

  // rxvt sends Alt with a cursor or function key as Esc before the sequence.
  Step ParseEscEsc(std::string_view s) {
    if (s.size() == 2) return final_ ? KeyStep(1, Key(KeyCode::Esc)) : NeedMore();
    if (s[2] != '[' && s[2] != 'O') return KeyStep(1, Key(KeyCode::Esc));
    Step inner = ParseEsc(s.substr(1));
    if (inner.kind == StepKind::NeedMore) return inner;
    if (inner.kind == StepKind::Event && inner.event.kind == InputEvent::Kind::Key) {
      inner.event.key.mods |= kModAlt;
    }
    inner.length += 1;
    return inner;
  }

  Step ParseCsi(std::string_view s) {
    std::size_t pos = 2;
    if (pos == s.size()) return NeedMore();
    if (s[pos] == '[') return ParseLinuxFunctionKey(s);
    if (s[pos] == 'M') return ParseX10Mouse(s);
    for (; pos < s.size(); ++pos) {
      if (pos >= kMaxSequence) return Overlong(pos);
      std::uint8_t b = Byte(s, pos);
      if (b < 0x20 || b > 0x7e) return DropStep(pos);  // broken off: resume at this byte
      // rxvt ends Shift-keys with '$', which is otherwise an intermediate
      // byte (as in replies such as ESC [ ? 1 ; 2 $ y).
      bool rxvtFinal =
          b == '$' && pos > 2 && s[pos - 1] >= '0' && s[pos - 1] <= '9' &&
          s.substr(2, pos - 2).find_first_not_of("0123456789;") == std::string_view::npos;
      if (b >= 0x40 || rxvtFinal) return FinishCsi(s, pos);
    }
    return NeedMore();
  }

  Step FinishCsi(std::string_view s, std::size_t finalPos) {
    std::size_t length = finalPos + 1;
    auto seq = SplitParams(s.substr(2, finalPos - 2), s[finalPos]);
    if (!seq) return DropStep(length);
    if (seq->privateMarker == '<' && (seq->final == 'M' || seq->final == 'm')) {
      if (seq->params.size() != 3) return DropStep(length);
      return MouseStep(length, MouseReport(seq->params[0], seq->params[1] - 1, seq->params[2] - 1,
                                           seq->final == 'm', held_));
    }
    auto key = CsiKey(*seq);
    if (!key) return DropStep(length);
    return KeyStep(length, *key);
  }

  // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
  Step ParseLinuxFunctionKey(std::string_view s) {
    if (s.size() < 4) return NeedMore();
    char c = s[3];
    if (c >= 'A' && c <= 'E') return KeyStep(4, Key(FunctionKey(c - 'A' + 1)));
    return DropStep(c >= 0x40 && c <= 0x7e ? 4 : 3);
  }

  // ESC [ M followed by three bytes: button + 32, column + 33, row + 33.
  Step ParseX10Mouse(std::string_view s) {
    if (s.size() < 6) return NeedMore();
    int code = Byte(s, 3) - 32;
    if (code < 0) return DropStep(6);
    return MouseStep(6, MouseReport(code, Byte(s, 4) - 33, Byte(s, 5) - 33, false, held_));
  }

  Step ParseSs3(std::string_view s) {
    if (s.size() == 2) return final_ ? KeyStep(2, AltKey('o')) : NeedMore();
    std::size_t pos = 2;
    for (; pos < s.size(); ++pos) {
      if (pos >= kMaxSequence) return Overlong(pos);
      std::uint8_t b = Byte(s, pos);
      if (b >= 0x40 && b <= 0x7e) break;
      if (b < 0x30 || b > 0x3f) {
        // Not a sequence after all: Alt-O typed before this byte.
        if (pos == 2) return KeyStep(2, AltKey('o'));
        return DropStep(pos);
      }
    }
    if (pos == s.size()) return NeedMore();
    auto seq = SplitParams(s.substr(2, pos - 2), s[pos]);
    std::optional<KeyInput> key;
    if (seq) key = Ss3Key(*seq);
    if (!key) return DropStep(pos + 1);
    return KeyStep(pos + 1, *key);
  }

  // Too long for a key: dropped, and the rest of it is skipped as it comes.
  Step Overlong(std::size_t length) {
    skipping_ = true;
    return DropStep(length);
  }

  bool final_;
  std::uint8_t& held_;
  bool& skipping_;
};

// The bytes that still belong to an overlong sequence: its parameters and
// its final byte.
std::size_t SkipSequenceRest(std::string_view s, bool& skipping) {
  std::size_t i = 0;
  while (i < s.size() && Byte(s, i) >= 0x20 && Byte(s, i) <= 0x3f) ++i;
  if (i < s.size()) {
    skipping = false;
    if (Byte(s, i) >= 0x40 && Byte(s, i) <= 0x7e) ++i;
  }
  return i;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
  pending_.append(bytes);
  Drain(false, out);
}

void KeyDecoder::TimeoutElapsed(std::vector<InputEvent>& out) { Drain(true, out); }

void KeyDecoder::Drain(bool final, std::vector<InputEvent>& out) {
  Parser parser(final, mouseButtons_, skipping_);
  std::string_view rest(pending_);
  std::size_t used = 0;
  while (used < rest.size()) {
    if (skipping_) {
      used += SkipSequenceRest(rest.substr(used), skipping_);
      continue;
    }
    Step step = parser.Parse(rest.substr(used));
    if (step.kind == StepKind::NeedMore) {
      if (final) used = rest.size();  // cut off for good: drop it
      break;
    }
    if (step.kind == StepKind::Event) out.push_back(step.event);
    used += step.length;
  }
  pending_.erase(0, used);
}

}  // namespace kelvo
