// Making a file unwritable even for the superuser, who ignores permissions:
// the immutable attribute of the file system. For tests of failed writes.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace kelvo::test {

// Sets or clears the attribute; false when the file system does not allow it.
inline bool SetImmutable(const std::string& path, bool on) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

// Makes a file unwritable: no write permission and, for a superuser who
// ignores permissions, the immutable attribute. False when neither holds.
inline bool MakeUnwritable(const std::string& path) {
  chmod(path.c_str(), 0444);
  if (geteuid() != 0) return true;
  return SetImmutable(path, true);
}

// A file kept unwritable while this lives; writable again afterwards, so
// that the test's directory can be removed.
class UnwritableFile {
 public:
  explicit UnwritableFile(std::string path)
      : path_(std::move(path)), made_(MakeUnwritable(path_)) {}
  ~UnwritableFile() {
    SetImmutable(path_, false);
    chmod(path_.c_str(), 0644);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;
  bool Made() const { return made_; }

 private:
  std::string path_;
  bool made_;
};

// A directory in which no name can be made, renamed or removed while this
// lives (its files stay writable): no write permission and, for a
// superuser, the immutable attribute. Writable again afterwards.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string path) : path_(std::move(path)) {
    chmod(path_.c_str(), 0555);
    made_ = geteuid() != 0 || SetImmutable(path_, true);
  }
  ~UnwritableFolder() {
    SetImmutable(path_, false);
    chmod(path_.c_str(), 0755);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;
  bool Made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace kelvo::test
