/*
 * Gathers bytes in pending_ and writes them to a file descriptor, with one mutex held through each
 * operation on them. Append only gathers; Write, Flush and Close go through FlushLocked, which
 * closes the file at the first failed write. That failure stays in failed_ until TakeFailed or the
 * next Open clears it.
 */
#include "terminal/capture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvo {

CaptureFile::~CaptureFile() { Close(); }

bool CaptureFile::Open(const std::string& name, std::string& reason) {
  // Close takes the mutex itself, so it has to run before the lock below.
  Close();
  std::lock_guard lock(mutex_);
  fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) reason = std::strerror(errno);
  failed_ = false;
  return fd_ >= 0;
}

bool CaptureFile::IsOpen() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

bool CaptureFile::Close() {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return true;
  std::string reason;
  bool written = FlushLocked(reason);
  // A failed flush has already closed the descriptor and set it to -1.
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  failed_ = false;  // told by the caller
  return written;
}

void CaptureFile::Append(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) pending_.insert(pending_.end(), bytes, bytes + count);
}

void CaptureFile::Write(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  pending_.insert(pending_.end(), bytes, bytes + count);
  std::string reason;
  FlushLocked(reason);
}

bool CaptureFile::Flush(std::string& reason) {
  std::lock_guard lock(mutex_);
  return FlushLocked(reason);
}

bool CaptureFile::TakeFailed() {
  std::lock_guard lock(mutex_);
  bool failed = failed_;
  failed_ = false;
  return failed;
}

bool CaptureFile::FlushLocked(std::string& reason) {
  std::size_t done = 0;
  // The system may take fewer bytes than asked: 60 taken of 100 leaves 40 for the next round. With
  // no file open the loop is skipped and the result is true.
  while (fd_ >= 0 && done < pending_.size()) {
    ssize_t n = write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = n < 0 ? std::strerror(errno) : "nothing written";
      close(fd_);
      fd_ = -1;
      failed_ = true;
      pending_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
  return true;
}

}  // namespace kelvo
