#include "adif/adif_writer.h"

#include <charconv>

namespace kelvo {

namespace {

void AppendNumber(std::string& out, long value) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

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
  if (recordOpen_) out_ += ' ';
  recordOpen_ = true;
  out_ += '<';
  out_ += name;
  out_ += ':';
  AppendNumber(out_, static_cast<long>(value.size()));
  out_ += '>';
  out_ += value;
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
