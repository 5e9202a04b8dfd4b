// ADIF's XML form (.adx): records read with libxml2's streaming reader, one
// at a time, into the same AdifRecord the tagged reader gives, so the
// import takes either. <APP PROGRAMID="P" FIELDNAME="F"> is the field
// APP_P_F and <USERDEF FIELDNAME="F"> the field F, as in the tagged form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adif/adif_reader.h"

namespace kelvo {

// Whether a file is to be read or written as ADX: its name ends in ".adx"
// (any case).
bool IsAdxPath(std::string_view path);

class AdxReader {
 public:
  // Reads the open descriptor from its current position when the first
  // record is asked for; the caller keeps it open and closes it.
  explicit AdxReader(int fd);
  ~AdxReader();
  AdxReader(const AdxReader&) = delete;
  AdxReader& operator=(const AdxReader&) = delete;

  // The next record; false at the end or when the XML is broken (then
  // ReadFailed and Error say so). Views stay valid until the next call.
  // A record's raw text is the record in the tagged form (for the file of
  // rejected records, which is tagged).
  bool Next(AdifRecord& record);
  std::int64_t BytesRead() const { return bytes_; }
  bool ReadFailed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  static int ReadCallback(void* self, char* buffer, int length);
  bool Open();
  void Fail(std::string why);

  int fd_;
  void* reader_ = nullptr;  // xmlTextReaderPtr
  bool opened_ = false;
  bool failed_ = false;
  bool readError_ = false;
  std::string error_;
  std::int64_t bytes_ = 0;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::string raw_;
};

}  // namespace kelvo
