// Writes ADIF in the tagged text form (.adi): a header, then one line per
// record, "<NAME:LENGTH>value" for each field. Lengths count bytes. The text
// collects in a buffer that the caller takes (Text) and empties (Clear)
// whenever it likes.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace kelvo {

inline constexpr const char* kAdifVersion = "3.1.4";
inline constexpr const char* kAdifProgramId = "Kelvo";
inline constexpr const char* kAdifProgramVersion = "3.01";

class AdifWriter {
 public:
  // The header: a line of text (so the file does not start with "<"), then
  // ADIF_VER, PROGRAMID, PROGRAMVERSION, CREATED_TIMESTAMP and <EOH>.
  void Header(std::string_view text, const DateTime& created);
  // The XML form (.adx) instead: the XML declaration, <ADX>, the <HEADER>
  // with the same fields and <RECORDS>; each record is then a <RECORD>
  // element of one element a field (APP_P_F as <APP PROGRAMID="P"
  // FIELDNAME="F">), and Footer closes the document.
  void XmlHeader(std::string_view comment, const DateTime& created);
  void Footer();
  // A field; nothing is written for an empty value. Defined below, in the
  // header, so that a name known when compiling is copied without a call.
  void Field(std::string_view name, std::string_view value);
  void Field(std::string_view name, long value);
  // Fields as another tagged writer wrote them (" <NAME:LENGTH>value"
  // after the first), copied as they stand; in the tagged form only (Xml).
  void TaggedFields(std::string_view fields) {
    if (fields.empty()) return;
    char* to = Room((recordOpen_ ? 1 : 0) + fields.size());
    if (recordOpen_) *to++ = ' ';
    std::copy(fields.begin(), fields.end(), to);
    recordOpen_ = true;
  }
  bool Xml() const { return xml_; }
  // Where each field written in the tagged form since the last Clear
  // stands in Text(): its "<", its name's length and its value's, for a
  // reader of the writer's own text that need not search it.
  struct FieldMark {
    std::size_t begin;
    std::uint32_t name, value;
  };
  void MarkFields(bool on) { marking_ = on; }
  const std::vector<FieldMark>& Marks() const { return marks_; }
  // Records in the XML form, as after XmlHeader: for a part of a document
  // whose header another writer wrote.
  void RecordsAsXml() { xml_ = true; }
  void EndRecord();

  // What was written since the last Clear; valid until the next write.
  std::string_view Text() const { return {out_.data(), size_}; }
  std::size_t Size() const { return size_; }
  void Clear() {
    size_ = 0;
    marks_.clear();
  }
  void Reserve(std::size_t bytes);

 private:
  // `bytes` more at the end of the text, to be filled in.
  char* Room(std::size_t bytes) {
    if (size_ + bytes > out_.size()) Grow(size_ + bytes);
    char* room = out_.data() + size_;
    size_ += bytes;
    return room;
  }
  void Grow(std::size_t bytes);
  void Append(std::string_view text);
  void XmlField(std::string_view name, std::string_view value, std::string_view indent = "      ");

  // The text is out_[0, size_): the buffer grows now and then, and a field
  // then costs only its copies, where a string would be resized (and
  // filled) once a field.
  std::vector<char> out_;
  std::size_t size_ = 0;
  bool recordOpen_ = false;
  bool xml_ = false;
  bool marking_ = false;
  std::vector<FieldMark> marks_;
  std::string xmlRoom_;  // the XML of the field being written
};

inline void AdifWriter::Field(std::string_view name, std::string_view value) {
  if (value.empty()) return;
  if (xml_) return XmlField(name, value);
  char length[24];
  const char* lengthEnd = std::to_chars(length, length + sizeof length, value.size()).ptr;
  const auto lengthSize = static_cast<std::size_t>(lengthEnd - length);
  // Every contact writes some twenty fields: the room for " <NAME:LENGTH>value"
  // is made once and the pieces copied in.
  char* to = Room((recordOpen_ ? 1 : 0) + 1 + name.size() + 1 + lengthSize + 1 + value.size());
  if (recordOpen_) *to++ = ' ';
  if (marking_)
    marks_.push_back({static_cast<std::size_t>(to - out_.data()),
                      static_cast<std::uint32_t>(name.size()),
                      static_cast<std::uint32_t>(value.size())});
  *to++ = '<';
  to = std::copy(name.begin(), name.end(), to);
  *to++ = ':';
  to = std::copy(static_cast<const char*>(length), lengthEnd, to);
  *to++ = '>';
  std::copy(value.begin(), value.end(), to);
  recordOpen_ = true;
}

inline void AdifWriter::Field(std::string_view name, long value) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, value);
  Field(name, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

// "YYYYMMDD HHMMSS".
std::string AdifTimestamp(const DateTime& t);

}  // namespace kelvo
