// Writes ADIF in the tagged text form (.adi): a header, then one line per
// record, "<NAME:LENGTH>value" for each field. Lengths count bytes. The text
// collects in a buffer that the caller empties (Take) whenever it likes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  // A field; nothing is written for an empty value.
  void Field(std::string_view name, std::string_view value);
  void Field(std::string_view name, long value);
  void EndRecord();

  std::string& Buffer() { return out_; }
  std::size_t Size() const { return out_.size(); }

 private:
  std::string out_;
  bool recordOpen_ = false;
};

// "YYYYMMDD HHMMSS".
std::string AdifTimestamp(const DateTime& t);

}  // namespace kelvo
