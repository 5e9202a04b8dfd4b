/*
 * Gathers bytes in memory and writes them to a file descriptor on Flush. The descriptor doubles as
 * the open state, so bytes appended while it is -1 are dropped.
 */
#include "terminal/capture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvo {

CaptureFile::~CaptureFile() { Close(); }

bool CaptureFile::Open(const std::string& name, std::string& reason) {
  Close();
  fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) reason = std::strerror(errno);
  return fd_ >= 0;
}

bool CaptureFile::Close() {
  if (!IsOpen()) return true;
  std::string reason;
  bool written = Flush(reason);
  // A failed Flush has already closed the descriptor, and closing it twice could hit a file opened
  // since.
  if (IsOpen()) {
    close(fd_);
    fd_ = -1;
  }
  return written;
}

void CaptureFile::Append(const std::uint8_t* bytes, std::size_t count) {
  if (IsOpen()) pending_.insert(pending_.end(), bytes, bytes + count);
}

bool CaptureFile::Flush(std::string& reason) {
  std::size_t done = 0;
  // A write may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is repeated.
  while (IsOpen() && done < pending_.size()) {
    ssize_t n = write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = n < 0 ? std::strerror(errno) : "nothing written";
      close(fd_);
      fd_ = -1;
      pending_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
  return true;
}

}  // namespace kelvo
