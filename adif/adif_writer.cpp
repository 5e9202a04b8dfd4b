/*
 * Builds ADIF text in a growing buffer. Fields mark the record as open, which puts a blank before
 * the next field; Header and EndRecord close it again, so the following record starts its line
 * without a blank.
 */
#include "adif/adif_writer.h"

#include <algorithm>
#include <charconv>

namespace kelvo {

namespace {

void AppendPadded(std::string& out, int value, int width) {
  std::string text = std::to_string(value);
  // Pads but does not shorten: 7 at width 2 gives "07", 123 stays "123".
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

void AdifWriter::Reserve(std::size_t bytes) {
  if (bytes > out_.size()) out_.resize(bytes);
}

// Doubling keeps the number of copies small as text grows; the maximum covers an empty buffer,
// where doubling gives 0.
void AdifWriter::Grow(std::size_t bytes) { out_.resize(std::max(2 * out_.size(), bytes)); }

void AdifWriter::Append(std::string_view text) {
  std::copy(text.begin(), text.end(), Room(text.size()));
}

void AdifWriter::Header(std::string_view text, const DateTime& created) {
  Append(text);
  Append("\n");
  Field("ADIF_VER", kAdifVersion);
  Field("PROGRAMID", kAdifProgramId);
  Field("PROGRAMVERSION", kAdifProgramVersion);
  Field("CREATED_TIMESTAMP", AdifTimestamp(created));
  Append("<EOH>\n");
  recordOpen_ = false;
}

void AdifWriter::EndRecord() {
  Append(recordOpen_ ? " <EOR>\n" : "<EOR>\n");
  recordOpen_ = false;
}

}  // namespace kelvo
