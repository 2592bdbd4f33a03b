#pragma once
// A test-only stand-in for the NDK's asset manager (libandroid's AAsset*
// functions, which the desktop lacks), backed by a folder, so the phone's
// real asset code runs here. Never part of a shipped build.
#include <android/asset_manager.h>

#include <string>

namespace standin {

// The manager for a folder; the same folder gives the same manager.
AAssetManager* assetManagerFor(const std::string& folder);
// Assets opened and not yet closed, over all managers.
int openAssets();

}  // namespace standin
