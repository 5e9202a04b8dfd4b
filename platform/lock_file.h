// An advisory lock that guards a set of files through a small file of its
// own beside them. The lock file is never renamed, so the files it guards
// may be replaced by renames (a pack replaces the logbook that way) while
// the lock is held. It is created when the lock is taken and removed when
// the lock is released; a holder whose lock landed on a file that another
// holder removed meanwhile sees that the path no longer names that file and
// takes the lock again on the new one, so two holders never hold it at
// once. Every program of this kind honours it; nothing else is stopped.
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

  // Takes the lock on the lock file at `path` (resolved without regard to
  // case), creating the file when it is missing; never waits. The file is
  // removed again when the lock is released.
  Outcome TryTake(const std::string& path);
  // Takes the lock on an existing file that is not the lock's own (for a
  // folder where no lock file can be made); the file stays when the lock is
  // released.
  Outcome TryTakeOn(const std::string& path);
  void Release();

  bool Held() const { return fd_ >= 0; }
  // The path of the held lock, empty when none is held.
  const std::string& Path() const { return path_; }

  // True when a holder has the lock on the file at `path` now. Creates
  // nothing; for the moment it looks, a holder trying to take the lock is
  // refused as if it were held.
  static bool HeldByAnyone(const std::string& path);

 private:
  Outcome Take(const std::string& path, bool create);

  int fd_ = -1;
  std::string path_;
  bool ownFile_ = false;
};

}  // namespace kelvo
