#pragma once
// The key-value settings store ("UserDefault.xml" in the writable directory).
#include <map>
#include <string>

namespace engine {

// Kept in "UserDefault.xml" in the writable directory. Every write is saved at
// once through a temporary file and a rename, so a kill at any moment leaves
// the old or the new file, never a broken one. An unreadable file counts as
// empty (and is logged once); a file that cannot be written is logged once
// per launch, and the values are kept in memory.
class UserDefault {
public:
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
    void load();
    void save();
    bool loaded_ = false;
    bool toldWriteFailure_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
