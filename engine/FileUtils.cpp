#include "FileUtils.h"

#include <filesystem>

#include "Director.h"

namespace engine {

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

}  // namespace engine
