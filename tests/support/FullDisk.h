/*
 * Registers a copy of SQLite's default VFS as the new default, so a store opened without naming a
 * VFS goes through it. Each opened file carries its own record plus the real file behind it, and
 * the method table forwards to that real file. Only the write method does more: it spends a budget
 * shared by the files opened through the same instance, so database and journal draw on one count.
 * Open connections point into the instance and must be closed before it is destroyed.
 */
#pragma once
// A disk that fills up on demand: while a FullDisk lives, SQLite's default file system is
// wrapped so that every write after the first `freeWrites` ones fails as a full disk would
// (SQLITE_FULL). Reads, syncs and locks pass through untouched. Open the store while it lives.
#include <sqlite3.h>

#include <cstring>

namespace testsupport {

class FullDisk {
 public:
  // The default of 1 << 30 writes is in practice no limit, so a test can open and fill a store
  // normally and then call fill().
  explicit FullDisk(int freeWrites = 1 << 30) {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes per file, so the size must cover the wrapper's record and
    // the real file placed right after it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    vfs_.pAppData = this;
    left_ = freeWrites;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Makes the real VFS the default again, so stores opened later are not counted.
  ~FullDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite keeps the addresses of vfs_ and methods_, and pAppData points back here, so the object
  // must stay where it was built.
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  int failedWrites() const { return failed_; }
  void fill() { left_ = 0; }             // every write from now on fails
  void free() { left_ = 1 << 30; }

 private:
  struct File {
    sqlite3_file base;
    FullDisk* disk;
    // The real file begins one File past this one, in the extra space that szOsFile asked for.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  int left_ = 0;
  int failed_ = 0;

  static File* as(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    File* file = as(f);
    file->disk = disk;
    // With pMethods null, SQLite does not call xClose on a file whose open failed.
    std::memset(&file->base, 0, sizeof file->base);
    int rc = disk->real_->xOpen(disk->real_, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK || !file->real()->pMethods) return rc;
    // The lambdas capture nothing because the table holds plain C function pointers; they find
    // their state through the File record.
    disk->methods_ = *file->real()->pMethods;
    disk->methods_.xClose = [](sqlite3_file* f) { return as(f)->real()->pMethods->xClose(as(f)->real()); };
    disk->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return as(f)->real()->pMethods->xRead(as(f)->real(), b, n, o);
    };
    disk->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      FullDisk* d = as(f)->disk;
      // With freeWrites 2, left_ goes 2, 1, 0 and the third write is refused before any byte
      // reaches the real file, leaving failed_ at 1.
      if (d->left_ <= 0) {
        ++d->failed_;
        return SQLITE_FULL;
      }
      --d->left_;
      return as(f)->real()->pMethods->xWrite(as(f)->real(), b, n, o);
    };
    disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
      return as(f)->real()->pMethods->xTruncate(as(f)->real(), s);
    };
    disk->methods_.xSync = [](sqlite3_file* f, int fl) { return as(f)->real()->pMethods->xSync(as(f)->real(), fl); };
    disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
      return as(f)->real()->pMethods->xFileSize(as(f)->real(), s);
    };
    disk->methods_.xLock = [](sqlite3_file* f, int l) { return as(f)->real()->pMethods->xLock(as(f)->real(), l); };
    disk->methods_.xUnlock = [](sqlite3_file* f, int l) { return as(f)->real()->pMethods->xUnlock(as(f)->real(), l); };
    disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return as(f)->real()->pMethods->xCheckReservedLock(as(f)->real(), r);
    };
    disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return as(f)->real()->pMethods->xFileControl(as(f)->real(), op, a);
    };
    disk->methods_.xSectorSize = [](sqlite3_file* f) { return as(f)->real()->pMethods->xSectorSize(as(f)->real()); };
    disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return as(f)->real()->pMethods->xDeviceCharacteristics(as(f)->real());
    };
    disk->methods_.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
      return as(f)->real()->pMethods->xShmMap(as(f)->real(), pg, sz, ext, p);
    };
    disk->methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return as(f)->real()->pMethods->xShmLock(as(f)->real(), o, n, fl);
    };
    disk->methods_.xShmBarrier = [](sqlite3_file* f) { as(f)->real()->pMethods->xShmBarrier(as(f)->real()); };
    disk->methods_.xShmUnmap = [](sqlite3_file* f, int d) {
      return as(f)->real()->pMethods->xShmUnmap(as(f)->real(), d);
    };
    // Memory-mapped pages would bypass the writes counted here.
    disk->methods_.iVersion = 2;
    // SQLite looks for these two only from version 3 on; version 2 still offers the shared-memory
    // methods that WAL needs.
    disk->methods_.xFetch = nullptr;
    disk->methods_.xUnfetch = nullptr;
    file->base.pMethods = &disk->methods_;
    return SQLITE_OK;
  }
};

}  // namespace testsupport
