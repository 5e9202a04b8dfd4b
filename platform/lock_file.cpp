#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_steps.h"
#include "platform/files.h"

namespace kelvo {

namespace {

bool LockNow(int fd, int how) {
  while (flock(fd, how | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when `path` still names the file open at `fd`.
bool StillNamed(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

LockFile::Outcome LockFile::TryTake(const std::string& path) { return Take(path, true); }

LockFile::Outcome LockFile::TryTakeOn(const std::string& path) { return Take(path, false); }

LockFile::Outcome LockFile::Take(const std::string& path, bool create) {
  Release();
  for (;;) {
    const std::string resolved = ResolveFullPath(path);
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && create && errno == ENOENT) {
      FileStep();
      fd = open(resolved.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) return Outcome::NoFile;
    if (!LockNow(fd, LOCK_EX)) {
      close(fd);
      return Outcome::HeldElsewhere;
    }
    // The holder before may have removed the file between our open and our
    // lock: then the lock guards nothing and is taken again.
    if (StillNamed(fd, resolved)) {
      fd_ = fd;
      path_ = resolved;
      ownFile_ = create;
      return Outcome::Taken;
    }
    close(fd);
  }
}

void LockFile::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that whoever opens it next either finds
  // no file or finds that its file is gone.
  if (ownFile_) {
    FileStep();
    unlink(path_.c_str());
  }
  close(fd_);
  fd_ = -1;
  path_.clear();
  ownFile_ = false;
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
