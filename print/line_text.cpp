/*
 * Pads, cuts and joins text for printed lines, counting bytes as characters; the date and time
 * helpers are built on InsertAt.
 */
#include "print/line_text.h"

namespace kelvo::print {

std::string PadTo(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadCut(std::string_view text, std::size_t pad, std::size_t cut) {
  std::string out = PadTo(text, pad);
  if (out.size() > cut) out.resize(cut);
  return out;
}

void InsertAt(std::string& line, long position, std::string_view text) {
  const std::size_t at = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
  if (at >= line.size())
    line.append(text);
  else
    line.insert(at, text);
}

void AppendAtColumn(std::string& line, std::size_t column, std::string_view text) {
  // Testing column > 1 first keeps column - 1 from wrapping at column 0.
  if (column > 1 && line.size() < column - 1) line.append(column - 1 - line.size(), ' ');
  line.append(text);
}

std::string DateWithSlashes(std::string_view date) {
  std::string out(date);
  InsertAt(out, 3, "/");
  // Position 6, not 5, because the first slash has shifted the rest: 030594 becomes 03/0594, then
  // 03/05/94.
  InsertAt(out, 6, "/");
  return out;
}

std::string TimeWithColon(std::string_view time) {
  std::string out(time);
  InsertAt(out, 3, ":");
  return out;
}

}  // namespace kelvo::print
