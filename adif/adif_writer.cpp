#include "adif/adif_writer.h"

#include <algorithm>
#include <charconv>

namespace kelvo {

namespace {

void AppendPadded(std::string& out, int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) out.append(width - text.size(), '0');
  out += text;
}

}  // namespace

std::string AdifTimestamp(const DateTime& t) {
  std::string s;
  AppendPadded(s, t.year, 4);
  AppendPadded(s, t.month, 2);
  AppendPadded(s, t.day, 2);
  s += ' ';
  AppendPadded(s, t.hour, 2);
  AppendPadded(s, t.minute, 2);
  AppendPadded(s, t.second, 2);
  return s;
}

void AdifWriter::Header(std::string_view text, const DateTime& created) {
  out_ += text;
  out_ += '\n';
  Field("ADIF_VER", kAdifVersion);
  Field("PROGRAMID", kAdifProgramId);
  Field("PROGRAMVERSION", kAdifProgramVersion);
  Field("CREATED_TIMESTAMP", AdifTimestamp(created));
  out_ += "<EOH>\n";
  recordOpen_ = false;
}

void AdifWriter::Field(std::string_view name, std::string_view value) {
  if (value.empty()) return;
  char length[24];
  const char* lengthEnd = std::to_chars(length, length + sizeof length, value.size()).ptr;
  const auto lengthSize = static_cast<std::size_t>(lengthEnd - length);
  // Every contact writes some twenty fields: the room for " <NAME:LENGTH>value"
  // is made once and the pieces copied in, which costs far less than
  // appending them one at a time.
  const std::size_t at = out_.size();
  out_.resize(at + (recordOpen_ ? 1 : 0) + 1 + name.size() + 1 + lengthSize + 1 + value.size());
  char* to = out_.data() + at;
  if (recordOpen_) *to++ = ' ';
  *to++ = '<';
  to = std::copy(name.begin(), name.end(), to);
  *to++ = ':';
  to = std::copy(static_cast<const char*>(length), lengthEnd, to);
  *to++ = '>';
  std::copy(value.begin(), value.end(), to);
  recordOpen_ = true;
}

void AdifWriter::Field(std::string_view name, long value) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, value);
  Field(name, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void AdifWriter::EndRecord() {
  out_ += recordOpen_ ? " <EOR>\n" : "<EOR>\n";
  recordOpen_ = false;
}

}  // namespace kelvo
