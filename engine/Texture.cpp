#include "Texture.h"

#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "Director.h"
#include "ParticleSystem.h"
#include "Services.h"
#include "Sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {

namespace {

// Takes over the reference a fresh allocation starts with.
template <class T>
RefPtr<T> adopt(T* object) {
    RefPtr<T> held(object);
    object->release();
    return held;
}

// "{{x,y},{w,h}}", "{x,y}" and the like: the numbers in order.
std::vector<float> numbersIn(const char* text) {
    std::vector<float> numbers;
    if (text == nullptr) return numbers;
    const char* p = text;
    while (*p != '\0') {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float value = std::strtof(p, &end);
            if (end != p) {
                numbers.push_back(value);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return numbers;
}

// The value element that follows <key>name</key> in a plist dict, or null.
const tinyxml2::XMLElement* valueForKey(const tinyxml2::XMLElement* dict, const char* name) {
    if (dict == nullptr) return nullptr;
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement("key"); e != nullptr;
         e = e->NextSiblingElement("key")) {
        const char* text = e->GetText();
        if (text != nullptr && std::strcmp(text, name) == 0) return e->NextSiblingElement();
    }
    return nullptr;
}

float numberValue(const tinyxml2::XMLElement* e) {
    if (e == nullptr || e->GetText() == nullptr) return 0;
    return std::strtof(e->GetText(), nullptr);
}

// The frame rectangle of one entry: format 2/3 write "frame" as a rect string,
// formats 0 and 1 separate numbers or "textureRect".
bool frameRect(const tinyxml2::XMLElement* entry, Rect& rect, bool& rotated) {
    rotated = false;
    if (const auto* r = valueForKey(entry, "rotated")) rotated = std::strcmp(r->Name(), "true") == 0;
    if (const auto* r = valueForKey(entry, "textureRotated")) rotated = std::strcmp(r->Name(), "true") == 0;
    for (const char* key : {"frame", "textureRect"}) {
        if (const auto* f = valueForKey(entry, key)) {
            const std::vector<float> n = numbersIn(f->GetText());
            if (n.size() != 4) return false;
            rect = Rect(n[0], n[1], n[2], n[3]);
            return true;
        }
    }
    const auto* w = valueForKey(entry, "width");
    const auto* h = valueForKey(entry, "height");
    if (w == nullptr || h == nullptr) return false;
    rect = Rect(numberValue(valueForKey(entry, "x")), numberValue(valueForKey(entry, "y")), numberValue(w),
                numberValue(h));
    return true;
}

// A frame is drawn from its texture's pixels: one that reaches outside them
// (or has no size to speak of) would read beyond them, or ask for a picture
// of any size at all.
bool liesInside(const Rect& rect, const Texture2D& texture) {
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return false;
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= static_cast<float>(texture.getPixelsWide()) &&
           y + h <= static_cast<float>(texture.getPixelsHigh());
}

// Pictures and frame lists in an asset source (a phone's app package) are
// not files on disk: they are read whole and decoded from memory.
bool readImageInfo(const std::string& path, int& w, int& h, int& channels) {
    const FileUtils& files = FileUtils::instance();
    if (!files.inAssetSource(path)) return stbi_info(path.c_str(), &w, &h, &channels) != 0;
    const auto data = files.getFileData(path);
    return data && stbi_info_from_memory(data->data(), static_cast<int>(data->size()), &w, &h, &channels) != 0;
}

unsigned char* decodeImage(const std::string& path, int& w, int& h, int& channels) {
    const FileUtils& files = FileUtils::instance();
    if (!files.inAssetSource(path)) return stbi_load(path.c_str(), &w, &h, &channels, 4);
    const auto data = files.getFileData(path);
    if (!data) return nullptr;
    return stbi_load_from_memory(data->data(), static_cast<int>(data->size()), &w, &h, &channels, 4);
}

tinyxml2::XMLError loadXml(tinyxml2::XMLDocument& doc, const std::string& path) {
    const FileUtils& files = FileUtils::instance();
    if (!files.inAssetSource(path)) return doc.LoadFile(path.c_str());
    const auto data = files.getFileData(path);
    if (!data) return tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    return doc.Parse(reinterpret_cast<const char*>(data->data()), data->size());
}

}  // namespace

// ---- Texture2D ----

void Texture2D::FreePixels::operator()(unsigned char* p) const { stbi_image_free(p); }

namespace {
// Runs on any thread: stb_image keeps its failure reason per thread.
Texture2D::Decoded decodeFile(const std::string& path) {
    Texture2D::Decoded d;
    int channels = 0;
    d.data.reset(decodeImage(path, d.width, d.height, channels));
    if (d.data == nullptr) {
        const char* why = stbi_failure_reason();  // none when the package could not even be read
        d.error = why ? why : "cannot be read";
    }
    return d;
}
}  // namespace

Texture2D::Texture2D(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height) {}

Texture2D::~Texture2D() {
    // A decode still running is not waited for: its worker finishes into the
    // task's shared state, which outlives this texture, and the pixels go with it.
    if (backendRelease != nullptr && backendHandle != nullptr) backendRelease(backendHandle);
}

void Texture2D::take(Decoded d) {
    decoded_ = true;
    if (d.data == nullptr) {
        log("cannot decode image %s: %s", path_.c_str(), d.error.c_str());
        return;
    }
    // stb's own buffer is kept: copying it would hold the picture twice for a moment.
    pixels_ = std::move(d.data);
    width_ = d.width;
    height_ = d.height;
}

const unsigned char* Texture2D::pixels() {
    if (pending_.valid())
        take(pending_.get());
    else if (!decoded_)
        take(decodeFile(path_));
    return pixels_.get();
}

bool Texture2D::pixelsReady() const {
    if (pending_.valid()) return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return decoded_;
}

void Texture2D::releasePixels() {
    if (pending_.valid()) pending_.get();
    pixels_.reset();
    decoded_ = false;
}

Texture2D::Pixels Texture2D::takePixels() {
    if (pending_.valid()) pending_.get();
    decoded_ = false;
    return std::move(pixels_);
}

void Texture2D::givePixels(Pixels pixels) {
    pending_ = {};  // a decode still running is not waited for: its result is dropped
    pixels_ = std::move(pixels);
    decoded_ = pixels_ != nullptr;
}

// ---- TextureCache ----

// A few worker threads, started on the first decode. Few, because each decode
// holds about twice its picture while it inflates: a thread per picture would
// hold every atlas twice over at once. Closing finishes what is queued, so
// every future handed out gets its pixels.
class TextureCache::DecodePool {
public:
    DecodePool() = default;
    ~DecodePool() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    std::future<Texture2D::Decoded> submit(const std::string& path) {
        std::packaged_task<Texture2D::Decoded()> task([path] { return decodeFile(path); });
        std::future<Texture2D::Decoded> result = task.get_future();
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            if (threads_.size() < kWorkers) threads_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
        return result;
    }

    static constexpr std::size_t kWorkers = 3;

private:
    void work() {
        for (;;) {
            std::packaged_task<Texture2D::Decoded()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
                if (queue_.empty()) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Texture2D::Decoded()>> queue_;
    std::vector<std::thread> threads_;
    bool closing_ = false;
};

TextureCache::TextureCache() : pool_(std::make_unique<DecodePool>()) {}

// The textures go first: one that another owner keeps holds a finished decode.
TextureCache::~TextureCache() { textures_.clear(); }

// A browser build without threads has no workers to decode ahead on: each
// picture is decoded where it is first drawn, as in a headless run.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThreads = false;
#else
constexpr bool kWorkerThreads = true;
#endif

void TextureCache::decodeAhead(Texture2D& texture) {
    if (kWorkerThreads && needsDecodeFor(texture)) texture.pending_ = pool_->submit(texture.path_);
}

// A picture the backend already holds is not decoded again.
bool TextureCache::needsDecodeFor(const Texture2D& texture) const {
    return texture.needsDecoding() && !(uploader_ != nullptr && uploader_->holds(texture));
}

void TextureCache::decodeAhead(const std::vector<Texture2D*>& textures) {
    for (Texture2D* t : textures)
        if (t != nullptr) decodeAhead(*t);
}

std::future<Texture2D::Decoded> TextureCache::decodeCopy(const Texture2D& texture) {
    if (!kWorkerThreads) return {};
    return pool_->submit(texture.path_);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (const auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    int w = 0, h = 0, channels = 0;
    if (path.empty() || !readImageInfo(path, w, h, channels)) {
        if (reportedMissing_.insert(file).second)
            log("missing image %s%s", file.c_str(), path.empty() ? "" : " (not a readable PNG)");
        return nullptr;
    }
    auto texture = adopt(allocate<Texture2D>(path, w, h));
    textures_[file] = texture;
    if (decodeOnAdd_) decodeAhead(*texture);
    return texture.get();
}

int TextureCache::preload(const std::vector<Texture2D*>& textures) {
    if (uploader_ == nullptr) return 0;
    std::vector<Texture2D*> due;
    for (Texture2D* t : textures)
        if (t != nullptr && !t->preloaded_ && std::find(due.begin(), due.end(), t) == due.end()) due.push_back(t);
    // Decodes run a few pictures ahead of the uploads: enough to keep every
    // worker busy while the main thread uploads, few enough that decoded
    // pictures do not pile up waiting for it (they are the launch's peak).
    std::size_t queued = 0;
    for (std::size_t uploaded = 0; uploaded < due.size(); ++uploaded) {
        for (; queued < due.size() && queued <= uploaded + DecodePool::kWorkers; ++queued) decodeAhead(*due[queued]);
        Texture2D* t = due[uploaded];
        t->preloaded_ = true;
        if (t->pixels() != nullptr) uploader_->uploadAhead(*t);
    }
    return static_cast<int>(due.size());
}

void TextureCache::preloadOverFrames(const std::vector<Texture2D*>& textures, bool again) {
    if (uploader_ == nullptr) return;
    for (Texture2D* t : textures) {
        if (t == nullptr || (t->preloaded_ && !again)) continue;
        if (std::find(spread_.begin(), spread_.end(), t) != spread_.end()) continue;
        t->preloaded_ = true;
        spread_.emplace_back(t);
    }
    topUpSpreadDecodes();
}

// As at launch, decodes run only a few pictures ahead of the uploads, so
// decoded pictures do not pile up waiting for their frame.
void TextureCache::topUpSpreadDecodes() {
    const std::size_t ahead = std::min(spread_.size(), DecodePool::kWorkers + 1);
    for (std::size_t i = 0; i < ahead; ++i) decodeAhead(*spread_[i]);
}

int TextureCache::uploadSome() {
    if (uploader_ == nullptr) return 0;
    // Those drawn meanwhile were uploaded on their first use.
    std::erase_if(spread_, [this](const RefPtr<Texture2D>& t) { return uploader_->holds(*t); });
    const std::size_t window = std::min(spread_.size(), DecodePool::kWorkers + 1);
    for (std::size_t i = 0; i < window; ++i) {
        if (!spread_[i]->pixelsReady()) continue;
        const RefPtr<Texture2D> next = spread_[i];
        const bool decoded = next->pixels() != nullptr;
        spread_.erase(spread_.begin() + static_cast<std::ptrdiff_t>(i));
        // A large picture goes first in line until its last band is in, so
        // that only one at a time holds its decoded pixels waiting.
        if (decoded && !uploader_->uploadRows(*next, kBandBytes)) {
            spread_.push_front(next);
            return 0;
        }
        topUpSpreadDecodes();
        return decoded ? 1 : 0;
    }
    return 0;
}

int TextureCache::finishPreloading() {
    int handed = 0;
    while (!spread_.empty()) {
        topUpSpreadDecodes();
        const RefPtr<Texture2D> next = spread_.front();
        spread_.pop_front();
        if (uploader_ == nullptr || uploader_->holds(*next)) continue;
        if (next->pixels() != nullptr) uploader_->uploadAhead(*next);
        ++handed;
    }
    return handed;
}

std::vector<Texture2D*> TextureCache::all() const {
    std::vector<Texture2D*> every;
    every.reserve(textures_.size());
    for (const auto& entry : textures_) every.push_back(entry.second.get());
    return every;
}

int TextureCache::preloadAll() { return preload(all()); }

void TextureCache::removeAll() {
    spread_.clear();
    textures_.clear();
    reportedMissing_.clear();
}

TextureCache& TextureCache::instance() { return Director::instance().getTextureCache(); }

namespace {
void collectTextures(const Node& node, std::vector<Texture2D*>& out) {
    Texture2D* texture = nullptr;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node))
        texture = sprite->getTexture();
    else if (const auto* particles = dynamic_cast<const ParticleSystemQuad*>(&node))
        texture = particles->getTexture();
    if (texture != nullptr && std::find(out.begin(), out.end(), texture) == out.end()) out.push_back(texture);
    for (const Node* child : node.getChildren()) collectTextures(*child, out);
}
}  // namespace

std::vector<Texture2D*> texturesIn(const Node& root) {
    std::vector<Texture2D*> out;
    collectTextures(root, out);
    return out;
}

// ---- SpriteFrame ----

SpriteFrame::SpriteFrame(std::string name, Texture2D* texture, const Rect& rect)
    : name_(std::move(name)), texture_(texture), rect_(rect) {}

// ---- SpriteFrameCache ----

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string path = FileUtils::instance().fullPathForFilename(plist);
    if (path.empty()) {
        log("missing sprite-frame list %s", plist.c_str());
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (loadXml(doc, path) != tinyxml2::XML_SUCCESS) {
        log("unreadable sprite-frame list %s: %s", plist.c_str(), doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* top = root != nullptr ? root->FirstChildElement("dict") : nullptr;
    const tinyxml2::XMLElement* frames = valueForKey(top, "frames");
    if (frames == nullptr || std::strcmp(frames->Name(), "dict") != 0) {
        log("sprite-frame list %s has no frames", plist.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::instance().addImage(textureFile);
    if (texture == nullptr) return false;

    bool reportedRotation = false;
    for (const tinyxml2::XMLElement* key = frames->FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* entry = key->NextSiblingElement();
        const char* name = key->GetText();
        if (name == nullptr || entry == nullptr || std::strcmp(entry->Name(), "dict") != 0) continue;
        Rect rect;
        bool rotated = false;
        if (!frameRect(entry, rect, rotated)) {
            log("sprite-frame list %s: frame %s has no rectangle", plist.c_str(), name);
            continue;
        }
        if (!liesInside(rect, *texture)) {
            // Told here, once, as a missing frame is when it is asked for.
            log("sprite-frame list %s: frame %s does not lie inside %s", plist.c_str(), name, textureFile.c_str());
            reportedMissing_.insert(name);
            frames_.erase(name);
            continue;
        }
        if (rotated && !reportedRotation) {
            // Rotated packing is not supported: such frames are shown as packed.
            log("sprite-frame list %s has rotated frames", plist.c_str());
            reportedRotation = true;
        }
        frames_[name] = adopt(allocate<SpriteFrame>(name, texture, rect));
        reportedMissing_.erase(name);
    }
    return true;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (const auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    if (reportedMissing_.insert(name).second) log("missing sprite frame %s", name.c_str());
    return nullptr;
}

bool SpriteFrameCache::hasFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeAll() {
    frames_.clear();
    reportedMissing_.clear();
}

SpriteFrameCache& SpriteFrameCache::instance() { return Director::instance().getSpriteFrameCache(); }

}  // namespace engine
