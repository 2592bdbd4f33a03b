#include "DBHandler.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/Format.h"
#include "engine/Services.h"

DBHandler* DBHandler::sharedHandler = nullptr;

namespace {

constexpr int kBusyTimeoutMs = 500;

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

int runWhileBusy(sqlite3* db, const char* sql) {
    int result = SQLITE_BUSY;
    while (result == SQLITE_BUSY) result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return result;
}

// One statement with a one-row text answer, e.g. a pragma.
std::string firstText(sqlite3* db, const char* sql) {
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        int result = SQLITE_BUSY;
        while (result == SQLITE_BUSY) result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            if (value) text = reinterpret_cast<const char*>(value);
        }
    }
    sqlite3_finalize(statement);
    return text;
}

// Steps the whole-table query to the row at position `row` and hands that
// row to `read`; false when the table has no such row or cannot be read.
bool readRow(sqlite3* db, const char* table, int row, const std::function<void(sqlite3_stmt*)>& read) {
    if (!db || !DBHandler::isPlainName(table) || row < 0) return false;
    const std::string sql = std::string("select * from ") + table;
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        for (int position = 0; sqlite3_step(statement) == SQLITE_ROW; ++position) {
            if (position != row) continue;
            read(statement);
            found = true;
            break;
        }
    }
    sqlite3_finalize(statement);
    return found;
}

// Folds the log into the database with a passive checkpoint and, when the
// whole log is in, starts it over with a commit that rewrites the database's
// user version unchanged (see the syncer below). True when the whole log is in.
bool foldLogAndStartOver(sqlite3* db) {
    int frames = -1;
    int copied = -1;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK ||
        frames != copied)
        return false;
    const std::string version = firstText(db, "pragma user_version");
    if (!version.empty()) runWhileBusy(db, ("pragma user_version=" + version).c_str());
    return true;
}

}  // namespace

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
// with a commit that rewrites the database's user version unchanged; the
// handler does the same when it opens the file.
//
// It touches nothing but its connection, so it may outlive the engine and be
// stopped at any point of the process's end.
class DBHandler::Syncer {
public:
    // Null when the file cannot be opened a second time or no thread starts.
    static std::unique_ptr<Syncer> start(const char* path);
    // The handler's commit hook (in place of SQLite's automatic checkpoint).
    static int onCommit(void* syncer, sqlite3*, const char*, int logFrames);

    explicit Syncer(sqlite3* connection);
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;
    // Syncs what is still pending, then ends the thread.
    ~Syncer();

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
    bool pending = false;
    bool stopping = false;
    int logFrames = 0;
    Clock::time_point due;
    Clock::duration retryDelay = kSyncDelay;
    std::thread thread;
};

std::unique_ptr<DBHandler::Syncer> DBHandler::Syncer::start(const char* path) {
    sqlite3* connection = nullptr;
    if (!path || !*path || sqlite3_open_v2(path, &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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
        return std::make_unique<Syncer>(connection);
    } catch (const std::system_error&) {
        sqlite3_close(connection);
        return nullptr;
    }
}

int DBHandler::Syncer::onCommit(void* syncer, sqlite3*, const char*, int logFrames) {
    static_cast<Syncer*>(syncer)->committed(logFrames);
    return SQLITE_OK;
}

DBHandler::Syncer::Syncer(sqlite3* connection) : db(connection), thread([this] { run(); }) {}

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
    return true;
}

void DBHandler::Syncer::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        woken.wait(lock, [this] { return pending || stopping; });
        woken.wait_until(lock, due, [this] { return stopping; });
        if (stopping) break;
        pending = false;
        const int frames = logFrames;
        lock.unlock();
        const bool done = makeDurable(frames);
        lock.lock();
        if (done) {
            retryDelay = kSyncDelay;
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
    if (foldLogAndStartOver(db)) return true;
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

DBHandler::DBHandler() {
    sharedHandler = this;
    db = nullptr;
    open();
}

DBHandler::~DBHandler() {
    close();
    if (sharedHandler == this) sharedHandler = nullptr;
}

int DBHandler::open() {
    const std::string path = engine::FileUtils::instance().getWritablePath() + "User.db";
    const int result = openFile(path);
    lastResult = result;
    if (result != SQLITE_OK) {
        engine::log("User.db cannot be used for saving (%s): progress is kept in memory for this session only",
                    sqlite3_errstr(result));
        openInMemoryCopyOf(path);
    }
    return result;
}

int DBHandler::openFile(const std::string& path) {
    close();
    int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Reading the schema is what tells a database from any other file.
        result = runWhileBusy(db, "select count(*) from sqlite_master");
    }
    if (result == SQLITE_OK && (sqlite3_db_readonly(db, "main") == 1 || (!useWriteAheadLog() && !acceptsWrites())))
        result = SQLITE_READONLY;
    if (result == SQLITE_OK) result = runWhileBusy(db, "pragma synchronous=FULL");
    if (result != SQLITE_OK) {
        close();
        return result;
    }
    savingToFile = true;
    startSyncer();
    return SQLITE_OK;
}

// Only a write-ahead log can be made durable after its commits; a file that
// keeps its rollback journal syncs each commit as it goes.
bool DBHandler::startSyncer() {
    if (syncer || !savingToFile || firstText(db, "pragma journal_mode") != "wal") return false;
    // What an earlier session left is folded in and the log started here,
    // while the game opens: the syncer never writes unless the log grows long.
    foldLogAndStartOver(db);
    syncer = Syncer::start(sqlite3_db_filename(db, "main"));
    if (!syncer) return false;
    if (runWhileBusy(db, "pragma synchronous=NORMAL") != SQLITE_OK) {
        syncer.reset();
        return false;
    }
    sqlite3_wal_hook(db, &Syncer::onCommit, syncer.get());
    return true;
}

void DBHandler::stopSyncer() {
    if (!syncer) return;
    // SQLite's own automatic checkpoint again, in place of the commit hook.
    sqlite3_wal_autocheckpoint(db, kLogFramesBeforeFolding);
    syncer.reset();
}

void DBHandler::setSyncOnCommit(bool onCommit) {
    if (!db) return;
    if (!onCommit) {
        startSyncer();
        return;
    }
    stopSyncer();
    runWhileBusy(db, "pragma synchronous=FULL");
}

void DBHandler::openInMemoryCopyOf(const std::string& path) {
    close();
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        close();
        return;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A write-ahead log in a directory that cannot be written is readable
    // only when the file is taken as it stands.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = fileUri(path, query);
        bool copied = false;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main")) {
                copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                sqlite3_backup_finish(backup);
            }
        }
        sqlite3_close(source);
        if (copied) return;
    }
}

bool DBHandler::useWriteAheadLog() { return firstText(db, "pragma journal_mode=WAL") == "wal"; }

// For a file that keeps its rollback journal: whether a journal can be made
// beside it, tried in a transaction that is rolled back.
bool DBHandler::acceptsWrites() {
    const std::string version = firstText(db, "pragma user_version");
    if (runWhileBusy(db, "begin immediate") != SQLITE_OK) return false;
    const int result = runWhileBusy(db, ("pragma user_version=" + version).c_str());
    runWhileBusy(db, "rollback");
    return result == SQLITE_OK;
}

int DBHandler::execute(const char* sql) {
    if (!db || !sql) return lastResult = SQLITE_MISUSE;
    return lastResult = runWhileBusy(db, sql);
}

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

int DBHandler::getInt(const char* table, int row, int column) {
    int value = 0;
    if (column >= 0)
        readRow(db, table, row, [&value, column](sqlite3_stmt* statement) {
            if (column < sqlite3_column_count(statement)) value = clampToInt(sqlite3_column_int64(statement, column));
        });
    return value;
}

std::vector<int> DBHandler::getRow(const char* table, int row) {
    std::vector<int> values;
    readRow(db, table, row, [&values](sqlite3_stmt* statement) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            values.push_back(clampToInt(sqlite3_column_int64(statement, column)));
    });
    return values;
}

void DBHandler::close() {
    // The syncer goes first: the last connection to close folds the log into
    // the database.
    stopSyncer();
    if (db) sqlite3_close(db);
    db = nullptr;
    savingToFile = false;
}
