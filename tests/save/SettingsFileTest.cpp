// A settings file that other programs filled with keys of their own: every
// key is kept through the game's own writes, and a large file is written
// off the main thread (flush waits for it). A value the file holds already
// is not written again, unless writing it failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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

ino_t inodeOf(const std::string& path) {
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(SettingsFile, AValueTheFileHoldsIsWrittenOnlyAfterItsWriteFailed) {
    GameHarness h;
    const std::string path = h.dataDir() + "UserDefault.xml";
    writeFile(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n<hasMusic>true</hasMusic>\n"
              "<hasEffect>true</hasEffect>\n<hasVibration>true</hasVibration>\n</userDefaultRoot>\n");
    const ino_t asWritten = inodeOf(path);
    ASSERT_NE(asWritten, 0u);
    // The launch stores every switch; each is what the file says already.
    h.launch();
    EXPECT_EQ(inodeOf(path), asWritten);

    // The file is written by a rename, which a folder of the temporary
    // file's name makes fail; the same value set again once it is gone is
    // then written.
    auto& store = engine::UserDefault::instance();
    std::filesystem::create_directory(path + ".tmp");
    store.setBoolForKey("hasEffect", false);
    EXPECT_EQ(inodeOf(path), asWritten);
    std::filesystem::remove(path + ".tmp");
    store.setBoolForKey("hasEffect", false);
    EXPECT_NE(readFile(path).find("<hasEffect>false</hasEffect>"), std::string::npos);
    const ino_t rewritten = inodeOf(path);
    store.setBoolForKey("hasEffect", false);
    EXPECT_EQ(inodeOf(path), rewritten);
}

}  // namespace
