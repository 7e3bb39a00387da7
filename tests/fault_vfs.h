// A SQLite file system that fails on purpose, for I/O fault tests: over the system's own, it
// counts every read, write, sync and truncate of the files it opened, and from the `failAt`-th
// one on (counting from Arm) answers with an I/O error, or "disk full" for writes.
#pragma once

namespace rw::test {

struct FaultVfs {
    static constexpr const char* kName = "rw-faulty";
    static void Register();
    // failAt 0: nothing fails. `once`: only that operation fails, the later ones work again.
    static void Arm(long failAt, bool once = false);
    static long Operations();  // counted since Arm
};

}  // namespace rw::test
