#pragma once
// Every sync SQLite asks of the disk, with its file, its thread and its time,
// seen through a VFS laid over the default one. While a SyncWatch lives it is
// the default VFS, so it sees the connections opened after it was made (and
// keeps seeing them after it is gone, without recording).
//
// The files stay the default VFS's own: only their sync is wrapped.
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class SyncWatch {
public:
    using Clock = std::chrono::steady_clock;
    enum class File { Database, Log, Other };  // Log: the write-ahead log or a rollback journal

    struct Sync {
        File file;
        bool onWatchingThread;  // the thread that made the watch
        Clock::time_point start, end;
        double ms() const { return std::chrono::duration<double, std::milli>(end - start).count(); }
    };

    SyncWatch() : watchingThread(std::this_thread::get_id()) {
        sqlite3_vfs_register(&layer().vfs, 1);
        const std::lock_guard lock(state().mutex);
        state().active = this;
    }
    ~SyncWatch() {
        sqlite3_vfs_unregister(&layer().vfs);
        const std::lock_guard lock(state().mutex);
        state().active = nullptr;
    }
    SyncWatch(const SyncWatch&) = delete;
    SyncWatch& operator=(const SyncWatch&) = delete;

    std::vector<Sync> syncs() const {
        const std::lock_guard lock(state().mutex);
        return recorded;
    }
    void clear() {
        const std::lock_guard lock(state().mutex);
        recorded.clear();
    }
    int count(File file, bool onWatchingThread) const {
        int n = 0;
        for (const Sync& sync : syncs()) n += sync.file == file && sync.onWatchingThread == onWatchingThread;
        return n;
    }

private:
    struct State {
        std::mutex mutex;
        SyncWatch* active = nullptr;
    };
    // The default VFS as it was, this layer over it, and for each method table
    // the default hands out (they differ by kind of file) a copy per kind of
    // file with the sync wrapped.
    struct Wrapped {
        const sqlite3_io_methods* base = nullptr;
        sqlite3_io_methods byKind[3] = {};
    };
    struct Layer {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *base;
        Wrapped wrapped[8];
        Layer() {
            vfs.zName = "syncwatch";
            vfs.pNext = nullptr;
            vfs.xOpen = &SyncWatch::open;
        }
    };
    static State& state() {
        static State s;
        return s;
    }
    static Layer& layer() {
        static Layer l;
        return l;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        Layer& l = layer();
        const int result = l.base->xOpen(l.base, name, file, flags, outFlags);
        if (result != SQLITE_OK || !file->pMethods) return result;
        const int kind = flags & SQLITE_OPEN_MAIN_DB ? 0 : flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL) ? 1 : 2;
        const std::lock_guard lock(state().mutex);
        for (Wrapped& w : l.wrapped) {
            if (!w.base) {
                w.base = file->pMethods;
                for (auto& methods : w.byKind) methods = *w.base;
                w.byKind[0].xSync = &SyncWatch::sync<File::Database>;
                w.byKind[1].xSync = &SyncWatch::sync<File::Log>;
                w.byKind[2].xSync = &SyncWatch::sync<File::Other>;
            }
            if (w.base == file->pMethods) {
                file->pMethods = &w.byKind[kind];
                break;
            }
        }
        return result;
    }

    static const sqlite3_io_methods* baseOf(const sqlite3_io_methods* methods) {
        const std::lock_guard lock(state().mutex);
        for (const Wrapped& w : layer().wrapped)
            for (const auto& byKind : w.byKind)
                if (&byKind == methods) return w.base;
        return nullptr;
    }

    template <File kind>
    static int sync(sqlite3_file* file, int flags) {
        const Clock::time_point start = Clock::now();
        const int result = baseOf(file->pMethods)->xSync(file, flags);
        const Clock::time_point end = Clock::now();
        const std::lock_guard lock(state().mutex);
        if (SyncWatch* watch = state().active)
            watch->recorded.push_back({kind, std::this_thread::get_id() == watch->watchingThread, start, end});
        return result;
    }

    const std::thread::id watchingThread;
    std::vector<Sync> recorded;
};
