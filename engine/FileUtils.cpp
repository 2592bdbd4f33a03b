/*
 * Turns resource names into readable paths and reads them, from disk or from an installed asset
 * source. A path that starts with a slash goes to disk in either case; a relative one goes to the
 * source if there is one, with no fallback to the resource root. Callers resolve a name with
 * fullPathForFilename and pass the result to getFileData; an empty result means not found.
 */
#include "FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "Director.h"

namespace engine {

std::string FileUtils::getWritablePath() const { return writable_.empty() ? std::string("./") : writable_; }

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
    // Callers can append a file name directly: "saves" is stored as "saves/". A directory that
    // cannot be created is not reported, since ec is dropped.
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::create_directories(writable_, ec);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = dir;
    while (resourceRoot_.size() > 1 && resourceRoot_.back() == '/') resourceRoot_.pop_back();
}

void FileUtils::setAssetSource(std::unique_ptr<AssetSource> source) { assets_ = std::move(source); }

bool FileUtils::inAssetSource(const std::string& path) const {
    return assets_ != nullptr && !path.empty() && path.front() != '/';
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isFileExist(name) ? name : std::string();
    if (assets_) return assets_->contains(name) ? name : std::string();
    const std::string path = resourceRoot_.empty() ? name : resourceRoot_ + "/" + name;
    return isFileExist(path) ? path : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (inAssetSource(path)) return assets_->contains(path);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<unsigned char>> FileUtils::getFileData(const std::string& path) const {
    if (inAssetSource(path)) return assets_->read(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return data;
}

FileUtils& FileUtils::instance() { return Director::instance().getFileUtils(); }

}  // namespace engine
