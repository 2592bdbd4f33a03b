#pragma once
// The app package's assets, through the NDK's asset manager, as the engine's
// asset source: every picture, frame list, font and sound name resolves as it
// does in the desktop's asset folder.
#include <android/asset_manager.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

namespace dunmarrow::android {

class AssetManagerSource : public engine::AssetSource {
public:
    // The manager must outlive the source (the host keeps its Java object).
    explicit AssetManagerSource(AAssetManager* manager) : manager_(manager) {}
    bool contains(const std::string& name) const override;
    std::optional<std::vector<unsigned char>> read(const std::string& name) const override;

private:
    AAssetManager* manager_;
    // A package never changes while it runs; sounds are looked up on every play.
    mutable std::map<std::string, bool> known_;
};

}  // namespace dunmarrow::android
