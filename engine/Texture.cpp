#include "Texture.h"

#include <tinyxml2.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Director.h"
#include "Services.h"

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

Texture2D::Texture2D(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height) {}

Texture2D::~Texture2D() {
    if (backendRelease != nullptr && backendHandle != nullptr) backendRelease(backendHandle);
}

const unsigned char* Texture2D::pixels() {
    if (!decoded_) {
        decoded_ = true;
        int w = 0, h = 0, channels = 0;
        unsigned char* data = decodeImage(path_, w, h, channels);
        if (data == nullptr) {
            log("cannot decode image %s: %s", path_.c_str(), stbi_failure_reason());
        } else {
            pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            stbi_image_free(data);
            width_ = w;
            height_ = h;
        }
    }
    return pixels_.empty() ? nullptr : pixels_.data();
}

void Texture2D::releasePixels() {
    std::vector<unsigned char>().swap(pixels_);
    decoded_ = false;
}

// ---- TextureCache ----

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
    return texture.get();
}

void TextureCache::removeAll() {
    textures_.clear();
    reportedMissing_.clear();
}

TextureCache& TextureCache::instance() { return Director::instance().getTextureCache(); }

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
