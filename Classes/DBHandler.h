#pragma once
// The one way into the save database "User.db" in the writable directory.
//
// Every change is its own statement, written at once; nothing is cached. The
// file is opened in write-ahead-log mode with normal syncing: a statement is
// committed and seen by every reader when it returns, and the app being killed
// at that moment cannot lose it. Waiting for the disk as well would cost a sync
// per statement on the main thread (milliseconds on a busy disk, ten times a
// second during machine-gun fire), so that is left to a background syncer:
// kSyncDelay after a commit it syncs the log, and the commit then survives a
// power cut too; it folds the log into the database now and then.
//
// A file that cannot be used for saving (it is not a database, it cannot be
// read, or it cannot be written) is never touched: the handler logs one line
// and runs on a database in memory instead, holding a copy of whatever the
// file held (nothing, when it was unreadable). The game then plays on as usual
// but keeps nothing after the process ends.
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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
    // The integers of the row at position `row` (table order), each as
    // getInt reads it; empty when there is no such row. One read for callers
    // that check one cell of a row against another.
    std::vector<int> getRow(const char* table, int row);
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

    // A commit is on its way to the disk this long after it returns (the
    // syncer gathers the commits of a burst into one sync).
    static constexpr std::chrono::milliseconds kSyncDelay{100};
    // The syncer folds the log into the database once it holds this many
    // pages (SQLite's own default); the next commit then starts the log over.
    static constexpr int kLogFramesBeforeFolding = 1000;
    // Whether a syncer makes the writes durable (a file in write-ahead-log
    // mode); otherwise every commit waits for the disk itself.
    bool isSyncingInBackground() const { return syncer != nullptr; }
    // Makes every commit wait for the disk on the calling thread instead (the
    // syncer stopped), or goes back to the syncer. The game never changes
    // it; it is there for measuring one against the other.
    void setSyncOnCommit(bool onCommit);

    // Table names are plain identifiers ([A-Za-z0-9_]+); the handler refuses
    // anything else rather than paste it into a statement.
    static bool isPlainName(const char* name);

private:
    class Syncer;

    int openFile(const std::string& path);
    void openInMemoryCopyOf(const std::string& path);
    bool useWriteAheadLog();
    bool acceptsWrites();
    bool existenceQuery(sqlite3_stmt* statement);
    bool startSyncer();
    void stopSyncer();

    static DBHandler* sharedHandler;
    int lastResult = SQLITE_OK;
    sqlite3* db = nullptr;
    bool savingToFile = false;
    std::unique_ptr<Syncer> syncer;
};
