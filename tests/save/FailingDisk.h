#pragma once
// A disk that fills up on demand: a VFS laid over the default one whose
// writes fail with "database or disk is full" while it is full, as a full
// file system makes them fail (a write that would grow a file; SQLite's own
// files, the database, its log and journals alike), and whose log index
// cannot grow then either (SQLite reports that as an I/O error). It also
// counts the time SQLite sleeps waiting for a lock, and can kill the process
// as a given write begins. While a FailingDisk lives it is the default VFS,
// so it is the disk of every connection opened after it was made.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

class FailingDisk {
public:
    FailingDisk() { sqlite3_vfs_register(&layer().vfs, 1); }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&layer().vfs);
        full() = false;
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void fill() { full() = true; }
    void makeRoom() { full() = false; }
    // Microseconds SQLite has slept waiting for locks so far.
    static long slept() { return sleptMicroseconds(); }
    // Kills the process with SIGKILL as its n-th write from now begins.
    void killAtWrite(int n) { writesBeforeKill() = n; }

private:
    struct Wrapped {
        const sqlite3_io_methods* base = nullptr;
        sqlite3_io_methods methods = {};
    };
    struct Layer {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *base;
        std::mutex mutex;
        std::vector<Wrapped> wrapped = std::vector<Wrapped>(8);
        Layer() {
            vfs.zName = "failingdisk";
            vfs.pNext = nullptr;
            vfs.xOpen = &FailingDisk::open;
            vfs.xSleep = &FailingDisk::sleep;
        }
    };
    static Layer& layer() {
        static Layer l;
        return l;
    }
    static std::atomic<bool>& full() {
        static std::atomic<bool> f{false};
        return f;
    }
    static std::atomic<long>& sleptMicroseconds() {
        static std::atomic<long> s{0};
        return s;
    }
    static std::atomic<int>& writesBeforeKill() {
        static std::atomic<int> n{0};
        return n;
    }

    static int sleep(sqlite3_vfs*, int microseconds) {
        sleptMicroseconds() += microseconds;
        return layer().base->xSleep(layer().base, microseconds);
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        Layer& l = layer();
        const int result = l.base->xOpen(l.base, name, file, flags, outFlags);
        if (result != SQLITE_OK || !file->pMethods) return result;
        const std::lock_guard lock(l.mutex);
        for (Wrapped& w : l.wrapped) {
            if (!w.base) {
                w.base = file->pMethods;
                w.methods = *w.base;
                w.methods.xWrite = &FailingDisk::write;
                if (w.base->iVersion >= 2 && w.base->xShmMap) w.methods.xShmMap = &FailingDisk::shmMap;
            }
            if (w.base == file->pMethods) {
                file->pMethods = &w.methods;
                break;
            }
        }
        return result;
    }

    static const sqlite3_io_methods* baseOf(const sqlite3_io_methods* methods) {
        Layer& l = layer();
        const std::lock_guard lock(l.mutex);
        for (const Wrapped& w : l.wrapped)
            if (&w.methods == methods) return w.base;
        return nullptr;
    }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (writesBeforeKill() > 0 && --writesBeforeKill() == 0) kill(getpid(), SIGKILL);
        if (full()) return SQLITE_FULL;
        return baseOf(file->pMethods)->xWrite(file, data, amount, offset);
    }

    static int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
        if (full() && extend) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
        return baseOf(file->pMethods)->xShmMap(file, region, size, extend, memory);
    }
};
