// An advisory lock on a file itself: `flock` on an open description of the
// file, so every name that reaches the file (the same path in any case, a
// symbolic link, a hard link) reaches the same lock, and a second holder is
// refused whatever path it came by. A holder whose file was replaced under
// its name (renamed over) between its open and its lock sees that the name
// no longer reaches that file and takes the lock again on the new one.
// Every program of this kind honours it; nothing else is stopped.
#pragma once

#include <string>

namespace kelvo {

class LockFile {
 public:
  enum class Outcome {
    Taken,
    HeldElsewhere,  // another holder has it, in this process or another
    NoFile,         // the file can be neither opened nor created
  };

  LockFile() = default;
  ~LockFile() { Release(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;

  // Takes the lock on the file at `path` (resolved without regard to case,
  // links followed); with `create` a missing file is created empty. Never
  // waits. The file stays when the lock is released.
  Outcome TryTake(const std::string& path, bool create = false);
  void Release();

  bool Held() const { return fd_ >= 0; }
  // True when `path` names the locked file now.
  bool Guards(const std::string& path) const;
  // True when this lock's TryTake created the file.
  bool CreatedTheFile() const { return created_; }

  // True when a holder has the lock on the file at `path` now. Creates
  // nothing; for the moment it looks, a holder trying to take the lock is
  // refused as if it were held.
  static bool HeldByAnyone(const std::string& path);

 private:
  int fd_ = -1;
  bool created_ = false;
};

}  // namespace kelvo
