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
// A record (or a header) is held whole for its verbatim copy; past this
// size it is no record but damage, and its bytes are let go as they come.
constexpr std::int64_t kLongestRecord = 32 << 20;
constexpr std::size_t kMostFields = 10000;  // a real record has a few dozen

// The characters a field name or type may hold, as a table: the test runs
// for every byte of every tag.
struct NameChars {
  bool allowed[256] = {};
  constexpr NameChars() {
    for (int c = '!'; c < 127; ++c)
      allowed[c] = c != ':' && c != '<' && c != '>' && c != ',' && c != '{' && c != '}';
  }
};
constexpr NameChars kNameChars;

bool NameChar(char c) { return kNameChars.allowed[static_cast<unsigned char>(c)]; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

std::int64_t CountAdifRecords(int fd) {
  std::string buf(kChunk + 4, '\0');
  std::size_t kept = 0;  // bytes carried over from the previous chunk
  std::int64_t count = 0;
  for (;;) {
    const ssize_t n = read(fd, buf.data() + kept, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const std::size_t size = kept + static_cast<std::size_t>(n);
    std::size_t at = 0;
    while (at + 5 <= size) {
      const char* lt = static_cast<const char*>(std::memchr(buf.data() + at, '<', size - at));
      if (lt == nullptr) {
        at = size;
        break;
      }
      at = static_cast<std::size_t>(lt - buf.data());
      if (at + 5 > size) break;
      if (Upper(lt[1]) == 'E' && Upper(lt[2]) == 'O' && Upper(lt[3]) == 'R' && lt[4] == '>')
        ++count;
      ++at;
    }
    kept = size - std::min(at, size);
    std::memmove(buf.data(), buf.data() + (size - kept), kept);
  }
  return count;
}

AdifReader::AdifReader(int fd) : fd_(fd) { buf_.reserve(kChunk * 2); }

void AdifReader::Compact() {
  const std::size_t keep =
      recordStart_ != std::string::npos
          ? static_cast<std::size_t>(static_cast<std::int64_t>(recordStart_) - consumed_)
          : pos_;
  if (keep == 0) return;
  buf_.erase(0, keep);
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

bool AdifReader::Ensure(std::size_t bytes) {
  while (buf_.size() - pos_ < bytes)
    if (!Fill()) break;
  return buf_.size() - pos_ >= bytes;
}

void AdifReader::Advance(std::size_t to) {
  line_ += std::count(buf_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      buf_.begin() + static_cast<std::ptrdiff_t>(to), '\n');
  pos_ = to;
}

void AdifReader::StartRecord() {
  if (recordStart_ == std::string::npos)
    recordStart_ = static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_));
}

// Reads the tag at pos_ ("<" there). On success pos_ is past the ">" and
// the name is upper-cased into nameOut. On a malformed tag a problem is
// recorded, pos_ moves past the "<" and false is returned.
bool AdifReader::ReadTag(AdifRecord& record, std::string& nameOut, std::size_t& length,
                         bool& hasLength) {
  Ensure(kLongestTag);
  const std::size_t end = std::min(buf_.size(), pos_ + kLongestTag);
  std::size_t p = pos_ + 1;
  while (p < end && NameChar(buf_[p])) ++p;
  nameOut.assign(buf_, pos_ + 1, p - pos_ - 1);
  for (char& c : nameOut) c = Upper(c);
  hasLength = false;
  length = 0;
  bool ok = !nameOut.empty() && p < end;
  if (ok && buf_[p] == ':') {
    ++p;
    const std::size_t digits = p;
    while (p < end && buf_[p] >= '0' && buf_[p] <= '9') {
      if (length <= kLongestValue) length = length * 10 + static_cast<std::size_t>(buf_[p] - '0');
      ++p;
    }
    hasLength = p > digits;
    ok = hasLength && p < end;
    if (ok && buf_[p] == ':') {
      ++p;
      while (p < end && NameChar(buf_[p])) ++p;
      ok = p < end;
    }
  }
  ok = ok && buf_[p] == '>';
  if (!ok) {
    std::string shown(buf_.substr(pos_, std::min<std::size_t>(20, end - pos_)));
    shown = shown.substr(0, shown.find('\n'));
    AddProblem(record, line_, "malformed tag \"" + ShownInNote(shown) + "\"");
    Advance(pos_ + 1);
    return false;
  }
  if (hasLength && length > kLongestValue) {
    AddProblem(record, line_, "field " + nameOut + " claims a length of more than 16 MB");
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

void AdifReader::LimitRecord(AdifRecord& record) {
  if (recordStart_ == std::string::npos) return;
  const auto at = static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_));
  if (!oversized_ && static_cast<std::int64_t>(at - recordStart_) <= kLongestRecord) return;
  if (!oversized_) {
    AddProblem(record, line_, "the record is longer than 32 MB");
    oversized_ = true;
    pending_.clear();
    names_.clear();
  }
  recordStart_ = at;
}

void AdifReader::Resolve(AdifRecord& record) {
  record.fields.clear();
  std::size_t nameAt = 0;
  for (const PendingField& f : pending_) {
    AdifField field;
    field.name = std::string_view(names_).substr(nameAt, f.nameLen);
    nameAt += f.nameLen;
    field.value = std::string_view(buf_).substr(
        static_cast<std::size_t>(static_cast<std::int64_t>(f.valueAt) - consumed_), f.valueLen);
    field.line = f.line;
    record.fields.push_back(field);
  }
  const std::size_t start =
      static_cast<std::size_t>(static_cast<std::int64_t>(recordStart_) - consumed_);
  // An oversized record's bytes are gone: it has no verbatim copy.
  record.raw = oversized_ ? std::string_view() : std::string_view(buf_).substr(start, pos_ - start);
  recordStart_ = std::string::npos;
  oversized_ = false;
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
  if (!started_) {
    started_ = true;
    if (!Ensure(1)) return false;
    inHeader_ = hadHeader_ = buf_[pos_] != '<';
  }
  std::string name;
  for (;;) {
    const std::size_t lt = buf_.find('<', pos_);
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
    if (record.line == 0) record.line = line_;
    const std::int64_t tagLine = line_;
    std::size_t length = 0;
    bool hasLength = false;
    if (!ReadTag(record, name, length, hasLength)) {
      LimitRecord(record);
      continue;
    }
    if (!hasLength) {
      if (name == "EOH") {
        inHeader_ = false;
        pending_.clear();
        names_.clear();
        recordStart_ = std::string::npos;
        oversized_ = false;
        record.line = 0;
        record.problems.clear();
      } else if (name == "EOR") {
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
      } else {
        AddProblem(record, tagLine, "tag <" + name + "> has no length");
      }
      continue;
    }
    if (!Ensure(length)) {
      AddProblem(record, tagLine,
                 "field " + name + " of length " + std::to_string(length) +
                     " runs past the end of the file");
      Advance(buf_.size());
      Resolve(record);
      return true;
    }
    if (pending_.size() >= kMostFields)
      AddProblem(record, tagLine, "the record has more than " + std::to_string(kMostFields) +
                                      " fields");
    else if (!oversized_) {
      pending_.push_back({0, name.size(),
                          static_cast<std::size_t>(consumed_ + static_cast<std::int64_t>(pos_)),
                          length, tagLine});
      names_ += name;
    }
    Advance(pos_ + length);
    LimitRecord(record);
  }
}

}  // namespace kelvo
