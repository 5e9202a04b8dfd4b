/*
 * Converts text between code page 437 and ADIF's bytes, and escapes text from files for display.
 * Printable ASCII goes out to ADIF without conversion; text coming in is decoded one character at
 * a time and mapped to single bytes. The display functions share one escaping loop and differ in
 * whether they shorten the text or escape "<" too.
 */
#include "adif/adif_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace kelvo {

namespace {

// Printable ASCII only: no control byte (0x00-0x1F, 0x7F), nothing above.
bool Ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return true;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// Escapes what a terminal would obey; `tags` escapes "<" as well.
std::string Escaped(std::string_view text, bool tags) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // UTF-8 encodes U+0080 to U+009F as C2 followed by 80 to 9F. Both bytes are escaped together,
    // while C2 A0 and above pass as ordinary characters.
    const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (b < 0x20 || b == 0x7F || (tags && b == '<')) {
      AppendEscaped(out, b);
    } else if (c1) {
      AppendEscaped(out, b);
      AppendEscaped(out, static_cast<unsigned char>(text[++i]));
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

}  // namespace

std::string WithoutControls(std::string_view text) { return Escaped(text, false); }

std::string ShownInNote(std::string_view value, std::size_t most) {
  if (value.size() <= most) return Escaped(value, false);
  // Cut before escaping, so `most` counts input bytes and the result may be longer: one ESC byte
  // becomes the four characters \x1b.
  return Escaped(value.substr(0, most), false) + "...";
}

std::string WithoutTags(std::string_view text) { return Escaped(text, true); }

std::string_view LogTextToAdif(std::string_view cp437, std::string& room) {
  // `room` is left untouched here, so callers must use the returned view and not `room`.
  if (Ascii(cp437)) return cp437;
  room = Cp437ToUtf8(cp437);
  return room;
}

std::string AdifTextToLog(std::string_view adif, bool& replaced) {
  replaced = false;
  std::string out;
  out.reserve(adif.size());
  for (std::size_t i = 0; i < adif.size();) {
    std::size_t length;
    // A byte that starts no valid UTF-8 sequence is one Latin-1 character.
    const char32_t cp = DecodeUtf8At(adif, i, length).value_or(static_cast<unsigned char>(adif[i]));
    i += length;
    if (cp < 0x20 || cp == 0x7F) {
      // One blank for each control character, so a CR LF pair gives two.
      out.push_back(' ');
    } else if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (auto byte = UnicodeToCp437(cp)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('?');
      // A "?" already in the input takes the ASCII branch above and doesn't set this.
      replaced = true;
    }
  }
  return out;
}

}  // namespace kelvo
