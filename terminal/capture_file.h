// The terminal's capture file: every byte the line delivers (taken by the
// port's reader as it arrives, whether the terminal shows it or the
// operator has jumped off) and every byte echoed when typing with local
// echo is appended. The file stays open from Alt-C to Alt-C, across runs of
// the terminal. Appending and flushing may happen on the reader's thread
// and the program's at once.
#pragma once

#include <cstdint>
#include <mutex>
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
  bool IsOpen() const;

  void Append(std::uint8_t byte) { Append(&byte, 1); }
  void Append(const std::uint8_t* bytes, std::size_t count);
  // Appends and writes out at once (the reader's way).
  void Write(const std::uint8_t* bytes, std::size_t count);
  // Writes the gathered bytes; on failure the file is closed and false
  // returned with the reason.
  bool Flush(std::string& reason);
  // Whether a write failed (and closed the file) since the last call.
  bool TakeFailed();

 private:
  bool FlushLocked(std::string& reason);

  mutable std::mutex mutex_;
  int fd_ = -1;
  bool failed_ = false;
  std::vector<std::uint8_t> pending_;
};

}  // namespace kelvo
