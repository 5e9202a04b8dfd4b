#include "adif/adif_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace kelvo {

namespace {

bool Ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string LogTextToAdif(std::string_view cp437) {
  if (Ascii(cp437)) return std::string(cp437);
  return Cp437ToUtf8(cp437);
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
      out.push_back(' ');
    } else if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (auto byte = UnicodeToCp437(cp)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('?');
      replaced = true;
    }
  }
  return out;
}

}  // namespace kelvo
