#include "DBHandler.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/Format.h"
#include "engine/Services.h"

DBHandler* DBHandler::sharedHandler = nullptr;

namespace {

constexpr int kBusyTimeoutMs = static_cast<int>(DBHandler::kBusyTimeout.count());

// SQLite reads a file name given as a URI literally except for these.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += engine::stringf("%%%02X", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

int clampToInt(sqlite3_int64 value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

using SteadyClock = std::chrono::steady_clock;

// A busy statement is run again until it gets another result, but only for
// as long as the busy timeout: SQLite itself waits inside each attempt, and
// a lock that outlasts it is another program's, held for who knows how long.
bool retryBusy(int result, SteadyClock::time_point deadline) {
    return result == SQLITE_BUSY && SteadyClock::now() < deadline;
}

int runWhileBusy(sqlite3* db, const char* sql) {
    const auto deadline = SteadyClock::now() + DBHandler::kBusyTimeout;
    int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    while (retryBusy(result, deadline)) result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return result;
}

// The ways a file fails a write that say nothing about the statement: the
// change is sound and can be kept until the file takes it.
bool isFileFailure(int result) {
    switch (result & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

// The failures of a file that end when the disk has room again or another
// program lets go of its lock: worth keeping the progress for.
bool isPassingFailure(int result) {
    switch (result & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

// Why the file at `path` can never hold the save (it is a device, say, or a
// loop of symbolic links); empty when it can or does not exist yet.
std::string whyNeverASave(const std::string& path) {
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? "" : "it is not a regular file";
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return std::generic_category().message(errno);
}

// A folder the game cannot write holds a save it can read but never change.
std::string whyFolderCannotBeWritten(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(folder.c_str(), W_OK) == 0) return {};
    return "its folder cannot be written: " + std::generic_category().message(errno);
}

// The whole of one database put into another, as one transaction of the
// destination.
bool copyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    const bool copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    return sqlite3_backup_finish(backup) == SQLITE_OK && copied;
}

// SQLite's text for a result, with the system's reason when there is one.
std::string reasonFor(sqlite3* db, int result) {
    std::string reason = sqlite3_errstr(result);
    if (const int error = db ? sqlite3_system_errno(db) : 0; error != 0)
        reason += std::string(": ") + std::generic_category().message(error);
    return reason;
}

// The statement of a printf-style format whose only conversions are %d, with
// a parameter in place of each; empty when the format has any other.
std::string parameterised(const char* format, std::size_t values) {
    std::string text;
    std::size_t parameters = 0;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') {
            text += *c;
        } else if (c[1] == '%') {
            text += '%';
            ++c;
        } else if (c[1] == 'd') {
            text += '?';
            ++parameters;
            ++c;
        } else {
            return {};
        }
    }
    return parameters == values ? text : std::string();
}

// The game's columns, at their positions, of the tables it reads by position.
struct TableColumns {
    const char* table;
    std::vector<const char*> columns;
};
const TableColumns kGameTables[] = {
    {"gameInfo", {"ID", "level", "currentLevel", "money", "awpNo", "machineGunNo", "pistolNo"}},
    {"weaponInfo", {"ID", "weaponNo", "hasBuy", "bulletNum"}},
};

// Whether an existing table starts with the game's columns (later ones do no
// harm); a table that is not there yet is the launch's to create.
bool hasTheGamesColumns(sqlite3* db, const TableColumns& expected) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_text(statement, 1, expected.table, -1, SQLITE_STATIC);
    std::size_t position = 0;
    bool matches = true;
    while (sqlite3_step(statement) == SQLITE_ROW && position < expected.columns.size()) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        matches = matches && name && sqlite3_stricmp(name, expected.columns[position]) == 0;
        ++position;
    }
    sqlite3_finalize(statement);
    return position == 0 || (matches && position == expected.columns.size());
}

// One statement with a one-row text answer, e.g. a pragma.
std::string firstText(sqlite3* db, const char* sql) {
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const auto deadline = SteadyClock::now() + DBHandler::kBusyTimeout;
        int result = sqlite3_step(statement);
        while (retryBusy(result, deadline)) {
            sqlite3_reset(statement);
            result = sqlite3_step(statement);
        }
        if (result == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            if (value) text = reinterpret_cast<const char*>(value);
        }
    }
    sqlite3_finalize(statement);
    return text;
}

// Folds the log into the database with a passive checkpoint and, when the
// whole log is in, starts it over with a commit that rewrites the database's
// user version unchanged (see the syncer below). True when the whole log is in.
// The commit is a nicety: on the main thread it does not wait for another
// program's lock, which the game's first write then meets (and says so) once.
enum class Waiting { ForTheLock, Never };
bool foldLogAndStartOver(sqlite3* db, Waiting waiting) {
    int frames = -1;
    int copied = -1;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK ||
        frames != copied)
        return false;
    const std::string version = firstText(db, "pragma user_version");
    if (version.empty()) return true;
    const std::string startOver = "pragma user_version=" + version;
    if (waiting == Waiting::ForTheLock) {
        runWhileBusy(db, startOver.c_str());
    } else {
        sqlite3_busy_timeout(db, 0);
        sqlite3_exec(db, startOver.c_str(), nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Whole log frames
//
// A commit appends one frame to the write-ahead log for each page it changed:
// a 24-byte header and the page, which SQLite hands to the file layer as two
// writes. Machine-gun fire commits ten times a second, so the handler's
// connections go through this thin layer over the default file layer, which
// keeps a frame's header back until its page follows and writes the two as
// one. Nothing can be lost by it: the commit returns only after its last
// frame is written, and a header held back is written before anything else
// touches the log (a read, a sync, a lock). Every other file, and the log's
// other writes, pass straight through.
class DBHandler::WholeFrames {
public:
    WholeFrames();
    ~WholeFrames() { sqlite3_vfs_unregister(&vfs); }
    WholeFrames(const WholeFrames&) = delete;
    WholeFrames& operator=(const WholeFrames&) = delete;
    const char* name() const { return vfsName.c_str(); }

private:
    static constexpr int kHeaderSize = 24;
    struct LogFile {
        sqlite3_file file;
        // The layer below's file, which sits right behind this one.
        sqlite3_file* below;
        sqlite3_int64 heldAt;
        bool holding;
        unsigned char header[kHeaderSize];
        // The header and its page side by side, grown to the page size once.
        unsigned char* joined;
        int joinedSize;
    };
    static constexpr std::size_t kBelowOffset =
        (sizeof(LogFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

    // The default layer at the time of the call (a test's failing disk, say).
    static sqlite3_vfs* layerBelow() { return sqlite3_vfs_find(nullptr); }
    static LogFile* logOf(sqlite3_file* file) { return reinterpret_cast<LogFile*>(file); }
    static int writeHeldHeader(LogFile* log);
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int close(sqlite3_file* file);
    // Any other call on the log, once the header held back is written.
    template <auto Method, typename... Args>
    static int passOn(sqlite3_file* file, Args... args) {
        LogFile* log = logOf(file);
        if (const int held = writeHeldHeader(log); held != SQLITE_OK) return held;
        return (log->below->pMethods->*Method)(log->below, args...);
    }
    static const sqlite3_io_methods kLogMethods;

    std::string vfsName;
    sqlite3_vfs vfs = {};
};

const sqlite3_io_methods DBHandler::WholeFrames::kLogMethods = {
    1,
    &WholeFrames::close,
    &passOn<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    &WholeFrames::write,
    &passOn<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    &passOn<&sqlite3_io_methods::xSync, int>,
    &passOn<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    &passOn<&sqlite3_io_methods::xLock, int>,
    &passOn<&sqlite3_io_methods::xUnlock, int>,
    &passOn<&sqlite3_io_methods::xCheckReservedLock, int*>,
    &passOn<&sqlite3_io_methods::xFileControl, int, void*>,
    &passOn<&sqlite3_io_methods::xSectorSize>,
    &passOn<&sqlite3_io_methods::xDeviceCharacteristics>,
    // A log has neither shared memory nor a memory map of its own.
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

DBHandler::WholeFrames::WholeFrames() : vfsName(engine::stringf("dunmarrow-%p", static_cast<void*>(this))) {
    const sqlite3_vfs* below = layerBelow();
    vfs = *below;
    vfs.zName = vfsName.c_str();
    vfs.pNext = nullptr;
    vfs.szOsFile = static_cast<int>(kBelowOffset) + below->szOsFile;
    vfs.xOpen = &WholeFrames::open;
    // Every other call (access, delete, names, time) is the layer below's own.
    sqlite3_vfs_register(&vfs, 0);
}

int DBHandler::WholeFrames::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                                 int* outFlags) {
    sqlite3_vfs* below = layerBelow();
    if (!(flags & SQLITE_OPEN_WAL)) return below->xOpen(below, name, file, flags, outFlags);
    // A default layer made since with larger files than there is room for.
    if (static_cast<int>(kBelowOffset) + below->szOsFile > vfs->szOsFile) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    LogFile* log = logOf(file);
    log->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + kBelowOffset);
    log->below->pMethods = nullptr;
    log->heldAt = 0;
    log->holding = false;
    log->joined = nullptr;
    log->joinedSize = 0;
    const int result = below->xOpen(below, name, log->below, flags, outFlags);
    file->pMethods = log->below->pMethods ? &kLogMethods : nullptr;
    return result;
}

int DBHandler::WholeFrames::writeHeldHeader(LogFile* log) {
    if (!log->holding) return SQLITE_OK;
    log->holding = false;
    return log->below->pMethods->xWrite(log->below, log->header, kHeaderSize, log->heldAt);
}

int DBHandler::WholeFrames::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    LogFile* log = logOf(file);
    const int size = kHeaderSize + amount;
    const bool itsPage = log->holding && offset == log->heldAt + kHeaderSize;
    if (itsPage && size > log->joinedSize) {
        if (auto* grown = static_cast<unsigned char*>(sqlite3_realloc(log->joined, size))) {
            log->joined = grown;
            log->joinedSize = size;
        }
    }
    if (itsPage && size <= log->joinedSize) {
        std::memcpy(log->joined, log->header, kHeaderSize);
        std::memcpy(log->joined + kHeaderSize, data, static_cast<std::size_t>(amount));
        log->holding = false;
        return log->below->pMethods->xWrite(log->below, log->joined, size, log->heldAt);
    }
    if (const int held = writeHeldHeader(log); held != SQLITE_OK) return held;
    if (amount == kHeaderSize) {
        std::memcpy(log->header, data, kHeaderSize);
        log->heldAt = offset;
        log->holding = true;
        return SQLITE_OK;
    }
    return log->below->pMethods->xWrite(log->below, data, amount, offset);
}

int DBHandler::WholeFrames::close(sqlite3_file* file) {
    LogFile* log = logOf(file);
    const int held = writeHeldHeader(log);
    sqlite3_free(log->joined);
    log->joined = nullptr;
    const int closed = log->below->pMethods->xClose(log->below);
    return held != SQLITE_OK ? held : closed;
}

// ---------------------------------------------------------------------------
// The syncer
//
// A commit in write-ahead-log mode appends to the log; with normal syncing
// the log is synced only when it is folded into the database (a checkpoint).
// The syncer's own connection does both off the main thread:
//   - shortly after a commit it syncs the log: every commit in it is then
//     durable, as if it had been synced on the spot;
//   - once the log is long, it folds the log in with a passive checkpoint,
//     which takes neither the write lock nor a lock the handler's readers
//     wait for, and syncs the log before copying and the database after.
// A log that is empty or wholly folded in starts over at the next commit, and
// SQLite syncs the fresh log's header on the committing thread. So folding is
// kept rare (folding after every commit would bring a sync per commit back to
// the main thread), and after each fold the syncer starts the log over itself
// with a commit that rewrites the database's user version unchanged. It also
// does so first thing for a save opened with an earlier session's log (a new
// log costs two waits for the disk, its header and its folder), while the
// game goes on opening; the handler's first write waits for that if it comes
// sooner.
//
// It touches nothing but its connection, so it may outlive the engine and be
// stopped at any point of the process's end.
class DBHandler::Syncer {
public:
    // Null when the file cannot be opened a second time or no thread starts.
    static std::unique_ptr<Syncer> start(const char* path, const char* vfs, bool startOver);
    // The handler's commit hook (in place of SQLite's automatic checkpoint).
    static int onCommit(void* syncer, sqlite3*, const char*, int logFrames);

    Syncer(sqlite3* connection, bool startOver);
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;
    // Syncs what is still pending, then ends the thread.
    ~Syncer();
    // Syncs every commit so far at once; false when that did not end within
    // `limit` (the sync still goes on).
    bool syncNow(std::chrono::milliseconds limit);
    // Returns once the log the syncer starts over at its start is ready.
    void awaitStartOver();

private:
    using Clock = std::chrono::steady_clock;
    // A sync or fold that fails is tried again, less and less often.
    static constexpr std::chrono::milliseconds kLongestRetryDelay{2000};

    void committed(int logFrames);
    void run();
    bool requestLocked(Clock::duration delay);
    bool makeDurable(int logFrames);
    bool foldLog();
    bool syncLog();

    sqlite3* const db;
    std::mutex mutex;
    std::condition_variable woken;
    std::condition_variable synced;
    bool pending = false;
    bool stopping = false;
    // Rounds of work asked for and done, for syncNow.
    unsigned long rounds = 0;
    unsigned long roundsDone = 0;
    int logFrames = 0;
    Clock::time_point due;
    Clock::duration retryDelay = kSyncDelay;
    std::atomic<bool> startingOver;
    std::condition_variable startedOver;
    std::thread thread;
};

std::unique_ptr<DBHandler::Syncer> DBHandler::Syncer::start(const char* path, const char* vfs, bool startOver) {
    sqlite3* connection = nullptr;
    if (!path || !*path || sqlite3_open_v2(path, &connection, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
        sqlite3_close(connection);
        return nullptr;
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    sqlite3_wal_autocheckpoint(connection, 0);
    // A checkpoint syncs unless synchronous is off; normal keeps the commit
    // that starts the log over from holding the write lock through a second
    // sync. The first read opens the log on this connection.
    if (runWhileBusy(connection, "pragma synchronous=NORMAL") != SQLITE_OK ||
        runWhileBusy(connection, "select count(*) from sqlite_master") != SQLITE_OK) {
        sqlite3_close(connection);
        return nullptr;
    }
    try {
        return std::make_unique<Syncer>(connection, startOver);
    } catch (const std::system_error&) {
        sqlite3_close(connection);
        return nullptr;
    }
}

int DBHandler::Syncer::onCommit(void* syncer, sqlite3*, const char*, int logFrames) {
    static_cast<Syncer*>(syncer)->committed(logFrames);
    return SQLITE_OK;
}

DBHandler::Syncer::Syncer(sqlite3* connection, bool startOver)
    : db(connection), startingOver(startOver), thread([this] { run(); }) {}

void DBHandler::Syncer::awaitStartOver() {
    if (!startingOver.load(std::memory_order_acquire)) return;
    std::unique_lock lock(mutex);
    startedOver.wait(lock, [this] { return !startingOver.load(std::memory_order_acquire); });
}

DBHandler::Syncer::~Syncer() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    woken.notify_one();
    thread.join();
    sqlite3_close(db);
}

void DBHandler::Syncer::committed(int frames) {
    bool requested = false;
    {
        const std::lock_guard lock(mutex);
        logFrames = frames;
        requested = requestLocked(kSyncDelay);
    }
    if (requested) woken.notify_one();
}

// The first commit after a sync sets the time of the next one; the commits
// that follow before it ride along, so a burst costs one sync per delay.
bool DBHandler::Syncer::requestLocked(Clock::duration delay) {
    if (pending) return false;
    pending = true;
    due = Clock::now() + delay;
    ++rounds;
    return true;
}

bool DBHandler::Syncer::syncNow(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // A round already asked for is brought forward; one under way may have
    // begun before the latest commit, so the next round is the one to wait for.
    if (!requestLocked(Clock::duration::zero())) due = Clock::now();
    const unsigned long awaited = rounds;
    woken.notify_one();
    return synced.wait_for(lock, limit, [&] { return roundsDone >= awaited || stopping; }) && !stopping;
}

void DBHandler::Syncer::run() {
    if (startingOver.load(std::memory_order_acquire)) {
        // Never waiting for a lock: another program's is for the game's first write to meet.
        foldLogAndStartOver(db, Waiting::Never);
        {
            const std::lock_guard done(mutex);
            startingOver.store(false, std::memory_order_release);
        }
        startedOver.notify_all();
    }
    std::unique_lock lock(mutex);
    for (;;) {
        woken.wait(lock, [this] { return pending || stopping; });
        // `due` may be brought forward meanwhile (syncNow).
        while (!stopping && Clock::now() < due) woken.wait_until(lock, due);
        if (stopping) break;
        pending = false;
        const int frames = logFrames;
        // Every commit of the rounds asked for so far is in this one.
        const unsigned long round = rounds;
        lock.unlock();
        const bool done = makeDurable(frames);
        lock.lock();
        if (done) {
            retryDelay = kSyncDelay;
            roundsDone = round;
            synced.notify_all();
        } else {
            requestLocked(retryDelay);
            retryDelay = std::min<Clock::duration>(retryDelay * 2, kLongestRetryDelay);
        }
    }
    const bool last = pending;
    lock.unlock();
    if (last) syncLog();
}

bool DBHandler::Syncer::makeDurable(int frames) {
    if (frames >= kLogFramesBeforeFolding) return foldLog();
    return syncLog();
}

// True when the whole log is in the database. A program reading an old state
// of the file stops the copy short, and a checkpoint that copies nothing
// syncs nothing: the log is then synced on its own, so every commit in it is
// durable all the same, and the fold is tried again later.
bool DBHandler::Syncer::foldLog() {
    if (foldLogAndStartOver(db, Waiting::ForTheLock)) return true;
    syncLog();
    return false;
}

bool DBHandler::Syncer::syncLog() {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return false;
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

// ---------------------------------------------------------------------------

DBHandler* DBHandler::sharedDBHandler() {
    // Lives until the process ends, like the one the launch makes.
    if (!sharedHandler) engine::allocate<DBHandler>();
    return sharedHandler;
}

DBHandler::DBHandler() : wholeFrames(std::make_unique<WholeFrames>()) {
    sharedHandler = this;
    db = nullptr;
    open();
}

DBHandler::~DBHandler() {
    close();
    releaseTheFolder();
    if (sharedHandler == this) sharedHandler = nullptr;
}

int DBHandler::open() {
    const std::string path = engine::FileUtils::instance().getWritablePath() + "User.db";
    std::string why = whyNeverASave(path);
    const int result = why.empty() ? openFile(path, why) : SQLITE_CANTOPEN;
    lastResult = result;
    if (result != SQLITE_OK && !fileDb) {
        engine::log("User.db cannot be used for saving (%s): progress is kept in memory for this session only",
                    why.c_str());
        openInMemoryCopyOf(path);
        return result;
    }
    claimTheFolder(path);
    return result;
}

// Two games on one save lose nothing (each change is read and written in one
// transaction), but a player running a second one by mistake should know.
// An advisory lock on the folder, which SQLite's own locks never meet.
void DBHandler::claimTheFolder(const std::string& path) {
    releaseTheFolder();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    folderLock = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock >= 0 && flock(folderLock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        engine::log("User.db: another game is running on the same data folder; both save into the same file");
}

void DBHandler::releaseTheFolder() {
    if (folderLock >= 0) ::close(folderLock);
    folderLock = -1;
}

int DBHandler::openFile(const std::string& path, std::string& why) {
    close();
    int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, wholeFrames->name());
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Reading the schema is what tells a database from any other file.
        result = runWhileBusy(db, "select count(*) from sqlite_master");
    }
    // Checked before anything is written: such a file is somebody's, kept as it is.
    if (const std::string table = result == SQLITE_OK ? tableWithoutTheGamesColumns() : std::string(); !table.empty()) {
        why = "its " + table + " table does not have the game's columns";
        close();
        return SQLITE_ERROR;
    }
    if (result == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) result = SQLITE_READONLY;
    if (result == SQLITE_OK) chooseSmallPages();
    if (result == SQLITE_OK && !useWriteAheadLog()) result = writeCheck();
    if (result == SQLITE_OK) result = runWhileBusy(db, "pragma synchronous=FULL");
    if (result != SQLITE_OK) why = whyFolderCannotBeWritten(path);
    // A disk without room (which the log's files meet as an I/O error) or
    // another program's lock: the save is as good as any, so it is written
    // once the failure passes, like one that comes later.
    if (why.empty() && isPassingFailure(result)) {
        // Waited for already (the pragma reads the schema).
        sqlite3_busy_timeout(db, 0);
        sqlite3_exec(db, "pragma synchronous=FULL", nullptr, nullptr, nullptr);
        savingToFile = true;
        goOnInMemory(result);
        if (fileDb) return result;
    }
    if (result != SQLITE_OK) {
        if (why.empty()) why = reasonFor(db, result);
        close();
        return result;
    }
    savingToFile = true;
    startSyncer();
    return SQLITE_OK;
}

std::string DBHandler::tableWithoutTheGamesColumns() {
    if (!db) return {};
    for (const TableColumns& expected : kGameTables)
        if (!hasTheGamesColumns(db, expected)) return expected.table;
    return {};
}

// Only a write-ahead log can be made durable after its commits; a file that
// keeps its rollback journal syncs each commit as it goes.
bool DBHandler::startSyncer() {
    if (syncer || !savingToFile || firstText(db, "pragma journal_mode") != "wal") return false;
    // What an earlier session left is folded in and the log started over
    // while the game opens (by the syncer, see above): the syncer never
    // writes unless the log grows long. A new file gets its log from the
    // launch's first write, here, at its own page size.
    const bool newFile = firstText(db, "pragma page_count") == "0";
    syncer = Syncer::start(sqlite3_db_filename(db, "main"), wholeFrames->name(), !newFile);
    if (syncer && runWhileBusy(db, "pragma synchronous=NORMAL") != SQLITE_OK) syncer.reset();
    if (!syncer) {
        foldLogAndStartOver(db, Waiting::Never);
        return false;
    }
    if (newFile) foldLogAndStartOver(db, Waiting::Never);
    sqlite3_wal_hook(db, &Syncer::onCommit, syncer.get());
    return true;
}

void DBHandler::stopSyncer() {
    if (!syncer) return;
    // SQLite's own automatic checkpoint again, in place of the commit hook.
    sqlite3_wal_autocheckpoint(fileDb ? fileDb : db, kLogFramesBeforeFolding);
    syncer.reset();
}

void DBHandler::setSyncOnCommit(bool onCommit) {
    if (!db || fileDb) return;
    forgetPrepared();
    if (!onCommit) {
        startSyncer();
        return;
    }
    stopSyncer();
    runWhileBusy(db, "pragma synchronous=FULL");
}

namespace {

// The file at `path` as another reader finds it. A write-ahead log in a
// directory that cannot be written, or one whose index cannot be made (a
// full disk) or is locked for good (another program's exclusive locking
// mode), is readable only when the file is taken as it stands.
bool copyFileAt(const std::string& path, sqlite3* to) {
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = fileUri(path, query);
        const bool copied =
            sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            copyDatabase(source, to);
        sqlite3_close(source);
        if (copied) return true;
    }
    return false;
}

}  // namespace

// Tables whose columns are not the game's are left out of the copy, so that
// the launch makes them anew in memory.
void DBHandler::openInMemoryCopyOf(const std::string& path) {
    close();
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        close();
        return;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    copyFileAt(path, db);
    for (std::string table = tableWithoutTheGamesColumns(); !table.empty(); table = tableWithoutTheGamesColumns())
        if (runWhileBusy(db, ("drop table " + table).c_str()) != SQLITE_OK) break;
}

// A new file's pages. The game's two tables fit a few small pages, and every
// bullet writes one whole page to the log: at 1 KB instead of SQLite's 4 KB,
// a quarter of the copying and of the log's growth. Any SQLite reads a file of
// either size; a save made before keeps its pages as they are.
void DBHandler::chooseSmallPages() {
    if (firstText(db, "pragma page_count") == "0")
        runWhileBusy(db, ("pragma page_size=" + std::to_string(kPageSize)).c_str());
}

bool DBHandler::useWriteAheadLog() { return firstText(db, "pragma journal_mode=WAL") == "wal"; }

// For a file that keeps its rollback journal: whether a journal can be made
// beside it, tried in a transaction that is rolled back. The result of the
// write, so that a full disk is told from a read-only file.
int DBHandler::writeCheck() {
    const std::string version = firstText(db, "pragma user_version");
    int result = runWhileBusy(db, "begin immediate");
    if (result != SQLITE_OK) return result;
    result = runWhileBusy(db, ("pragma user_version=" + version).c_str());
    runWhileBusy(db, "rollback");
    return result;
}

// ---- statements ----

int DBHandler::execute(const char* sql) {
    if (!db || !sql) return lastResult = SQLITE_MISUSE;
    return lastResult = run({sql, {}});
}

int DBHandler::executeFormat(const char* format, std::initializer_list<int> values) {
    if (!db || !format) return lastResult = SQLITE_MISUSE;
    std::string text = parameterised(format, values.size());
    if (text.empty()) return lastResult = SQLITE_MISUSE;
    return lastResult = run({std::move(text), values});
}

// The statement on the connection in use; a failure of the file's keeps the
// change in memory, and the copy in memory is offered to the file again
// after every write outside a transaction.
int DBHandler::run(const Statement& statement) {
    // An action takes the write lock at its first write: an action that
    // writes nothing leaves the file alone, and its commit never waits for
    // another program's lock.
    if (syncer) syncer->awaitStartOver();
    if (actionDepth > 0) {
        takeWriteLock();
    } else if (savingToFile) {
        followTheFile();
    }
    const int result = runHere(statement);
    if (fileDb) {
        if (result == SQLITE_OK) keepForTheFile(statement);
        if (actionDepth == 0) saveToFileAgain();
        return result;
    }
    if (savingToFile && isFileFailure(result)) {
        action.push_back(statement);
        return goOnInMemory(result);
    }
    if (actionDepth > 0 && result == SQLITE_OK) action.push_back(statement);
    return result;
}

// A statement on a connection other than the one in use, parsed for once.
int DBHandler::runOnce(sqlite3* connection, const Statement& statement) {
    sqlite3_stmt* parsed = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection, statement.text.c_str(), -1, &parsed, &tail) != SQLITE_OK || !parsed ||
        (tail && *tail)) {
        sqlite3_finalize(parsed);
        return statement.values.empty() ? sqlite3_exec(connection, statement.text.c_str(), nullptr, nullptr, nullptr)
                                        : SQLITE_ERROR;
    }
    int parameter = 0;
    for (const int value : statement.values) sqlite3_bind_int(parsed, ++parameter, value);
    int result = sqlite3_step(parsed);
    while (result == SQLITE_ROW) result = sqlite3_step(parsed);
    sqlite3_finalize(parsed);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Statements the game repeats stay parsed; a text of several statements, or
// one that does not parse, is run as it stands.
int DBHandler::runHere(const Statement& statement) {
    sqlite3_stmt* parsed = prepared(statement.text);
    if (!parsed) return statement.values.empty() ? runWhileBusy(db, statement.text.c_str()) : sqlite3_errcode(db);
    int parameter = 0;
    for (const int value : statement.values) sqlite3_bind_int(parsed, ++parameter, value);
    const auto deadline = SteadyClock::now() + kBusyTimeout;
    int result = sqlite3_step(parsed);
    while (retryBusy(result, deadline)) {
        sqlite3_reset(parsed);
        result = sqlite3_step(parsed);
    }
    while (result == SQLITE_ROW) result = sqlite3_step(parsed);
    sqlite3_reset(parsed);
    if (result == SQLITE_DONE) result = SQLITE_OK;
    return result;
}

sqlite3_stmt* DBHandler::prepared(const std::string& text) {
    if (const auto found = statements.find(text); found != statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const bool kept = statements.size() < kPreparedKept;
    if (sqlite3_prepare_v3(db, text.c_str(), static_cast<int>(text.size()) + 1, kept ? SQLITE_PREPARE_PERSISTENT : 0,
                           &statement, &tail) != SQLITE_OK ||
        !statement) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    while (tail && (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == ';')) ++tail;
    if (!kept || (tail && *tail)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements.emplace(text, statement);
    return statement;
}

void DBHandler::forgetPrepared() {
    for (const auto& [text, statement] : statements) sqlite3_finalize(statement);
    statements.clear();
}

// ---- transactions ----

DBHandler::Transaction::Transaction(DBHandler* handler_) : handler(handler_) {
    if (handler) handler->beginAction(false);
}

DBHandler::Transaction::Transaction(ReadsWhatItWrites, DBHandler* handler_) : handler(handler_) {
    if (handler) handler->beginAction(true);
}

DBHandler::Transaction::~Transaction() {
    if (handler) handler->endAction();
}

void DBHandler::beginAction(bool readsWhatItWrites) {
    if (actionDepth++ == 0) action.clear();
    if (readsWhatItWrites) takeWriteLock();
}

// The first write of an action, or an action that reads the values it
// writes back: from here on no other program writes until it commits.
void DBHandler::takeWriteLock() {
    if (!savingToFile || !sqlite3_get_autocommit(db)) return;
    if (syncer) syncer->awaitStartOver();
    followTheFile();
    if (const int begun = runHere({"begin immediate", {}}); isFileFailure(begun)) goOnInMemory(begun);
}

// The file deleted or moved under the running game (its folder removed,
// say) would take every later write with it: the progress goes into a new
// file at the same path instead.
void DBHandler::followTheFile() {
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
    const std::string path = sqlite3_db_filename(db, "main");
    // A file put in its place is somebody's (a save restored by hand): not ours to overwrite.
    if (std::error_code missing; std::filesystem::exists(path, missing) || missing) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    sqlite3* fresh = nullptr;
    if (sqlite3_open_v2(path.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, wholeFrames->name()) !=
            SQLITE_OK ||
        !copyDatabase(db, fresh)) {
        sqlite3_close(fresh);
        // The old file still takes the writes; the next write tries again.
        return;
    }
    engine::log("User.db was deleted or moved while the game ran: progress is saved into a new User.db");
    forgetPrepared();
    const bool syncing = syncer != nullptr;
    stopSyncer();
    sqlite3_close(db);
    db = fresh;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    runWhileBusy(db, "pragma synchronous=FULL");
    if (useWriteAheadLog() && syncing) startSyncer();
}

void DBHandler::endAction() {
    if (actionDepth == 0 || --actionDepth > 0) return;
    if (fileDb) {
        saveToFileAgain();
    } else if (db && savingToFile && !sqlite3_get_autocommit(db)) {
        if (const int result = runHere({"commit", {}}); result != SQLITE_OK) {
            if (isFileFailure(result))
                goOnInMemory(result);
            else
                runWhileBusy(db, "rollback");
        }
    }
    action.clear();
}

// ---- the file failing a write ----

bool DBHandler::saveBeforeBackground() {
    if (fileDb) {
        // This try may wait for a lock, as a write does: nothing comes after it.
        sqlite3_busy_timeout(fileDb, kBusyTimeoutMs);
        saveToFileAgain();
        if (fileDb) sqlite3_busy_timeout(fileDb, 0);
    }
    if (!savingToFile) return false;
    return !syncer || syncer->syncNow(kBackgroundSyncLimit);
}

// The file's transaction is rolled back, the file (as it was before the
// action) copied into memory, and the action's statements so far run on the
// copy, where the rest of the action then goes too; every statement run on
// the copy is kept to be run on the file again.
int DBHandler::goOnInMemory(int failure) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    const std::string reason = reasonFor(db, failure);
    // The failure has been waited for already; neither the copy below nor
    // the tries to save again wait for a lock that is still held.
    sqlite3_busy_timeout(db, 0);
    sqlite3* memory = nullptr;
    const char* path = sqlite3_db_filename(db, "main");
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK ||
        !(copyDatabase(db, memory) || (path && *path && copyFileAt(path, memory)))) {
        sqlite3_close(memory);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (!toldChangeLost)
            engine::log("User.db cannot be written (%s) nor read into memory: the change is lost", reason.c_str());
        toldChangeLost = true;
        action.clear();
        return failure;
    }
    engine::log(
        "User.db cannot be written (%s): progress is kept in memory and saved to the file once it can be "
        "written again",
        reason.c_str());
    forgetPrepared();
    fileDb = db;
    db = memory;
    savingToFile = false;
    int result = SQLITE_OK;
    for (const Statement& statement : action) {
        if (const int replayed = runHere(statement); replayed != SQLITE_OK)
            result = replayed;
        else
            keepForTheFile(statement);
    }
    action.clear();
    return result;
}

// An update that sets the same columns of the same rows as an earlier one
// waiting for the file (the same text, the same values but the first, which
// lies in its set clause) makes the earlier one moot: the game's updates set
// constants, never reading what they overwrite. So what waits stays short
// however long the file fails.
void DBHandler::keepForTheFile(const Statement& statement) {
    const std::string& text = statement.text;
    const auto firstValue = text.find('?');
    const bool setsItsFirstValue =
        text.rfind("update ", 0) == 0 && firstValue != std::string::npos && firstValue < text.find(" where ");
    if (setsItsFirstValue) {
        std::erase_if(forTheFile, [&statement](const Statement& earlier) {
            return earlier.text == statement.text && earlier.values.size() == statement.values.size() &&
                   std::equal(earlier.values.begin() + 1, earlier.values.end(), statement.values.begin() + 1);
        });
    }
    forTheFile.push_back(statement);
}

// The statements kept for the file, run on it again as one transaction, so
// that they land on what the file holds now, other programs' changes
// included. A file that still fails keeps nothing of them.
bool DBHandler::saveToFileAgain() {
    // Nothing to land says nothing of whether the file takes writes again.
    if (!fileDb || forTheFile.empty()) return false;
    while (!forTheFile.empty()) {
        const std::size_t landed = landOnFile();
        if (landed == 0) return false;
        forTheFile.erase(forTheFile.begin(), forTheFile.begin() + static_cast<std::ptrdiff_t>(landed));
    }
    forgetPrepared();
    sqlite3_close(db);
    db = fileDb;
    fileDb = nullptr;
    savingToFile = true;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A save first made on a full disk gets its log and syncer now.
    if (!syncer && useWriteAheadLog()) startSyncer();
    engine::log("User.db: progress is saved to the file again");
    return true;
}

// The statements waiting for the file, up to the first that is a transaction
// of its own (the launch's repair of the weapon rows), as one transaction; or
// that one alone. How many landed; 0 when the file failed them.
std::size_t DBHandler::landOnFile() {
    const auto ownTransaction = [](const Statement& statement) {
        return sqlite3_strnicmp(statement.text.c_str(), "begin", 5) == 0;
    };
    const auto failed = [this] {
        if (!sqlite3_get_autocommit(fileDb)) sqlite3_exec(fileDb, "rollback", nullptr, nullptr, nullptr);
        return std::size_t{0};
    };
    if (ownTransaction(forTheFile.front())) return runOnce(fileDb, forTheFile.front()) == SQLITE_OK ? 1 : failed();
    if (runOnce(fileDb, {"begin immediate", {}}) != SQLITE_OK) return failed();
    std::size_t count = 0;
    for (; count < forTheFile.size() && !ownTransaction(forTheFile[count]); ++count)
        if (runOnce(fileDb, forTheFile[count]) != SQLITE_OK) return failed();
    return runOnce(fileDb, {"commit", {}}) == SQLITE_OK ? count : failed();
}

// ---- reads ----

bool DBHandler::isPlainName(const char* name) {
    if (!name || !*name) return false;
    for (const char* c = name; *c; ++c) {
        const bool plain =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_';
        if (!plain) return false;
    }
    return true;
}

// A count is written without leading zeros, so only "0" means absent.
bool DBHandler::existenceQuery(sqlite3_stmt* statement) {
    bool exists = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* count = sqlite3_column_text(statement, 0);
        exists = count && count[0] != '0';
    }
    sqlite3_finalize(statement);
    return exists;
}

bool DBHandler::isTableExisted(const char* name) {
    if (!db || !name) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select count(type) from sqlite_master where type='table' and name=?", -1, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_TRANSIENT);
    return existenceQuery(statement);
}

bool DBHandler::isRecordExisted(const char* table, int id) {
    if (!db || !isPlainName(table)) return false;
    const std::string sql = std::string("select count(*) from ") + table + " where ID = " + std::to_string(id);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    return existenceQuery(statement);
}

// Steps the whole-table query to the row at position `row` and hands that
// row to `read`; false when the table has no such row or cannot be read.
bool DBHandler::readRow(const char* table, int row, const std::function<void(sqlite3_stmt*)>& read) {
    if (!db || !isPlainName(table) || row < 0) return false;
    sqlite3_stmt* statement = prepared(std::string("select * from ") + table);
    if (!statement) return false;
    bool found = false;
    for (int position = 0; sqlite3_step(statement) == SQLITE_ROW; ++position) {
        if (position != row) continue;
        read(statement);
        found = true;
        break;
    }
    // A kept statement left unreset would hold its read open.
    sqlite3_reset(statement);
    return found;
}

int DBHandler::getInt(const char* table, int row, int column) {
    int value = 0;
    if (column >= 0)
        readRow(table, row, [&value, column](sqlite3_stmt* statement) {
            if (column < sqlite3_column_count(statement)) value = clampToInt(sqlite3_column_int64(statement, column));
        });
    return value;
}

std::vector<int> DBHandler::getRow(const char* table, int row) {
    std::vector<int> values;
    readRow(table, row, [&values](sqlite3_stmt* statement) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            values.push_back(clampToInt(sqlite3_column_int64(statement, column)));
    });
    return values;
}

void DBHandler::close() {
    // A last try for progress still waiting in memory.
    if (fileDb) saveToFileAgain();
    forgetPrepared();
    if (fileDb) sqlite3_close(fileDb);
    fileDb = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
    // The syncer's connection goes last: the last connection to close folds
    // the log into the database, and the syncer's has synced the log before
    // (a connection's first sync of a new log syncs its folder as well).
    syncer.reset();
    savingToFile = false;
    actionDepth = 0;
    action.clear();
    forTheFile.clear();
}
