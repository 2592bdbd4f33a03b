#pragma once
// The one way into the save database "User.db" in the writable directory.
//
// Every change is written at once; nothing is cached. The statements of one
// player action (a purchase, a won level with its reward) are executed inside
// a Transaction and land together: the app killed at any moment leaves the
// save as it was before the action or as it is after it, never between. The
// file is opened in write-ahead-log mode with normal syncing: a statement (or
// a transaction) is committed and seen by every reader when it returns, and
// the app being killed at that moment cannot lose it. Waiting for the disk as
// well would cost a sync per statement on the main thread (milliseconds on a
// busy disk, ten times a second during machine-gun fire), so that is left to
// a background syncer: kSyncDelay after a commit it syncs the log, and the
// commit then survives a power cut too; it folds the log into the database
// now and then.
//
// A file that cannot be used for saving at launch (it is not a database, it
// cannot be read, it is read-only, or its tables lack the game's columns) is
// never touched: the handler logs one line and runs on a database
// in memory instead, holding a copy of whatever the file held that the game
// can use. The game then plays on as usual but keeps nothing after the
// process ends.
//
// A write that fails later (the disk is full, at launch too; another program
// holds the write lock beyond the busy timeout; the file became read-only)
// loses nothing either: the handler logs one line, goes on from a copy of the
// progress in memory with the change applied, and after every later write
// (at the end of its transaction) runs the changes the file lacks on the file
// again, as one transaction, so that they land on whatever another program
// wrote meanwhile; once that succeeds it logs that it saves to the file again
// and goes back to it. While the file is locked those tries do not wait, so
// a lock never freezes the game for longer than one busy timeout.
//
// Statement texts are parsed once per connection and kept prepared; a
// printf-style text with %d conversions is kept as one statement whose
// values are bound, so a value that changes every bullet costs no parsing.
#include <sqlite3.h>

#include <chrono>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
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
    // The statements executed while one lives land together, all or none,
    // when the outermost one ends (an inner one joins the outer one). The
    // write lock is taken at the first write, so an action that writes
    // nothing leaves the file alone.
    class Transaction {
    public:
        explicit Transaction(DBHandler* handler = sharedDBHandler());
        // For an action that reads a value and writes back one made from it
        // (money plus a reward): the write lock is taken at once, so no other
        // program's write can land between the read and the write.
        struct ReadsWhatItWrites {};
        explicit Transaction(ReadsWhatItWrites, DBHandler* handler = sharedDBHandler());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        DBHandler* const handler;
    };

    // Runs the statement again while the database is busy, for as long as
    // the busy timeout; a file still busy then (or failing the write in any
    // other way) leaves the change in the copy in memory, see above. The
    // result is that of the database the change landed in.
    int execute(const char* sql);
    // The printf-style statement `format`, whose only conversions are %d, with
    // `values` in their place: the same statement as the formatted text,
    // parsed once and run with the values bound.
    template <std::same_as<int>... Ints>
    requires(sizeof...(Ints) > 0) int execute(const char* format, Ints... values) {
        return executeFormat(format, {values...});
    }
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
    // The app is going to the background, where the system may end it without
    // another word: progress waiting in memory is tried on the file once more
    // (waiting for a lock as a write does) and every commit synced, waiting
    // at most kBackgroundSyncLimit for the disk. True when all of it is on
    // the disk.
    bool saveBeforeBackground();
    static constexpr std::chrono::milliseconds kBackgroundSyncLimit{1000};
    // False while the handler runs in memory: "User.db" was unusable at
    // launch, or a write to it failed and has not yet been made good.
    bool isSavingToFile() const { return savingToFile; }
    // True while the progress waits in memory for the file to take it again.
    bool isWaitingForFile() const { return fileDb != nullptr; }

    // A commit is on its way to the disk this long after it returns (the
    // syncer gathers the commits of a burst into one sync).
    static constexpr std::chrono::milliseconds kSyncDelay{100};
    // The syncer folds the log into the database once it holds this many
    // pages (SQLite's own default); the next commit then starts the log over.
    static constexpr int kLogFramesBeforeFolding = 1000;
    // How long a write retries a busy file before it goes on in memory (the
    // busy timeout SQLite waits inside each attempt).
    static constexpr std::chrono::milliseconds kBusyTimeout{500};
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
    class WholeFrames;
    // A statement as the handler runs it: its text (with a ? for each %d of a
    // format) and the values bound to it.
    struct Statement {
        std::string text;
        std::vector<int> values;
    };

    // The page size of a new save, in bytes.
    static constexpr int kPageSize = 1024;
    // Statements kept parsed at most (the game repeats far fewer texts).
    static constexpr std::size_t kPreparedKept = 64;

    int openFile(const std::string& path, std::string& why);
    void openInMemoryCopyOf(const std::string& path);
    void chooseSmallPages();
    bool useWriteAheadLog();
    int writeCheck();
    std::string tableWithoutTheGamesColumns();
    bool existenceQuery(sqlite3_stmt* statement);
    int executeFormat(const char* format, std::initializer_list<int> values);
    int run(const Statement& statement);
    int runHere(const Statement& statement);
    static int runOnce(sqlite3* connection, const Statement& statement);
    sqlite3_stmt* prepared(const std::string& text);
    void forgetPrepared();
    bool readRow(const char* table, int row, const std::function<void(sqlite3_stmt*)>& read);
    void beginAction(bool readsWhatItWrites);
    void endAction();
    void takeWriteLock();
    void claimTheFolder(const std::string& path);
    void releaseTheFolder();
    void followTheFile();
    int goOnInMemory(int failure);
    void keepForTheFile(const Statement& statement);
    bool saveToFileAgain();
    std::size_t landOnFile();
    bool startSyncer();
    void stopSyncer();

    static DBHandler* sharedHandler;
    int lastResult = SQLITE_OK;
    sqlite3* db = nullptr;
    bool savingToFile = false;
    std::unique_ptr<Syncer> syncer;
    // The file layer of this handler's connections to the file (see the source).
    std::unique_ptr<WholeFrames> wholeFrames;
    // The file's connection while the progress waits in memory (db is then
    // the copy in memory); null otherwise.
    sqlite3* fileDb = nullptr;
    // Parsed statements of `db`, by text.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    // The open transaction's depth and the statements run in it so far (to
    // be run again on the copy in memory when the file fails midway).
    int actionDepth = 0;
    std::vector<Statement> action;
    // What the copy in memory holds beyond the file, as statements to run on it.
    std::vector<Statement> forTheFile;
    bool toldChangeLost = false;
    // The data folder, locked while this game saves into it (-1: none).
    int folderLock = -1;
};
