#include "extras/step_counting_vfs.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/file_steps.h"

namespace kelvo {

namespace {

constexpr const char* kName = "kelvo-steps";

sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;

// Our file is the base file with its methods, preceded by ours.
struct StepFile {
  sqlite3_file file;  // methods = &methods
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<StepFile*>(f)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  return Real(f)->pMethods->xRead(Real(f), p, n, at);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  FileStep();
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  FileStep();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  FileStep();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The shared-memory methods serve only a write-ahead log, which the
// store does not use; they pass through all the same.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* own = reinterpret_cast<StepFile*>(f);
  own->real = reinterpret_cast<sqlite3_file*>(own + 1);
  own->file.pMethods = nullptr;
  if ((flags & SQLITE_OPEN_CREATE) != 0) FileStep();
  const int rc = base->xOpen(base, name, own->real, flags, outFlags);
  if (own->real->pMethods == nullptr) return rc;
  own->file.pMethods = &methods;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  FileStep();
  return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return base->xFullPathname(base, name, n, out);
}

void Register() {
  base = sqlite3_vfs_find(nullptr);
  vfs = *base;
  vfs.zName = kName;
  vfs.szOsFile = static_cast<int>(sizeof(StepFile)) + base->szOsFile;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.pAppData = nullptr;
  methods = sqlite3_io_methods{3,
                               Close,
                               Read,
                               Write,
                               Truncate,
                               Sync,
                               FileSize,
                               Lock,
                               Unlock,
                               CheckReservedLock,
                               FileControl,
                               SectorSize,
                               DeviceCharacteristics,
                               ShmMap,
                               ShmLock,
                               ShmBarrier,
                               ShmUnmap,
                               Fetch,
                               Unfetch};
  sqlite3_vfs_register(&vfs, 0);
}

}  // namespace

const char* StepCountingVfs() {
  static std::once_flag once;
  std::call_once(once, Register);
  return kName;
}

}  // namespace kelvo
