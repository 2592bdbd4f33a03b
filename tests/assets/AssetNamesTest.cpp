// Every picture, atlas and sound the game's code names must exist in the
// generated assets: a typo or a forgotten frame shows up here, not in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "GameHarness.h"

namespace {

// Both ends are included: {1, 3} for "AWP%d.mp3" asks for AWP1.mp3, AWP2.mp3 and AWP3.mp3.
struct Range {
    int first, last;
};

// Patterns whose numbers the game fills in, with the range it uses.
const std::map<std::string, Range> kPatternRanges = {
    {"GameBk%d.png", {1, 20}},       {"Cover%d.png", {1, 20}},         {"TableCellSprite%d.png", {1, 20}},
    {"LSNpcAnim0%d.png", {1, 8}},    {"LSNpcAnim1%d.png", {1, 8}},     {"LSHostageRescued%d.png", {0, 3}},
    {"LSHelicopter%d.png", {1, 12}}, {"LSHelicopter2%d.png", {1, 12}}, {"AWP%d.mp3", {1, 3}},
    {"Pistol%d.mp3", {1, 3}},        {"MachineGun%d2.mp3", {1, 3}},
};

// Looks only at .cpp files directly in Classes: headers and subfolders are not read. The set keeps
// a name used in several places once.
std::set<std::string> namesInGameCode() {
    // Matches a quoted literal without spaces that ends in one of the three extensions; group 1 is
    // the name without its quotes. A name put together from pieces at run time is not found.
    const std::regex literal(R"re("([^"\s]+\.(png|plist|mp3))")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DUNMARROW_SOURCE_DIR "/Classes")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string, so it must be a named variable that outlives
        // the loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

// The pattern must contain "%d", otherwise replace throws. "MachineGun%d2.mp3" with 3 gives
// "MachineGun32.mp3".
std::string expand(const std::string& pattern, int n) {
    std::string out = pattern;
    out.replace(out.find("%d"), 2, std::to_string(n));
    return out;
}

class AssetNames : public ::testing::Test {
protected:
    void SetUp() override { harness.loadAtlases(); }
    bool exists(const std::string& name) const {
        return engine::SpriteFrameCache::instance().hasFrame(name) ||
               !engine::FileUtils::instance().fullPathForFilename(name).empty();
    }
    GameHarness harness;
};

TEST_F(AssetNames, EveryNameTheGameUsesIsGenerated) {
    const auto names = namesInGameCode();
    // Without this floor, a scan that read nothing would leave no name to miss and the test would
    // pass.
    ASSERT_GT(names.size(), 50u) << "the scan found too few names to be meaningful";
    std::vector<std::string> missing;
    for (const auto& name : names) {
        if (name.find("%d") == std::string::npos) {
            if (!exists(name)) missing.push_back(name);
            continue;
        }
        // With a listed range every number must exist, and each gap is reported under its expanded
        // name.
        if (auto range = kPatternRanges.find(name); range != kPatternRanges.end()) {
            for (int n = range->second.first; n <= range->second.last; ++n)
                if (!exists(expand(name, n))) missing.push_back(expand(name, n));
            continue;
        }
        // Without a listed range, one hit from 0 to 30 is enough, so gaps in such a series go
        // unnoticed.
        bool any = false;
        for (int n = 0; n <= 30 && !any; ++n) any = exists(expand(name, n));
        if (!any) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string list;
        for (const auto& m : missing) list += "\n  " + m;
        return "missing assets:" + list;
    }();
}

TEST_F(AssetNames, MissingPictureIsReportedNotFatal) {
    EXPECT_EQ(engine::Sprite::create("NoSuchPicture.png"), nullptr);
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("NoSuchFrame.png"), nullptr);
    engine::Sprite::create("NoSuchPicture.png");
    int reports = 0;
    // Each line that mentions the picture adds one; it was asked for twice above.
    for (const auto& line : harness.trace()) reports += line.find("NoSuchPicture.png") != std::string::npos;
    EXPECT_EQ(reports, 1) << "a missing picture is logged once, however often it is asked for";
}

}  // namespace
