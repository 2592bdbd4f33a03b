/*
 * Looks up and reads files in the app package through one opener, whose handle closes the asset
 * when it leaves scope. Whether a name exists is remembered after the first lookup, misses
 * included; contents are read afresh on each call.
 */
#include "AssetManagerSource.h"

#include <memory>

namespace dunmarrow::android {

namespace {

struct CloseAsset {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
using AssetHandle = std::unique_ptr<AAsset, CloseAsset>;

AssetHandle open(AAssetManager* manager, const std::string& name, int mode) {
    // A null handle here becomes false in contains and nullopt in read.
    if (!manager || name.empty()) return nullptr;
    return AssetHandle(AAssetManager_open(manager, name.c_str(), mode));
}

}  // namespace

bool AssetManagerSource::contains(const std::string& name) const {
    if (const auto it = known_.find(name); it != known_.end()) return it->second;
    const bool present = open(manager_, name, AASSET_MODE_UNKNOWN) != nullptr;
    known_[name] = present;
    return present;
}

std::optional<std::vector<unsigned char>> AssetManagerSource::read(const std::string& name) const {
    const AssetHandle asset = open(manager_, name, AASSET_MODE_BUFFER);
    if (!asset) return std::nullopt;
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) return std::nullopt;
    std::vector<unsigned char> data(static_cast<std::size_t>(length));
    std::size_t filled = 0;
    // AAsset_read may give fewer bytes than asked, so each pass appends at filled. A zero-length
    // asset skips the loop and returns an empty vector, not nullopt.
    while (filled < data.size()) {
        const int got = AAsset_read(asset.get(), data.data() + filled, data.size() - filled);
        if (got <= 0) return std::nullopt;  // a short or failed read is no picture at all
        filled += static_cast<std::size_t>(got);
    }
    return data;
}

}  // namespace dunmarrow::android
