// A settings file that other programs filled with keys of their own: every
// key is kept through the game's own writes, and a large file is written
// off the main thread (flush waits for it).
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "SaveFiles.h"
#include "engine/Engine.h"

namespace {

constexpr int kForeignKeys = 3 * static_cast<int>(engine::UserDefault::kKeysWrittenAtOnce);

std::string settingsWithForeignKeys() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
    for (int i = 0; i < kForeignKeys; ++i)
        xml += "<other" + std::to_string(i) + ">" + std::to_string(i * 7) + "</other" + std::to_string(i) + ">\n";
    return xml + "<otherText>a &amp; b &lt;c&gt;</otherText>\n<hasEffect>true</hasEffect>\n</userDefaultRoot>\n";
}

TEST(SettingsFile, ForeignKeysSurviveTheGamesWritesOfALargeFile) {
    GameHarness h;
    writeFile(h.dataDir() + "UserDefault.xml", settingsWithForeignKeys());
    h.launch();
    auto& store = engine::UserDefault::instance();
    store.setBoolForKey("hasEffect", false);
    store.setBoolForKey("hasEffect", true);
    store.setBoolForKey("hasVibration", false);
    store.flush();
    const std::string written = readFile(h.dataDir() + "UserDefault.xml");

    // The file as a fresh store reads it.
    GameHarness again;
    writeFile(again.dataDir() + "UserDefault.xml", written);
    auto& reread = engine::UserDefault::instance();
    EXPECT_TRUE(reread.getBoolForKey("hasEffect", false));
    EXPECT_FALSE(reread.getBoolForKey("hasVibration", true));
    EXPECT_TRUE(reread.getBoolForKey("hasMusic", false));
    EXPECT_EQ(reread.getStringForKey("otherText"), "a & b <c>");
    for (const int i : {0, 1, kForeignKeys / 2, kForeignKeys - 1})
        EXPECT_EQ(reread.getIntegerForKey("other" + std::to_string(i), -1), i * 7) << i;
}

}  // namespace
