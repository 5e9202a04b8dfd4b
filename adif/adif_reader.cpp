#include "adif/adif_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "adif/adif_text.h"

namespace kelvo {

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kLongestTag = 256;          // "<NAME:LENGTH:TYPE>"
constexpr std::size_t kLongestValue = 16u << 20;  // no real field comes near
constexpr std::size_t kMostFields = 10000;        // a real record has a few dozen

// The characters a field name or type may hold, as a table that gives
// each one upper-cased (0 for a character that may not stand in a name):
// it is asked for every byte of every tag.
struct NameChars {
  char upper[256] = {};
  constexpr NameChars() {
    for (int c = '!'; c < 127; ++c)
      if (c != ':' && c != '<' && c != '>' && c != ',' && c != '{' && c != '}')
        upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
};
constexpr NameChars kNameChars;

// The character upper-cased when it may stand in a name, else 0.
char NameChar(char c) { return kNameChars.upper[static_cast<unsigned char>(c)]; }

}  // namespace

const AdifField* AdifRecord::Find(std::string_view name) const {
  for (const AdifField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

std::string_view AdifRecord::Value(std::string_view name) const {
  const AdifField* f = Find(name);
  return f ? f->value : std::string_view();
}

AdifReader::AdifReader(int fd) : fd_(fd) { buf_.reserve(kChunk * 2); }

void AdifReader::Compact() {
  const std::size_t keep =
      recordStart_ != std::string::npos
          ? static_cast<std::size_t>(static_cast<std::int64_t>(recordStart_) - consumed_)
          : pos_;
  if (keep == 0) return;
  Line();  // the line breaks of what goes are counted first
  buf_.erase(0, keep);
  linesTo_ -= keep;
  consumed_ += static_cast<std::int64_t>(keep);
  pos_ -= keep;
}

bool AdifReader::Fill() {
  if (eof_) return false;
  Compact();
  const std::size_t had = buf_.size();
  buf_.resize(had + kChunk);
  for (;;) {
    const ssize_t n = read(fd_, buf_.data() + had, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      buf_.resize(had);
      eof_ = true;
      if (n < 0) readFailed_ = true;
      return false;
    }
    buf_.resize(had + static_cast<std::size_t>(n));
    return true;
  }
}

bool AdifReader::EnsureMore(std::size_t bytes) {
  while (buf_.size() - pos_ < bytes)
    if (!Fill()) break;
  return buf_.size() - pos_ >= bytes;
}

void AdifReader::Advance(std::size_t to) { pos_ = to; }

std::int64_t AdifReader::Line() {
  // Line breaks are counted only when a line number is asked for (once a
  // tag), over the whole stretch since the last time.
  const char* p = buf_.data() + linesTo_;
  const char* end = buf_.data() + pos_;
  if (end - p < 64) {
    // From one tag to the next, mostly: counted in place.
    for (; p < end; ++p) line_ += *p == '\n' ? 1 : 0;
  } else {
    while (p < end && (p = static_cast<const char*>(
                           std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++line_;
      ++p;
    }
  }
  linesTo_ = pos_;
  return line_;
}

void AdifReader::StartRecord() {
  if (recordStart_ == std::string::npos)
    recordStart_ = static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_));
}

// Reads the tag at pos_ ("<" there). On success pos_ is past the ">" and
// the name, upper-cased, is appended to names_ (the caller keeps it as the
// pending field's name or cuts it off again). On a malformed tag a problem
// is recorded, pos_ moves past the "<" and false is returned, names_ as it
// was.
bool AdifReader::ReadTag(AdifRecord& record, std::string_view& nameOut, std::size_t& length,
                         bool& hasLength) {
  Ensure(kLongestTag);
  const char* b = buf_.data();
  const std::size_t end = std::min(buf_.size(), pos_ + kLongestTag);
  std::size_t p = pos_ + 1;
  // The name is copied as it stands and upper-cased there only when it
  // has a small letter (names nearly always come in capitals).
  const std::size_t nameFrom = p;
  bool small = false;
  for (char c; p < end && (c = NameChar(b[p])) != 0; ++p) small = small || c != b[p];
  const std::size_t n = p - nameFrom;
  const std::size_t namesBefore = names_.size();
  names_.append(b + nameFrom, n);
  if (small)
    for (std::size_t i = namesBefore; i < names_.size(); ++i) names_[i] = NameChar(names_[i]);
  nameOut = std::string_view(names_).substr(namesBefore);
  hasLength = false;
  length = 0;
  bool ok = n > 0 && p < end;
  if (ok && b[p] == ':') {
    ++p;
    const std::size_t digits = p;
    while (p < end && b[p] >= '0' && b[p] <= '9') {
      if (length <= kLongestValue) length = length * 10 + static_cast<std::size_t>(b[p] - '0');
      ++p;
    }
    hasLength = p > digits;
    ok = hasLength && p < end;
    if (ok && b[p] == ':') {
      ++p;
      while (p < end && NameChar(b[p]) != 0) ++p;
      ok = p < end;
    }
  }
  ok = ok && b[p] == '>';
  if (!ok) {
    names_.resize(namesBefore);
    std::string shown(buf_.substr(pos_, std::min<std::size_t>(20, end - pos_)));
    shown = shown.substr(0, shown.find('\n'));
    AddProblem(record, Line(), "malformed tag \"" + ShownInNote(shown) + "\"");
    Advance(pos_ + 1);
    return false;
  }
  if (hasLength && length > kLongestValue) {
    AddProblem(record, Line(),
               "field " + std::string(nameOut) + " claims a length of more than 16 MB");
    names_.resize(namesBefore);
    Advance(p + 1);
    return false;
  }
  Advance(p + 1);
  return true;
}

// Only the first problem of a record is its reason; the rest are not
// kept, so a record of a million stray "<" costs no more than one.
void AdifReader::AddProblem(AdifRecord& record, std::int64_t line, std::string text) {
  if (record.problems.empty()) record.problems.push_back({line, std::move(text)});
}

void AdifReader::LimitLongRecord(AdifRecord& record) {
  const auto at = static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_));
  if (!oversized_ && static_cast<std::int64_t>(at - recordStart_) <= kLongestRecord) return;
  if (!oversized_) {
    AddProblem(record, Line(), "the record is longer than 32 MB");
    oversized_ = true;
    pending_.clear();
    names_.clear();
  }
  recordStart_ = at;
}

void AdifReader::Resolve(AdifRecord& record) {
  record.fields.clear();
  rawAt_ = static_cast<std::int64_t>(recordStart_);
  const std::size_t start =
      static_cast<std::size_t>(static_cast<std::int64_t>(recordStart_) - consumed_);
  if (!leaveFields_) {
    // The record starts at its first tag, on record.line.
    const std::string_view raw = std::string_view(buf_).substr(start, pos_ - start);
    LinesOfTags lines(raw, record.line);
    std::size_t nameAt = 0;
    for (const PendingField& f : pending_) {
      AdifField field;
      field.name = std::string_view(names_).substr(nameAt, f.nameLen);
      nameAt += f.nameLen;
      field.value = std::string_view(buf_).substr(
          static_cast<std::size_t>(static_cast<std::int64_t>(f.valueAt) - consumed_), f.valueLen);
      field.line = lines.At(f.tagAt - recordStart_);
      record.fields.push_back(field);
    }
  }
  // An oversized record's bytes are gone: it has no verbatim copy.
  record.raw = oversized_ ? std::string_view() : std::string_view(buf_).substr(start, pos_ - start);
  recordStart_ = std::string::npos;
  oversized_ = false;
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The bytes of `chars` UTF-8 characters from `from`, npos when the text is
// no UTF-8 or ends first.
std::size_t Utf8Bytes(std::string_view text, std::size_t from, std::size_t chars) {
  std::size_t at = from;
  for (; chars > 0; --chars) {
    if (at >= text.size()) return std::string_view::npos;
    const auto b = static_cast<unsigned char>(text[at]);
    const std::size_t n = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (n == 0 || at + n > text.size()) return std::string_view::npos;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return std::string_view::npos;
    at += n;
  }
  return at - from;
}

}  // namespace

std::size_t AdifReader::LengthBeyondAscii(std::size_t length) {
  // Enough for the character reading and the text after it up to a tag.
  Ensure(std::min(4 * length, kLongestValue) + kLongestTag);
  const std::string_view all(buf_);
  const std::size_t chars = Utf8Bytes(all, pos_, length);
  if (chars == std::string_view::npos || chars <= length) return length;
  const std::size_t bytesEnd = pos_ + length, charsEnd = pos_ + chars;
  // By characters the value must not run into the next tag, and by bytes
  // it must stop inside text (not before blanks or a tag) ...
  const std::size_t lt = all.find('<', bytesEnd);
  if (lt != std::string_view::npos && lt < charsEnd) return length;
  bool textAfterBytes = false;
  for (std::size_t i = bytesEnd; i < charsEnd; ++i)
    textAfterBytes = textAfterBytes || !Blank(all[i]);
  if (!textAfterBytes) return length;
  // ... and what follows the character reading is blanks up to the tag.
  const std::size_t until = lt == std::string_view::npos ? all.size() : lt;
  for (std::size_t i = charsEnd; i < until; ++i)
    if (!Blank(all[i])) return length;
  countedCharacters_ = true;
  return chars;
}

bool AdifReader::Next(AdifRecord& record) {
  record.fields.clear();
  record.problems.clear();
  record.raw = {};
  record.ended = false;
  record.line = 0;
  // The names and fields of the record returned last are let go only now.
  pending_.clear();
  names_.clear();
  if (finished_) return false;
  if (!started_) {
    started_ = true;
    if (!Ensure(1)) return false;
    inHeader_ = hadHeader_ = buf_[pos_] != '<';
  }
  std::string_view name;  // the tag's name at the end of names_
  for (;;) {
    // The next tag mostly follows a value at once or after one blank.
    const std::size_t size = buf_.size();
    const std::size_t lt = pos_ < size && buf_[pos_] == '<'           ? pos_
                           : pos_ + 1 < size && buf_[pos_ + 1] == '<' ? pos_ + 1
                                                                      : buf_.find('<', pos_);
    if (lt == std::string::npos) {
      Advance(buf_.size());
      LimitRecord(record);
      if (Fill()) continue;
      // The end of the file: fields without their <EOR> still make a
      // record, and so does a header that never ended (no <EOH>, no <EOR>).
      if (pending_.empty() && record.problems.empty()) {
        pending_.clear();
        names_.clear();
        recordStart_ = std::string::npos;
        oversized_ = false;
        return false;
      }
      if (recordStart_ == std::string::npos) StartRecord();
      Resolve(record);
      return true;
    }
    Advance(lt);
    StartRecord();
    // Lines are counted at a record's first tag and for its problems (a
    // tag holds no line break, so its line is that of the place after it);
    // the fields' lines from their tags, once the record is whole.
    if (record.line == 0) record.line = Line();
    const std::size_t tagAt = static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(lt));
    std::size_t length = 0;
    bool hasLength = false;
    if (!ReadTag(record, name, length, hasLength)) {
      LimitRecord(record);
      continue;
    }
    if (!hasLength) {
      const std::string tag(name);
      names_.resize(names_.size() - name.size());  // only fields keep their names
      if (tag == "EOH") {
        inHeader_ = false;
        pending_.clear();
        names_.clear();
        recordStart_ = std::string::npos;
        oversized_ = false;
        record.line = 0;
        record.problems.clear();
      } else if (tag == "EOR") {
        // A file whose text before its first record had no <EOH>: those
        // fields were a record.
        inHeader_ = false;
        if (pending_.empty() && record.problems.empty()) {
          recordStart_ = std::string::npos;
          record.line = 0;
          continue;
        }
        record.ended = true;
        Resolve(record);
        return true;
      } else if (tag == "EOF" || tag == "APP_LOTW_EOF") {
        // A trailer: nothing after it is read. Fields before it without
        // their <EOR> are still a record, as at the end of the file.
        finished_ = true;
        if (pending_.empty() && record.problems.empty()) {
          recordStart_ = std::string::npos;
          oversized_ = false;
          return false;
        }
        Resolve(record);
        return true;
      } else {
        AddProblem(record, Line(), "tag <" + tag + "> has no length");
      }
      continue;
    }
    if (!Ensure(length)) {
      AddProblem(record, Line(),
                 "field " + std::string(name) + " of length " + std::to_string(length) +
                     " runs past the end of the file");
      Advance(buf_.size());
      Resolve(record);
      return true;
    }
    length = ValueLength(length);
    if (pending_.size() >= kMostFields || oversized_) {
      names_.resize(names_.size() - name.size());  // a field that is not kept
      if (!oversized_)
        AddProblem(record, Line(),
                   "the record has more than " + std::to_string(kMostFields) + " fields");
    } else {
      pending_.push_back(
          {tagAt, static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_)),
           static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(length)});
    }
    Advance(pos_ + length);
    LimitRecord(record);
  }
}

}  // namespace kelvo
