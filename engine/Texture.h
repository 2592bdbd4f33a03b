#pragma once
// Images and sprite-frame atlases. Sizes are known without a window (the
// headless mode reads image headers only); pixels are decoded on first use by
// a drawing backend.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Ref.h"
#include "Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D(std::string path, int width, int height);
    ~Texture2D() override;
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // RGBA8, row 0 at the top; decoded on first call, null if the file is unreadable.
    const unsigned char* pixels();
    // Frees the decoded pixels once a backend holds its own copy; a later
    // pixels() call decodes the file again.
    void releasePixels();
    // Slot for the drawing backend's own texture object (contract in Backend.h).
    void* backendHandle = nullptr;
    void (*backendRelease)(void*) = nullptr;

private:
    std::string path_;
    int width_, height_;
    std::vector<unsigned char> pixels_;
    bool decoded_ = false;
};

class TextureCache {
public:
    // `file` is a resource name ("Wall.png"); null (and one log line per
    // name) when it cannot be found or read.
    Texture2D* addImage(const std::string& file);
    void removeAll();
    static TextureCache& instance();

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::set<std::string> reportedMissing_;
};

// A rectangle of a texture. `rect` is in texture pixels with the origin at the
// texture's top-left corner; the frame's content size is the rect's size.
class SpriteFrame : public Ref {
public:
    SpriteFrame(std::string name, Texture2D* texture, const Rect& rect);
    const std::string& getName() const { return name_; }
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }

private:
    std::string name_;
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    // Reads an XML property-list frame file (resource name) and its texture.
    // Returns false (with one log line) when either cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Null (and one log line per name) when the frame is unknown.
    SpriteFrame* spriteFrameByName(const std::string& name);
    bool hasFrame(const std::string& name) const;
    void removeAll();
    static SpriteFrameCache& instance();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
