#pragma once
// The key-value settings store ("UserDefault.xml" in the writable directory).
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// Kept in "UserDefault.xml" in the writable directory. Every write is saved at
// once through a temporary file and a rename, so a kill at any moment leaves
// the old or the new file, never a broken one. An unreadable file counts as
// empty (and is logged once); a file that cannot be written is logged once
// per launch, and the values are kept in memory.
//
// Keys the game does not know are kept (other programs may rely on them).
// A store of more than kKeysWrittenAtOnce keys would make every write cost
// more than a frame, so its file is written by a background thread instead,
// the newest content winning, and the keys not set since launch are kept as
// ready-made text; flush() and the store's end wait for that thread.
class UserDefault {
public:
    static constexpr std::size_t kKeysWrittenAtOnce = 1000;

    UserDefault();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void flush();
    std::string filePath() const;
    static UserDefault& instance();

private:
    class Writer;
    void load();
    void save();
    std::string largeContent();
    void tellWriteFailure(const std::string& path, int error);
    bool loaded_ = false;
    bool toldWriteFailure_ = false;
    // The file is known to hold values_ as they are (read from it, or
    // written whole since).
    bool fileHoldsValues_ = false;
    std::map<std::string, std::string> values_;
    // For a large store: the keys set since launch, and the others as text.
    std::set<std::string> setSinceLaunch_;
    std::string keptText_;
    bool keptTextStale_ = true;
    std::unique_ptr<Writer> writer_;
};

}  // namespace engine
