#pragma once
// The one way into the save database "User.db" in the writable directory.
//
// Every change is its own statement, written at once; nothing is cached. The
// file is opened in write-ahead-log mode with full syncing, so each statement
// is durable when it returns and costs one sync of the log.
//
// A file that cannot be used for saving (it is not a database, it cannot be
// read, or it cannot be written) is never touched: the handler logs one line
// and runs on a database in memory instead, holding a copy of whatever the
// file held (nothing, when it was unreadable). The game then plays on as usual
// but keeps nothing after the process ends.
#include <sqlite3.h>

#include <string>

#include "engine/Ref.h"

class DBHandler : public engine::Ref {
public:
    // The shared handler; constructs (and so opens) one when there is none yet.
    static DBHandler* sharedDBHandler();

    DBHandler();  // becomes the shared handler and opens the database
    ~DBHandler() override;

    // The SQLite result of opening "User.db"; when the file could not be
    // used for saving, the code that said so (the handler then runs in memory).
    int open();
    // Runs the statement again for as long as the database is busy.
    int execute(const char* sql);
    bool isTableExisted(const char* name);
    bool isRecordExisted(const char* table, int id);
    // The integer in column position `column` of the row at position `row`
    // (table order); 0 when there is no such cell or it cannot be read.
    // Values beyond the int range come back as the nearest int.
    int getInt(const char* table, int row, int column);
    sqlite3* getDB() const { return db; }
    void close();
    int getLastResult() const { return lastResult; }
    // False while the handler runs in memory because "User.db" was unusable.
    bool isSavingToFile() const { return savingToFile; }

    // Table names are plain identifiers ([A-Za-z0-9_]+); the handler refuses
    // anything else rather than paste it into a statement.
    static bool isPlainName(const char* name);

private:
    int openFile(const std::string& path);
    void openInMemoryCopyOf(const std::string& path);
    bool useWriteAheadLog();
    bool acceptsWrites();
    bool existenceQuery(sqlite3_stmt* statement);

    static DBHandler* sharedHandler;
    int lastResult = SQLITE_OK;
    sqlite3* db = nullptr;
    bool savingToFile = false;
};
