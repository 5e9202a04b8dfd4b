/*
 * Builds and takes apart data records field by field and carries them through a modal dialog,
 * turning each size mismatch into a RecordSizeError.
 */
#include "tui/data_record.h"

#include "tui/application.h"
#include "tui/dialog.h"

namespace kelvo::tui {

namespace {

std::string SizeMessage(std::string_view what, std::size_t given, std::size_t wanted) {
  return std::string(what) + ": a data record of " + std::to_string(given) +
         " bytes where the controls transfer " + std::to_string(wanted);
}

}  // namespace

RecordSizeError::RecordSizeError(std::string_view what, std::size_t given, std::size_t wanted)
    : std::logic_error(SizeMessage(what, given, wanted)) {}

void CheckRecordSize(std::string_view what, std::size_t given, std::size_t wanted) {
  if (given != wanted) throw RecordSizeError(what, given, wanted);
}

RecordWriter& RecordWriter::Str(std::string_view text, std::size_t width) {
  std::size_t at = bytes_.size();
  // The extra byte makes room for the ShortStr's length: with 10 bytes present, a Str of width 5
  // starts at 10 and leaves 16. The space must exist before PutShortStr writes into it.
  bytes_.resize(at + width + 1, 0);
  PutShortStr(bytes_, at, width, text);
  return *this;
}

RecordWriter& RecordWriter::Word(std::uint16_t value) {
  std::size_t at = bytes_.size();
  bytes_.resize(at + 2, 0);
  PutU16(bytes_, at, value);
  return *this;
}

void RecordReader::Need(std::size_t bytes) const {
  // Callers check before they read or advance, so a throw leaves the field and the position as
  // they were. Reading a second Word from 3 bytes reports 3 given, 4 wanted.
  if (at_ + bytes > record_.size())
    throw RecordSizeError("record read past its end", record_.size(), at_ + bytes);
}

RecordReader& RecordReader::Str(std::string& text, std::size_t width) {
  Need(width + 1);
  text = GetShortStr(record_, at_, width);
  at_ += width + 1;
  return *this;
}

RecordReader& RecordReader::Word(std::uint16_t& value) {
  Need(2);
  value = GetU16(record_, at_);
  at_ += 2;
  return *this;
}

void RecordReader::End() const {
  CheckRecordSize("record longer than its fields", record_.size(), at_);
}

Command ExecWithRecord(Application& app, Dialog& dialog, DataRecord& record) {
  CheckRecordSize("dialog \"" + dialog.Title() + "\"", record.size(), dialog.DataSize());
  dialog.SetData(record);
  Command result = app.ExecDialog(dialog);
  // If ExecDialog throws, this is skipped and the record keeps its old bytes.
  dialog.GetData(record);
  return result;
}

}  // namespace kelvo::tui
