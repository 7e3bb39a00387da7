/*
 * Layers a SQLite VFS over the default one: Open puts a small wrapper in front of the system's own
 * file and hands SQLite the method table kMethods. Calls on the file land here first and are
 * passed on to the real one, but reads, writes, truncates and syncs ask Fails beforehand, so a
 * failing one never reaches the disk. The counter and the fault point are shared by all files
 * opened this way. Register has to run before a connection asks for this VFS by name.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace rw::test {

namespace {

std::atomic<long> gCount{0};
std::atomic<long> gFailAt{0};
std::atomic<bool> gOnce{false};
sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;

// SQLite only knows the sqlite3_file at the start, so base must stay the first member for the
// casts to File to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, right after this struct
};

// True when this operation is to fail.
bool Fails() {
    // Counts even when nothing is armed, so a clean run can measure how many operations there are
    // to fail. The first one is number 1: with failAt 3, two succeed and the third fails, and so
    // do the later ones unless gOnce is set.
    const long n = ++gCount;
    const long at = gFailAt.load();
    return at > 0 && (gOnce ? n == at : n >= at);
}

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (Fails()) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (Fails()) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Fails()) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (Fails()) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 ends with the shared-memory methods that WAL needs. The two null entries are the
// memory-mapped fetches of version 3; without them SQLite reads through Read, where it is counted.
const sqlite3_io_methods kMethods = {2,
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
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
    // A file the system could not open has no methods, and SQLite must not close it.
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

void FaultVfs::Register() {
    if (gBase) return;
    gBase = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's delete, access and other file-system calls, which therefore run
    // uncounted.
    gVfs = *gBase;
    gVfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so the wrapper and the system's file behind it
    // must both fit.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
    gVfs.zName = kName;
    gVfs.pNext = nullptr;
    gVfs.xOpen = Open;
    // The 0 keeps the system's VFS as the default.
    sqlite3_vfs_register(&gVfs, 0);
}

void FaultVfs::Arm(long failAt, bool once) {
    gCount = 0;
    gOnce = once;
    gFailAt = failAt;
}

long FaultVfs::Operations() {
    return gCount.load();
}

}  // namespace rw::test
