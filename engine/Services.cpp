#include "Services.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Director.h"
#include "Format.h"

namespace engine {

// ---- notification centre ----

void NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler) {
    if (!handler) return;
    for (const auto& o : observers_)
        if (o->target == target && o->name == name) return;  // already observing
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler), false, serial_++}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A copy: handlers may add or remove observers (or destroy their target).
    const auto snapshot = observers_;
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        const RefPtr<Ref> keep(o->target);
        o->handler(object);
    }
}

NotificationCenter& NotificationCenter::instance() { return Director::instance().getNotificationCenter(); }

// ---- settings store ----

namespace {

constexpr const char* kSettingsFile = "UserDefault.xml";
constexpr const char* kSettingsRoot = "userDefaultRoot";

// Keys become element names, so only XML-name characters are stored on disk.
bool isStorableKey(const std::string& key) {
    if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_')) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Writes the whole file beside the real one, syncs it and renames it over,
// so a kill at any moment leaves the old file or the new one.
bool writeAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == content.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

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
}

void UserDefault::save() {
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
    const std::string path = filePath();
    if (!writeAtomically(path, std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1))))
        log("cannot write settings file %s: %s", path.c_str(), std::strerror(errno));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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
    errno = 0;
    const long value = std::strtol(it->second.c_str(), &end, 10);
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
}

UserDefault& UserDefault::instance() { return Director::instance().getUserDefault(); }

// ---- audio ----

bool AudioEngine::playable(const std::string& file, std::string& path) {
    path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        if (reportedMissing_.insert(file).second) log("missing sound file %s", file.c_str());
        return false;
    }
    return backend_ != nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path;
    if (playable(file, path)) backend_->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Trace::emit("music", file);
    music_ = file;
    musicPaused_ = false;
    std::string path;
    const bool toBackend = playable(file, path);
    musicPlaying_ = !path.empty();
    if (toBackend) backend_->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic() {
    Trace::emit("music", "stop");
    musicPlaying_ = musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    Trace::emit("music", "pause");
    if (musicPlaying_) musicPaused_ = true;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Trace::emit("music", "resume");
    musicPaused_ = false;
    if (backend_) backend_->resumeMusic();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    Trace::emit("effect", file);
    const unsigned id = nextEffectId_++;
    std::string path;
    if (playable(file, path)) backend_->playEffect(id, path, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::end() {
    if (backend_) backend_->shutdown();
    backend_.reset();
    musicPlaying_ = musicPaused_ = false;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->shutdown();
    backend_ = std::move(backend);
}

AudioEngine& AudioEngine::instance() { return Director::instance().getAudioEngine(); }

// ---- files ----

std::string FileUtils::getWritablePath() const { return writable_.empty() ? std::string("./") : writable_; }

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::create_directories(writable_, ec);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = dir;
    while (resourceRoot_.size() > 1 && resourceRoot_.back() == '/') resourceRoot_.pop_back();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isFileExist(name) ? name : std::string();
    const std::string path = resourceRoot_.empty() ? name : resourceRoot_ + "/" + name;
    return isFileExist(path) ? path : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

FileUtils& FileUtils::instance() { return Director::instance().getFileUtils(); }

// ---- log, trace, message box ----

namespace {
Trace::Sink& traceSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

void Trace::setSink(Sink sink) { traceSink() = std::move(sink); }

void Trace::emit(const std::string& kind, const std::string& text) {
    const Sink& sink = traceSink();
    if (sink) sink(text.empty() ? kind : kind + " " + text);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vstringf(format, args);
    va_end(args);
    std::fprintf(stderr, "dunmarrow: %s\n", text.c_str());
    Trace::emit("log", text);
}

void messageBox(const std::string& message, const std::string& title) { log("%s: %s", title.c_str(), message.c_str()); }

// ---- processor clock ----

namespace {
struct SimulatedClock {
    bool simulated = false;
    double seconds = 0;
};
SimulatedClock& simulatedClock() {
    static SimulatedClock clock;
    return clock;
}
}  // namespace

long Clock::processorMicros() {
    const SimulatedClock& c = simulatedClock();
    if (c.simulated) return std::lround(c.seconds * 1e6);
    return static_cast<long>(static_cast<double>(std::clock()) * (1e6 / CLOCKS_PER_SEC));
}

void Clock::setSimulated(bool simulated) { simulatedClock().simulated = simulated; }

bool Clock::isSimulated() { return simulatedClock().simulated; }

void Clock::advance(double seconds) {
    if (simulatedClock().simulated) simulatedClock().seconds += seconds;
}

void Clock::setMicros(long micros) {
    if (simulatedClock().simulated) simulatedClock().seconds = static_cast<double>(micros) / 1e6;
}

}  // namespace engine
