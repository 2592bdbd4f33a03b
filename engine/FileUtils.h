#pragma once
// Resource names and the writable directory.
#include <string>

namespace engine {

class FileUtils {
public:
    std::string getWritablePath() const;  // ends with a separator
    void setWritablePath(const std::string& dir);
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // Full path of a resource name, or "" when there is no such file.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    static FileUtils& instance();

private:
    std::string writable_, resourceRoot_;
};

}  // namespace engine
