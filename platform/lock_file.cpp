#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_steps.h"
#include "platform/files.h"

namespace kelvo {

namespace {

bool LockNow(int fd, int how) {
  while (flock(fd, how | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when `path` names the file open at `fd`.
bool StillNamed(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

LockFile::LockFile(LockFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), created_(std::exchange(other.created_, false)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    created_ = std::exchange(other.created_, false);
  }
  return *this;
}

LockFile::Outcome LockFile::TryTake(const std::string& path, bool create) {
  Release();
  for (;;) {
    const std::string resolved = ResolveFullPath(path);
    bool made = false;
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && create && errno == ENOENT) {
      FileStep();
      // O_EXCL: a link that leads nowhere is not followed to make a file.
      fd = open(resolved.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      made = fd >= 0;
      struct stat st {};
      if (fd < 0 && errno == EEXIST && lstat(resolved.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        continue;  // made meanwhile by another
    }
    if (fd < 0) return Outcome::NoFile;
    if (!LockNow(fd, LOCK_EX)) {
      close(fd);
      return Outcome::HeldElsewhere;
    }
    // The holder before may have renamed another file over this name
    // between our open and our lock: then the lock guards nothing and is
    // taken again.
    if (StillNamed(fd, resolved)) {
      fd_ = fd;
      created_ = made;
      return Outcome::Taken;
    }
    close(fd);
  }
}

bool LockFile::Guards(const std::string& path) const {
  return fd_ >= 0 && StillNamed(fd_, ResolveFullPath(path));
}

void LockFile::Release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  created_ = false;
}

bool LockFile::HeldByAnyone(const std::string& path) {
  const int fd = open(ResolveFullPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A shared lock is refused only while someone holds the exclusive one.
  const bool held = !LockNow(fd, LOCK_SH);
  close(fd);
  return held;
}

}  // namespace kelvo
