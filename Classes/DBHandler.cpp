#include "DBHandler.h"

#include <climits>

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

}  // namespace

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
    return SQLITE_OK;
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
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_';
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
    if (!db || !isPlainName(table) || row < 0 || column < 0) return 0;
    const std::string sql = std::string("select * from ") + table;
    sqlite3_stmt* statement = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        for (int position = 0; sqlite3_step(statement) == SQLITE_ROW; ++position) {
            if (position != row) continue;
            if (column < sqlite3_column_count(statement)) value = clampToInt(sqlite3_column_int64(statement, column));
            break;
        }
    }
    sqlite3_finalize(statement);
    return value;
}

void DBHandler::close() {
    if (db) sqlite3_close(db);
    db = nullptr;
    savingToFile = false;
}
