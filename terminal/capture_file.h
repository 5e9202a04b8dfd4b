// The terminal's capture file: every byte the terminal shows (received, or
// echoed when typing with local echo) is appended. Bytes are gathered and
// written out by Flush, once per pass of the terminal; the file stays open
// from Alt-C to Alt-C, across runs of the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class CaptureFile {
 public:
  CaptureFile() = default;
  ~CaptureFile();  // flushes and closes
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // Creates the file (an existing one is emptied); false with the system's
  // reason when it cannot be created.
  bool Open(const std::string& name, std::string& reason);
  // Flushes and closes; false when the last bytes could not be written.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

  void Append(std::uint8_t byte) {
    if (IsOpen()) pending_.push_back(byte);
  }
  void Append(const std::uint8_t* bytes, std::size_t count);
  // Writes the gathered bytes; on failure the file is closed and false
  // returned with the reason.
  bool Flush(std::string& reason);

 private:
  int fd_ = -1;
  std::vector<std::uint8_t> pending_;
};

}  // namespace kelvo
