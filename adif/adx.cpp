/*
 * Reads records from an XML log through libxml2's pull parser and hands each on as an AdifRecord.
 * Next starts the parser on its first call, then walks the nodes to the end of one RECORD element,
 * collecting names and values in fields_, while the parser draws its bytes through ReadCallback.
 * From the finished fields it builds the tagged text in raw_. A failed read or broken XML is
 * remembered, and later calls return false at once.
 */
#include "adif/adx.h"

#include <libxml/xmlreader.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bytes.h"

namespace kelvo {

namespace {

xmlTextReaderPtr R(void* p) { return static_cast<xmlTextReaderPtr>(p); }

// A null pointer, as for a missing attribute, becomes empty text.
std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

// The attribute's value, owned.
std::string Attribute(xmlTextReaderPtr r, const char* name) {
  xmlChar* v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>(name));
  std::string out = Str(v);
  xmlFree(v);
  return out;
}

// As the tagged reader's: no real field or record comes near.
constexpr std::size_t kLongestValue = 16u << 20;
constexpr std::size_t kMostFields = 10000;

// Where a broken file is reported without a word to standard error.
void Quiet(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

}  // namespace

bool IsAdxPath(std::string_view path) {
  return path.size() >= 4 && UpperCased(std::string(path.substr(path.size() - 4))) == ".ADX";
}

AdxReader::AdxReader(int fd) : fd_(fd) {}

AdxReader::~AdxReader() {
  if (reader_ != nullptr) xmlFreeTextReader(R(reader_));
}

// libxml2 holds this object's address as the callback's context, so the reader must stay where it
// is while parsing. A return of 0 means the end of the file.
int AdxReader::ReadCallback(void* self, char* buffer, int length) {
  auto* me = static_cast<AdxReader*>(self);
  for (;;) {
    const ssize_t n = read(me->fd_, buffer, static_cast<std::size_t>(length));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      me->readError_ = true;
      return -1;
    }
    me->bytes_ += n;
    return static_cast<int>(n);
  }
}

bool AdxReader::Open() {
  opened_ = true;
  // No network, no external entities: the file alone is read.
  reader_ = xmlReaderForIO(&AdxReader::ReadCallback, nullptr, this, nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader_ == nullptr) {
    Fail("libxml2 could not start reading");
    return false;
  }
  xmlTextReaderSetErrorHandler(R(reader_), &Quiet, nullptr);
  return true;
}

void AdxReader::Fail(std::string why) {
  failed_ = true;
  if (error_.empty()) error_ = std::move(why);
}

bool AdxReader::Next(AdifRecord& record) {
  record.fields.clear();
  record.problems.clear();
  record.raw = {};
  record.ended = false;
  record.line = 0;
  if (failed_ || (!opened_ && !Open())) return false;
  xmlTextReaderPtr r = R(reader_);
  fields_.clear();
  bool inRecord = false;
  int depth = 0;  // of the RECORD element
  // Points at the text of the field being read, or is null while text is to be ignored.
  std::string* value = nullptr;
  int status;
  while ((status = xmlTextReaderRead(r)) == 1) {
    const int type = xmlTextReaderNodeType(r);
    if (type == XML_READER_TYPE_ELEMENT) {
      const std::string name = UpperCased(Str(xmlTextReaderConstLocalName(r)));
      if (!inRecord) {
        if (name == "RECORD") {
          inRecord = true;
          depth = xmlTextReaderDepth(r);
          record.line = xmlTextReaderGetParserLineNumber(r);
          // An empty element brings no end node, so the record must end here; otherwise the loop
          // would run on into the next one.
          if (xmlTextReaderIsEmptyElement(r)) break;
        }
        continue;
      }
      // Only direct children are fields: with RECORD at depth 2, fields stand at 3 and their text
      // at 4. Anything nested deeper is skipped.
      if (xmlTextReaderDepth(r) != depth + 1) continue;
      if (fields_.size() >= kMostFields) {
        if (record.problems.empty())
          record.problems.push_back(
              {record.line, "the record has more than " + std::to_string(kMostFields) + " fields"});
        value = nullptr;
        continue;
      }
      std::string field = name;
      if (name == "APP")
        field = "APP_" + UpperCased(Attribute(r, "PROGRAMID")) + "_" +
                UpperCased(Attribute(r, "FIELDNAME"));
      else if (name == "USERDEF")
        field = UpperCased(Attribute(r, "FIELDNAME"));
      fields_.emplace_back(std::move(field), std::string());
      // Set anew after each emplace_back, which may move the strings. An empty element has no end
      // node to reset the pointer, so it gets null at once.
      value = xmlTextReaderIsEmptyElement(r) ? nullptr : &fields_.back().second;
    } else if (inRecord && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                            type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)) {
      // One value may come in several nodes, such as text followed by CDATA, so the pieces are
      // joined.
      if (value != nullptr && xmlTextReaderDepth(r) == depth + 2) {
        const xmlChar* text = xmlTextReaderConstValue(r);
        const std::size_t more = text ? xmlStrlen(text) : 0;
        // Tested before appending, so a value never grows past the limit. The field stays with
        // empty text, and the noted problem makes ReadContact reject the record.
        if (value->size() + more > kLongestValue) {
          // Its bytes are let go: the field is no field but damage.
          if (record.problems.empty())
            record.problems.push_back({xmlTextReaderGetParserLineNumber(r),
                                       "field " + fields_.back().first + " is longer than 16 MB"});
          value->clear();
          value = nullptr;
        } else {
          *value += Str(text);
        }
      }
    } else if (inRecord && type == XML_READER_TYPE_END_ELEMENT) {
      const int d = xmlTextReaderDepth(r);
      if (d == depth + 1) value = nullptr;
      if (d == depth) break;
    }
  }
  if (status == -1 || readError_) {
    // A failed read may also show up as broken XML, so readError_ decides the message first.
    Fail(readError_ ? "the file could not be read"
                    : "the XML is broken near line " +
                          std::to_string(xmlTextReaderGetParserLineNumber(r)));
    return false;
  }
  if (!inRecord) return false;
  // The status is still 1 when the loop was left at the record's end.
  record.ended = status == 1;
  // The record in the tagged form, for the file of rejected records.
  raw_.clear();
  // Two fields give "<BAND:3>20m <MODE:2>CW <EOR>"; the lengths count bytes, not characters.
  for (auto& [name, text] : fields_) {
    if (!raw_.empty()) raw_ += ' ';
    raw_ += '<' + name + ':' + std::to_string(text.size()) + '>' + text;
  }
  raw_ += raw_.empty() ? "<EOR>" : " <EOR>";
  // Done last, when fields_ and raw_ no longer change, since the record's views look into them
  // until the next call clears both.
  for (auto& [name, text] : fields_) record.fields.push_back({name, text, record.line});
  record.raw = raw_;
  return true;
}

}  // namespace kelvo
