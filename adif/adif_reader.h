// Reads ADIF files in the tagged text form (.adi) one record at a time,
// through a buffer that holds only the record being read, so a file of any
// size takes the same memory. A field is <NAME:LENGTH> or
// <NAME:LENGTH:TYPE> followed by LENGTH bytes of data; <EOH> ends the
// header (present when the file does not start with "<") and <EOR> ends a
// record; <EOF> (or LoTW's <APP_LoTW_EOF>) ends the file. Names are matched
// without regard to case; text between fields is ignored. Nothing here
// knows what a field means.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct AdifField {
  std::string_view name;   // upper case
  std::string_view value;  // the data bytes as they stand
  std::int64_t line = 0;   // line of the field's "<", from 1
};

// A syntax error: where and what.
struct AdifProblem {
  std::int64_t line = 0;
  std::string text;
};

// One record as read. The views point into the reader's buffer and stay
// valid until the next call of Next.
struct AdifRecord {
  std::vector<AdifField> fields;
  std::int64_t line = 0;  // line where the record starts
  std::string_view raw;   // its bytes verbatim, from its first tag through <EOR>
  std::vector<AdifProblem> problems;
  bool ended = false;  // closed by <EOR> (false: the file ended first)

  // The first field of that (upper-case) name, nullptr when absent.
  const AdifField* Find(std::string_view name) const;
  // The value of that field, empty when absent.
  std::string_view Value(std::string_view name) const;
};

// The lines of a record's tags, asked for in rising order: `raw` the
// record's bytes from its first tag, which stands on line `first`.
class LinesOfTags {
 public:
  LinesOfTags(std::string_view raw, std::int64_t first)
      : raw_(raw), line_(first), next_(raw.find('\n')) {}
  // The line of the tag at `at` in raw.
  std::int64_t At(std::size_t at) {
    for (; next_ < at; next_ = raw_.find('\n', next_ + 1)) ++line_;
    return line_;
  }

 private:
  std::string_view raw_;
  std::int64_t line_;
  std::size_t next_;  // the next line break, npos for none
};

class AdifReader {
 public:
  // Reads the open file descriptor from its current position; the caller
  // keeps it open and closes it.
  explicit AdifReader(int fd);
  AdifReader(const AdifReader&) = delete;
  AdifReader& operator=(const AdifReader&) = delete;

  // The next record; false at the end of the file. A record with syntax
  // errors still comes back, its problems listed. Trailing text after the
  // last <EOR> gives no record; fields after it without an <EOR> do (ended
  // false).
  bool Next(AdifRecord& record);

  // The header's fields (valid until the first Next after the header has
  // been read) and whether the file had one.
  bool HadHeader() const { return hadHeader_; }
  // Bytes consumed so far, for progress.
  std::int64_t BytesRead() const { return consumed_ + static_cast<std::int64_t>(pos_); }
  // True when reading the file failed (not at its end).
  bool ReadFailed() const { return readFailed_; }
  // True once a field was read by characters: its length counted UTF-8
  // characters, not bytes (as some writers do), which shows where the two
  // readings differ: by bytes the value would stop inside its text, by
  // characters it ends where the text between fields begins.
  bool CountedCharacters() const { return countedCharacters_; }

  // For a caller that keeps the fields its own way (the import's batches
  // of records): Next then leaves record.fields empty, and until the next
  // Next the record's fields are Fields() in order, their names one after
  // another in Names(), each value at valueAt - RawAt() in record.raw and
  // its tag at tagAt - RawAt(); their lines are left to the caller (those
  // of the line breaks in record.raw before the tag, after record.line).
  void LeaveFields(bool leave) { leaveFields_ = leave; }
  struct FieldAt {
    std::size_t tagAt, valueAt;       // places in the file
    std::uint32_t nameLen, valueLen;  // at most 256 and 16 MB
  };
  const std::vector<FieldAt>& Fields() const { return pending_; }
  std::string_view Names() const { return names_; }
  std::int64_t RawAt() const { return rawAt_; }

 private:
  using PendingField = FieldAt;

  bool Fill();  // more bytes at the end of the buffer; false at end of file
  // At least `bytes` unread bytes in the buffer (fewer only at the end of
  // the file); asked for every tag and value, so the common case is inline.
  bool Ensure(std::size_t bytes) { return buf_.size() - pos_ >= bytes || EnsureMore(bytes); }
  bool EnsureMore(std::size_t bytes);
  void Compact();
  void Advance(std::size_t to);
  std::int64_t Line();  // the line of pos_
  bool ReadTag(AdifRecord& record, std::string_view& nameOut, std::size_t& length, bool& hasLength);
  void Resolve(AdifRecord& record);
  void AddProblem(AdifRecord& record, std::int64_t line, std::string text);
  // A record (or a header) is held whole for its verbatim copy; past this
  // size it is no record but damage, and its bytes are let go as they come.
  static constexpr std::int64_t kLongestRecord = 32 << 20;
  // Lets go of a record's bytes once it is longer than any record can be;
  // asked after every field, so the common case is inline.
  void LimitRecord(AdifRecord& record) {
    if (recordStart_ != std::string::npos &&
        (oversized_ ||
         consumed_ + static_cast<std::int64_t>(pos_) - static_cast<std::int64_t>(recordStart_) >
             kLongestRecord))
      LimitLongRecord(record);
  }
  void LimitLongRecord(AdifRecord& record);
  void StartRecord();
  // The length of the value at pos_ of `length` by the reading that fits.
  std::size_t ValueLength(std::size_t length) {
    // Plain ASCII (nearly every value) reads the same either way: asked
    // for every value, so checked here, eight bytes at a time.
    const char* v = buf_.data() + pos_;
    bool ascii = true;
    std::size_t i = 0;
    for (; i + 8 <= length && ascii; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, v + i, 8);
      ascii = (word & 0x8080808080808080ull) == 0;
    }
    for (; i < length && ascii; ++i) ascii = static_cast<unsigned char>(v[i]) < 0x80;
    return ascii ? length : LengthBeyondAscii(length);
  }
  std::size_t LengthBeyondAscii(std::size_t length);  // a value with bytes beyond ASCII

  int fd_;
  std::string buf_;
  std::size_t pos_ = 0;
  std::size_t recordStart_ = std::string::npos;  // where the record's raw bytes begin
  std::int64_t consumed_ = 0;                    // bytes dropped from the front of the buffer
  std::int64_t line_ = 1;                        // the line of linesTo_
  std::size_t linesTo_ = 0;                      // where the line breaks were counted to
  bool eof_ = false;
  bool readFailed_ = false;
  bool started_ = false;
  bool inHeader_ = false;
  bool hadHeader_ = false;
  bool oversized_ = false;  // the record being read outgrew the limit
  bool finished_ = false;   // <EOF> or <APP_LoTW_EOF> ended the file
  bool countedCharacters_ = false;
  bool leaveFields_ = false;
  std::int64_t rawAt_ = 0;  // where the last record's raw bytes began in the file
  std::string names_;       // upper-case names of the pending fields, one after another
  std::vector<PendingField> pending_;
};

}  // namespace kelvo
