#include "UserDefault.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"

namespace engine {

namespace {

constexpr const char* kSettingsFile = "UserDefault.xml";
constexpr const char* kSettingsRoot = "userDefaultRoot";

// Keys become element names, so only XML-name characters are stored on disk.
bool isStorableKey(const std::string& key) {
    // The casts matter because isalpha and isalnum are undefined for negative char values.
    // "level-2" passes; "2level" does not, as an XML name cannot start with a digit.
    if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_')) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Writes the whole file beside the real one, syncs it and renames it over,
// so a kill at any moment leaves the old file or the new one.
bool writeAtomically(const std::string& path, const std::string& content) {
    // The temporary file stays in the same directory because rename cannot cross file systems.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    // write may take only part of the buffer, so the loop continues from what was accepted and
    // retries when a signal interrupts it.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the real
    // name on an incomplete file.
    const bool complete = written == content.size() && ::fsync(fd) == 0;
    // Saved now because close and remove below may overwrite errno.
    int error = errno;
    // close can report a write error that was delayed until now, so its failure also stops the
    // rename.
    const bool closed = ::close(fd) == 0;
    if (complete && !closed) error = errno;
    if (!complete || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (complete && closed) error = errno;
        std::remove(temporary.c_str());
        errno = error;  // the cause, for the caller's message
        return false;
    }
    return true;
}

// One element as tinyxml2 writes it, for the ready-made text of a large store.
void appendElement(std::string& out, const std::string& key, const std::string& value) {
    out += "    <" + key + ">";
    for (const char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    out += "</" + key + ">\n";
}

}  // namespace

// Writes the newest content it was given, one file at a time, off the
// caller's thread.
class UserDefault::Writer {
public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void write(std::string path, std::string content) {
        {
            const std::lock_guard lock(mutex_);
            path_ = std::move(path);
            content_ = std::move(content);
            pending_ = true;
        }
        woken_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !writing_; });
    }
    // The errno of the latest write that failed since the last call; 0 if none.
    int takeFailure() {
        const std::lock_guard lock(mutex_);
        return std::exchange(failure_, 0);
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            woken_.wait(lock, [this] { return pending_ || stopping_; });
            if (!pending_) break;
            const std::string path = std::move(path_);
            const std::string content = std::move(content_);
            pending_ = false;
            writing_ = true;
            lock.unlock();
            const bool written = writeAtomically(path, content);
            const int error = errno;
            lock.lock();
            if (!written) failure_ = error;
            writing_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    std::condition_variable idle_;
    std::string path_;
    std::string content_;
    bool pending_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    int failure_ = 0;
    std::thread thread_;  // last: it starts once the rest is ready
};

UserDefault::UserDefault() = default;

// A large store's last content reaches the file before the store ends.
UserDefault::~UserDefault() = default;

std::string UserDefault::filePath() const { return FileUtils::instance().getWritablePath() + kSettingsFile; }

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    const std::string path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = nullptr;
    if (doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) root = doc.FirstChildElement(kSettingsRoot);
    if (root == nullptr) {
        log("settings file %s is unreadable; starting with empty settings", path.c_str());
        return;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        values_[e->Name()] = e->GetText() != nullptr ? e->GetText() : "";
    fileHoldsValues_ = true;
}

void UserDefault::save() {
    const std::string path = filePath();
    fileHoldsValues_ = false;
    if (values_.size() > kKeysWrittenAtOnce) {
        if (!writer_) writer_ = std::make_unique<Writer>();
        if (const int error = writer_->takeFailure(); error != 0) tellWriteFailure(path, error);
        writer_->write(path, largeContent());
        return;
    }
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kSettingsRoot);
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values_) {
        if (!isStorableKey(key)) continue;
        tinyxml2::XMLElement* e = doc.NewElement(key.c_str());
        e->SetText(value.c_str());
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    if (writeAtomically(path, std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1)))) {
        fileHoldsValues_ = true;
        return;
    }
    tellWriteFailure(path, errno);
}

// Every later write fails the same way (the launch alone writes three
// times); the values live on in memory.
void UserDefault::tellWriteFailure(const std::string& path, int error) {
    if (!toldWriteFailure_)
        log("cannot write settings file %s: %s; settings are kept for this session only", path.c_str(),
            std::strerror(error));
    toldWriteFailure_ = true;
}

// The keys set since launch, then every other key as the ready-made text,
// made again only when a key moves from one to the other.
std::string UserDefault::largeContent() {
    if (keptTextStale_) {
        keptText_.clear();
        for (const auto& [key, value] : values_)
            if (isStorableKey(key) && setSinceLaunch_.count(key) == 0) appendElement(keptText_, key, value);
        keptTextStale_ = false;
    }
    std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + std::string(kSettingsRoot) + ">\n";
    for (const std::string& key : setSinceLaunch_)
        if (isStorableKey(key)) appendElement(content, key, values_[key]);
    content.reserve(content.size() + keptText_.size() + 32);
    content += keptText_;
    content += "</" + std::string(kSettingsRoot) + ">\n";
    return content;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Only the exact words count: "1" or "TRUE" gives the default.
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, value ? "true" : "false"); }

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return defaultValue;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would look like a
    // failed parse.
    errno = 0;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // The whole string must be a number that fits 32 bits: "42" gives 42, while "42x" and
    // "3000000000" give the default. long can be wider than int, hence the range test.
    if (*end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) return defaultValue;
    return static_cast<int>(value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    load();
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    load();
    if (!isStorableKey(key)) log("settings key \"%s\" cannot be stored in the settings file", key.c_str());
    // The launch stores every switch as it is: no need to write the file
    // again (and wait for the disk) when it says so already.
    if (const auto known = values_.find(key); fileHoldsValues_ && known != values_.end() && known->second == value)
        return;
    if (setSinceLaunch_.insert(key).second && values_.count(key) != 0) keptTextStale_ = true;
    values_[key] = value;
    save();
}

bool UserDefault::hasKey(const std::string& key) {
    load();
    return values_.count(key) != 0;
}

void UserDefault::flush() {
    load();
    save();
    if (writer_) writer_->wait();
}

UserDefault& UserDefault::instance() { return Director::instance().getUserDefault(); }

}  // namespace engine
