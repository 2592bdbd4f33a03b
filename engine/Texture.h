#pragma once
// Images and sprite-frame atlases. Sizes are known without a window (the
// headless mode reads image headers only); pixels are decoded on first use by
// a drawing backend, or ahead of it on worker threads (TextureCache::preload).
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Backend.h"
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
    // RGBA8, row 0 at the top; decoded on first call (or taken from a decode
    // the texture cache started ahead), null if the file is unreadable.
    const unsigned char* pixels();
    bool hasPixels() const { return pixels_ != nullptr; }
    // pixels() would not wait: decoded, failed, or its worker's decode is done.
    bool pixelsReady() const;
    // Frees the decoded pixels once a backend holds its own copy; a later
    // pixels() call decodes the file again.
    void releasePixels();
    // Slot for the drawing backend's own texture object (contract in Backend.h).
    void* backendHandle = nullptr;
    void (*backendRelease)(void*) = nullptr;

    struct FreePixels {
        void operator()(unsigned char* p) const;
    };
    using Pixels = std::unique_ptr<unsigned char, FreePixels>;
    struct Decoded {
        Pixels data;  // null when the file cannot be decoded
        int width = 0, height = 0;
        std::string error;
    };
    // The decoded pixels handed over to a backend that keeps them (null when
    // there are none); pixels() then decodes the file again.
    Pixels takePixels();
    // Pixels a backend kept, given back to be uploaded again without a decode.
    void givePixels(Pixels pixels);

private:
    void take(Decoded decoded);
    bool needsDecoding() const { return !decoded_ && !pending_.valid(); }
    std::string path_;
    int width_, height_;
    Pixels pixels_;
    std::future<Decoded> pending_;
    bool decoded_ = false;
    bool preloaded_ = false;  // handed to the cache's uploader
    friend class TextureCache;
};

class TextureCache {
public:
    // `file` is a resource name ("Wall.png"); null (and one log line per
    // name) when it cannot be found or read.
    Texture2D* addImage(const std::string& file);
    void removeAll();
    static TextureCache& instance();

    // The backend that makes textures ready to draw; null (headless) turns
    // preloading off, since nothing would hold the decoded pixels but memory.
    void setUploader(TextureUploader* uploader) { uploader_ = uploader; }
    TextureUploader* getUploader() const { return uploader_; }
    // While on, every image added starts decoding on a worker thread at once
    // (the launch: decoding runs while the window opens).
    void setDecodeOnAdd(bool on) { decodeOnAdd_ = on; }

    // Decodes the given textures in parallel on worker threads, then hands
    // each one not handed over before to the uploader, here on the main
    // thread. Without an uploader it does nothing. Returns how many it handed.
    int preload(const std::vector<Texture2D*>& textures);
    // The same for every texture in the cache (every atlas and image loaded).
    int preloadAll();
    std::vector<Texture2D*> all() const;
    // Hands the textures to the uploader over the coming frames instead:
    // decodes run on the workers a few pictures ahead, and each frame's
    // uploadSome() uploads one whose pixels are ready, a large one in bands
    // of rows over several frames, so that no frame waits for a decode or
    // uploads more than one band or one picture. `again` hands
    // over textures handed before (a new GL context wants them all back).
    void preloadOverFrames(const std::vector<Texture2D*>& textures, bool again = false);
    // One frame's share of those (the Director calls it every frame);
    // returns how many pictures it finished uploading.
    int uploadSome();
    // Hands over at once every texture still waiting for its frame (before
    // a new scene's first frame). Returns how many.
    int finishPreloading();
    std::size_t waitingToUpload() const { return spread_.size(); }
    // The most pixel bytes one frame's uploadSome() hands over.
    static constexpr std::size_t kBandBytes = std::size_t{1} << 20;
    // Starts decoding these on the worker threads now (they are about to be drawn).
    void decodeAhead(const std::vector<Texture2D*>& textures);
    // A second decode of the texture's file on a worker, for a backend that
    // keeps its own copy of the pixels; no future (not valid) where there
    // are no worker threads.
    std::future<Texture2D::Decoded> decodeCopy(const Texture2D& texture);

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    void decodeAhead(Texture2D& texture);
    bool needsDecodeFor(const Texture2D& texture) const;
    void topUpSpreadDecodes();
    class DecodePool;
    std::unique_ptr<DecodePool> pool_;
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::set<std::string> reportedMissing_;
    std::deque<RefPtr<Texture2D>> spread_;  // waiting for a frame of their own, in order
    TextureUploader* uploader_ = nullptr;
    bool decodeOnAdd_ = false;
};

class Node;
// Every texture a node's subtree draws from (sprites, particle systems).
std::vector<Texture2D*> texturesIn(const Node& root);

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
