#include "AssetManagerStandIn.h"

#include <android/asset_manager_jni.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct AAssetManager {
    std::string folder;
};

struct AAsset {
    std::vector<char> data;
    std::size_t position = 0;
};

namespace {

std::map<std::string, std::unique_ptr<AAssetManager>>& managers() {
    static std::map<std::string, std::unique_ptr<AAssetManager>> all;
    return all;
}

std::map<AAsset*, std::unique_ptr<AAsset>>& open() {
    static std::map<AAsset*, std::unique_ptr<AAsset>> all;
    return all;
}

// The engine's decode workers open and close assets while the main thread
// does too; the phone's asset manager allows that, so the stand-in must.
std::mutex& openGuard() {
    static std::mutex guard;
    return guard;
}

}  // namespace

namespace standin {

AAssetManager* assetManagerFor(const std::string& folder) {
    auto& slot = managers()[folder];
    if (!slot) slot = std::make_unique<AAssetManager>(AAssetManager{folder});
    return slot.get();
}

int openAssets() {
    const std::scoped_lock lock(openGuard());
    return static_cast<int>(open().size());
}

}  // namespace standin

extern "C" {

// The Java stand-in of android.content.res.AssetManager names its folder
// in a field "folder".
AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    if (!env || !assetManager) return nullptr;
    jclass cls = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(cls, "folder", "Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (!field) {
        env->ExceptionClear();
        return nullptr;
    }
    auto text = static_cast<jstring>(env->GetObjectField(assetManager, field));
    if (!text) return nullptr;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    AAssetManager* manager = standin::assetManagerFor(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return manager;
}

// As on a phone: names are relative to the package's assets folder; a
// leading '/' or a directory is not an asset.
AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int /*mode*/) {
    if (!mgr || !filename || filename[0] == '/') return nullptr;
    const std::filesystem::path path = std::filesystem::path(mgr->folder) / filename;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto asset = std::make_unique<AAsset>();
    asset->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    AAsset* handle = asset.get();
    const std::scoped_lock lock(openGuard());
    open()[handle] = std::move(asset);
    return handle;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    if (!asset) return -1;
    const std::size_t n = std::min(count, asset->data.size() - asset->position);
    std::memcpy(buf, asset->data.data() + asset->position, n);
    asset->position += n;
    return static_cast<int>(n);
}

off_t AAsset_getLength(AAsset* asset) { return asset ? static_cast<off_t>(asset->data.size()) : -1; }

off64_t AAsset_getLength64(AAsset* asset) { return asset ? static_cast<off64_t>(asset->data.size()) : -1; }

void AAsset_close(AAsset* asset) {
    const std::scoped_lock lock(openGuard());
    open().erase(asset);
}

}  // extern "C"
