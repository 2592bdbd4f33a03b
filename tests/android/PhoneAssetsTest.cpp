// The phone's assets: the engine's file access over the NDK's asset manager
// (here its folder-backed stand-in) resolves every name the game uses as the
// desktop's asset folder does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AndroidLog.h"
#include "AssetManagerSource.h"
#include "AssetManagerStandIn.h"
#include "GameHarness.h"
#include "engine/Engine.h"

using dunmarrow::android::AssetManagerSource;

namespace {

void readFromThePackage() {
    engine::FileUtils::instance().setAssetSource(
        std::make_unique<AssetManagerSource>(standin::assetManagerFor(DUNMARROW_ASSET_DIR)));
}

std::vector<std::string> missingLines(const std::vector<std::string>& trace) {
    std::vector<std::string> lines;
    for (const auto& line : trace)
        if (line.find("missing") != std::string::npos || line.find("unreadable") != std::string::npos)
            lines.push_back(line);
    return lines;
}

struct Launch {
    std::string dump;
    std::vector<unsigned char> atlasPixels;
    std::vector<std::string> missing;
};

// The first launch and two seconds of the story, the picture of the first
// atlas and what was reported missing.
Launch launchTheGame(bool fromThePackage) {
    GameHarness h;
    if (fromThePackage) readFromThePackage();
    h.launch();
    h.wait(2);
    Launch result;
    result.dump = engine::dumpTree(h.runningScene(), false);
    engine::Texture2D* atlas = engine::TextureCache::instance().addImage("texture1.png");
    if (atlas && atlas->pixels())
        result.atlasPixels.assign(atlas->pixels(),
                                  atlas->pixels() + 4 * atlas->getPixelsWide() * atlas->getPixelsHigh());
    result.missing = missingLines(h.trace());
    return result;
}

TEST(PhoneAssets, TheGameLaunchesFromThePackageAsFromTheFolder) {
    const Launch folder = launchTheGame(false);
    const Launch package = launchTheGame(true);
    EXPECT_TRUE(package.missing.empty()) << package.missing.front();
    EXPECT_EQ(package.dump, folder.dump);
    ASSERT_FALSE(package.atlasPixels.empty());
    EXPECT_TRUE(package.atlasPixels == folder.atlasPixels);
    EXPECT_EQ(standin::openAssets(), 0) << "every asset opened is closed again";
}

TEST(PhoneAssets, EveryKindOfNameResolvesInThePackage) {
    GameHarness h;
    readFromThePackage();
    engine::FileUtils& files = engine::FileUtils::instance();
    for (const std::string name : {"coordinates1.plist", "helicopter.png", "bkMusic.mp3", "fonts/DejaVuSans.ttf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.fullPathForFilename(name), name);
        const auto data = files.getFileData(files.fullPathForFilename(name));
        ASSERT_TRUE(data.has_value());
        EXPECT_FALSE(data->empty());
    }
    EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("NPC.plist", "NPC.png"));
}

TEST(PhoneAssets, AMissingAssetIsNullWithOneLogLine) {
    GameHarness h;
    readFromThePackage();
    engine::FileUtils& files = engine::FileUtils::instance();
    EXPECT_EQ(files.fullPathForFilename("nowhere.png"), "");
    EXPECT_EQ(files.fullPathForFilename("fonts"), "") << "a folder is no asset";
    EXPECT_FALSE(files.getFileData("nowhere.png").has_value());
    EXPECT_EQ(engine::TextureCache::instance().addImage("nowhere.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::instance().addImage("nowhere.png"), nullptr);
    EXPECT_FALSE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("nowhere.plist", "nowhere.png"));
    EXPECT_EQ(h.countTraced("log missing image nowhere.png"), 1);
    EXPECT_EQ(h.countTraced("log missing sprite-frame list nowhere.plist"), 1);
}

TEST(PhoneAssets, TheSaveAndTheSettingsStayFilesInTheWritableDirectory) {
    GameHarness h;
    readFromThePackage();
    h.launch();
    h.step();
    engine::UserDefault::instance().setBoolForKey("hasMusic", false);
    engine::UserDefault::instance().flush();
    const std::string settings = engine::FileUtils::instance().getWritablePath() + "UserDefault.xml";
    EXPECT_TRUE(engine::FileUtils::instance().getFileData(h.dbPath()).has_value());
    EXPECT_EQ(h.sqlInt("select count(*) from weaponInfo"), 11);
    EXPECT_TRUE(std::filesystem::is_regular_file(settings));
    EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey("hasMusic", true));
}

// Debian's liblog writes to standard error where a phone has logcat.
TEST(PhoneLog, LogLinesAndAlertsReachThePlatformLog) {
    GameHarness h;
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    dup2(fileno(captured), fileno(stderr));
    dunmarrow::android::routeLogToPlatform();
    engine::log("Android- KeyBackClicked! %d%%", 100);
    engine::messageBox("no %s here", "Assert");
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    engine::setLogOutput(nullptr);

    std::rewind(captured);
    std::string text;
    for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured)) text.push_back(static_cast<char>(c));
    std::fclose(captured);
    EXPECT_NE(text.find("Android- KeyBackClicked! 100%"), std::string::npos) << text;
    EXPECT_NE(text.find("Assert: no %s here"), std::string::npos) << text;
    EXPECT_NE(text.find(dunmarrow::android::kLogTag), std::string::npos) << text;
    EXPECT_TRUE(h.traced("log Android- KeyBackClicked! 100%")) << "the trace still sees every line";
}

}  // namespace
