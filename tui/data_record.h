// A dialog's data record: the bytes its data controls transfer, laid out
// field by field in the controls' insertion order. An input line of n
// characters holds a ShortStr[n] (n + 1 bytes), a cluster of radio buttons
// or check boxes one 16-bit word; static texts, labels and buttons hold
// nothing.
//
// A record is written and read through one layout per dialog: a callable
// `layout(rec, value)` that names every field once and is called with a
// RecordWriter (and a const value) to build the record, or with a
// RecordReader (and the value) to take it apart, so the two directions
// cannot drift apart.
//
// A record whose size is not the DataSize of the controls it is given to
// is an error in every build: RecordSizeError is thrown, and nothing is
// cut or padded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "tui/commands.h"
#include "tui/view.h"

namespace kelvo::tui {

class Application;
class Dialog;

using DataRecord = std::vector<std::uint8_t>;

class RecordSizeError : public std::logic_error {
 public:
  RecordSizeError(std::string_view what, std::size_t given, std::size_t wanted);
};

// Throws RecordSizeError naming `what` unless given == wanted.
void CheckRecordSize(std::string_view what, std::size_t given, std::size_t wanted);

// Appends fields in order.
class RecordWriter {
 public:
  // ShortStr[width]: a longer text is cut, the bytes after it are zero.
  RecordWriter& Str(std::string_view text, std::size_t width);
  // A cluster's value: the chosen item, or bit n for marked item n.
  RecordWriter& Word(std::uint16_t value);
  DataRecord Take() { return std::move(bytes_); }

 private:
  DataRecord bytes_;
};

// Takes fields off the front in order. Reading past the end, or leaving
// bytes unread at End, throws RecordSizeError.
class RecordReader {
 public:
  explicit RecordReader(ConstByteSpan record) : record_(record) {}
  RecordReader& Str(std::string& text, std::size_t width);
  RecordReader& Word(std::uint16_t& value);
  void End() const;

 private:
  void Need(std::size_t bytes) const;
  ConstByteSpan record_;
  std::size_t at_ = 0;
};

template <class T, class Layout>
DataRecord WriteRecord(const T& value, const Layout& layout) {
  RecordWriter writer;
  layout(writer, value);
  return writer.Take();
}

template <class T, class Layout>
void ReadRecord(ConstByteSpan record, T& value, const Layout& layout) {
  RecordReader reader(record);
  layout(reader, value);
  reader.End();
}

// A value into a view's controls through its layout, and back: for a
// dialog that moves its data while it runs.
template <class T, class Layout>
void SetRecord(View& view, const T& value, const Layout& layout) {
  view.SetData(WriteRecord(value, layout));
}

template <class T, class Layout>
void GetRecord(View& view, T& value, const Layout& layout) {
  DataRecord record(view.DataSize());
  view.GetData(record);
  ReadRecord(record, value, layout);
}

// Loads the record into the dialog's controls, runs the dialog modally and
// copies the controls back into the record, whichever way it closed. A
// record that does not fit the controls throws before the dialog is shown.
Command ExecWithRecord(Application& app, Dialog& dialog, DataRecord& record);

// The same on a value through its layout: the value holds what the
// controls held when the dialog closed.
template <class T, class Layout>
Command ExecWithRecord(Application& app, Dialog& dialog, T& value, const Layout& layout) {
  DataRecord record = WriteRecord(std::as_const(value), layout);
  Command result = ExecWithRecord(app, dialog, record);
  ReadRecord(record, value, layout);
  return result;
}

}  // namespace kelvo::tui
