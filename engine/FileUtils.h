#pragma once
// Resource names and the writable directory.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where resources (pictures, frame lists, fonts, sounds) are read from when
// they are not plain files: a phone reads them out of the app's package.
// Names are relative, '/'-separated, as the game writes them ("fonts/x.ttf").
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual bool contains(const std::string& name) const = 0;
    // The whole asset, or nothing when it cannot be read.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& name) const = 0;
};

class FileUtils {
public:
    std::string getWritablePath() const;  // ends with a separator
    void setWritablePath(const std::string& dir);
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // Relative resource names resolve in `source` instead of the resource
    // root from now on; null goes back to plain files.
    void setAssetSource(std::unique_ptr<AssetSource> source);
    // Full path of a resource name, or "" when there is no such file. With an
    // asset source, the path of a resource is its name.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    // The contents of a path that fullPathForFilename gave (or any absolute
    // file); nothing when it cannot be read.
    std::optional<std::vector<unsigned char>> getFileData(const std::string& path) const;
    // True when `path` lives in the asset source rather than on disk.
    bool inAssetSource(const std::string& path) const;
    static FileUtils& instance();

private:
    std::string writable_, resourceRoot_;
    std::unique_ptr<AssetSource> assets_;
};

}  // namespace engine
