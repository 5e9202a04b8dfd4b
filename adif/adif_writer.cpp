/*
 * Builds ADIF text in memory, in the tagged form or as XML. A whole document is a header, then
 * fields and an EndRecord for each record, and in XML a Footer last. The text collects in a buffer
 * where size_, not the buffer's own size, marks its end. Two flags steer the output: xml_ picks
 * the form, and recordOpen_ tells whether the current record has a field yet, which decides the
 * separating space or the opening RECORD tag.
 */
#include "adif/adif_writer.h"

#include <algorithm>
#include <charconv>

namespace kelvo {

namespace {

void AppendPadded(std::string& out, int value, int width) {
  std::string text = std::to_string(value);
  // Pads but never cuts: 7 at width 2 gives "07", a five-digit year stays whole. The test also
  // keeps the unsigned subtraction from wrapping round.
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
  // Resized rather than reserved, because Room compares against the vector's size; the text itself
  // ends at size_ and does not change.
  if (bytes > out_.size()) out_.resize(bytes);
}

// From 100 bytes, a need of 130 gives 200 and a need of 500 gives 500. The storage may move, which
// ends pointers from Room and views from Text.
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
  // The header's fields set the flag; left set, the first record would begin with a space.
  recordOpen_ = false;
}

void AdifWriter::EndRecord() {
  if (xml_)
    Append(recordOpen_ ? "    </RECORD>\n" : "    <RECORD></RECORD>\n");
  else
    Append(recordOpen_ ? " <EOR>\n" : "<EOR>\n");
  recordOpen_ = false;
}

void AdifWriter::XmlHeader(std::string_view comment, const DateTime& created) {
  Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n  <HEADER>\n    <!-- ");
  // "--" may not stand in a comment.
  std::string text(comment);
  // Each pass removes one hyphen, so the loop ends: "----" becomes "- --", then "- - ".
  for (std::size_t at; (at = text.find("--")) != std::string::npos;) text.replace(at, 2, "- ");
  Append(text);
  Append(" -->\n");
  xml_ = true;
  for (const auto& [name, value] :
       {std::pair<std::string_view, std::string>{"ADIF_VER", kAdifVersion},
        {"PROGRAMID", kAdifProgramId},
        {"PROGRAMVERSION", kAdifProgramVersion},
        {"CREATED_TIMESTAMP", AdifTimestamp(created)}}) {
    recordOpen_ = true;  // no <RECORD> around the header's fields
    XmlField(name, value, "    ");
  }
  Append("  </HEADER>\n  <RECORDS>\n");
  recordOpen_ = false;
}

void AdifWriter::Footer() {
  if (xml_) Append("  </RECORDS>\n</ADX>\n");
}

namespace {

// XML's text of `text` (attribute values too, so '"' is escaped).
void AppendXmlText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and turn
      // into spaces.
      default:
        // XML 1.0 holds no other control characters.
        out +=
            static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
    }
  }
}

// ADIF's names may hold what an XML name may not ("9X", "A&B").
bool XmlName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

void AdifWriter::XmlField(std::string_view name, std::string_view value, std::string_view indent) {
  if (!recordOpen_) Append("    <RECORD>\n");
  recordOpen_ = true;
  // An application field names its program and field in attributes; a
  // name XML cannot take is a user field's.
  std::string& text = xmlRoom_;
  text.assign(indent);
  text += '<';
  std::string_view close = name;
  // "APP_KELVO_FREQ" has its second underscore at 9, giving program "KELVO" and field "FREQ".
  // Without a second underscore the name is treated like an ordinary one.
  const std::size_t cut = name.substr(0, 4) == "APP_" ? name.find('_', 4) : std::string_view::npos;
  if (cut != std::string_view::npos) {
    text += "APP PROGRAMID=\"";
    AppendXmlText(text, name.substr(4, cut - 4));
    text += "\" FIELDNAME=\"";
    AppendXmlText(text, name.substr(cut + 1));
    text += '"';
    close = "APP";
  } else if (!XmlName(name)) {
    text += "USERDEF FIELDNAME=\"";
    AppendXmlText(text, name);
    text += '"';
    close = "USERDEF";
  } else {
    text += name;
  }
  text += '>';
  AppendXmlText(text, value);
  text += "</";
  text += close;
  text += ">\n";
  Append(text);
}

}  // namespace kelvo
