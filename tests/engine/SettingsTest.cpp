// The settings store: round trip through the file, atomic writes, damaged files.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& content) { std::ofstream(p) << content; }

const char* const kGoodFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n<hasMusic>false</hasMusic>\n"
    "<hasEffect>true</hasEffect>\n</userDefaultRoot>\n";

class engineSettings : public EngineTest {
protected:
    std::filesystem::path file() const { return dataDir_ / "UserDefault.xml"; }
    // A new store instance reading the same directory, as on the next launch.
    void relaunch() {
        Director::reset();
        FileUtils::instance().setWritablePath(dataDir_.string());
        Trace::setSink([this](const std::string& line) { trace_.push_back(line); });
    }
};

TEST_F(engineSettings, ValuesSurviveARelaunchInTheDocumentedFile) {
    UserDefault& store = UserDefault::instance();
    EXPECT_TRUE(store.getBoolForKey("hasMusic", true));
    EXPECT_FALSE(store.hasKey("hasMusic"));
    store.setBoolForKey("hasMusic", false);
    store.setBoolForKey("hasEffect", true);
    store.setIntegerForKey("volume", -7);
    store.setStringForKey("player", "Ann & <Bob>");
    EXPECT_EQ(store.filePath(), (dataDir_ / "UserDefault.xml").string());
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "UserDefault.xml.tmp"));
    const std::string text = readFile(file());
    EXPECT_NE(text.find("<userDefaultRoot>"), std::string::npos);
    EXPECT_NE(text.find("<hasMusic>false</hasMusic>"), std::string::npos);

    relaunch();
    UserDefault& again = UserDefault::instance();
    EXPECT_FALSE(again.getBoolForKey("hasMusic", true));
    EXPECT_TRUE(again.getBoolForKey("hasEffect", false));
    EXPECT_EQ(again.getIntegerForKey("volume"), -7);
    EXPECT_EQ(again.getStringForKey("player"), "Ann & <Bob>");
    EXPECT_TRUE(again.getBoolForKey("hasVibration", true));
    EXPECT_EQ(traced("log"), 0u);
}

struct DamageCase {
    const char* label;
    std::function<void(const std::filesystem::path& file)> damage;
    bool readable;  // whether the old values are still there
    bool logged;    // whether the damage is reported (once)
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class engineSettingsDamage : public engineSettings, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(engineSettingsDamage, NeverBreaksReadingAndTheNextWriteRepairsTheFile) {
    const DamageCase c = GetParam();
    c.damage(file());
    UserDefault& store = UserDefault::instance();
    EXPECT_EQ(store.getBoolForKey("hasMusic", true), !c.readable);
    EXPECT_EQ(traced("log"), c.logged ? 1u : 0u);
    store.getBoolForKey("hasEffect", false);
    EXPECT_EQ(traced("log"), c.logged ? 1u : 0u);

    store.setBoolForKey("hasVibration", false);
    relaunch();
    EXPECT_FALSE(UserDefault::instance().getBoolForKey("hasVibration", true));
    EXPECT_EQ(UserDefault::instance().getBoolForKey("hasMusic", true), !c.readable);
}

INSTANTIATE_TEST_SUITE_P(
    Files, engineSettingsDamage,
    ::testing::Values(
        DamageCase{"leftoverTemporaryBesideAGoodFile",
                   [](const auto& f) {
                       writeFile(f, kGoodFile);
                       writeFile(f.string() + ".tmp", "<userDefaultRoot><hasMus");
                   },
                   true, false},
        DamageCase{"onlyALeftoverTemporary", [](const auto& f) { writeFile(f.string() + ".tmp", kGoodFile); }, false,
                   false},
        DamageCase{"truncated", [](const auto& f) { writeFile(f, std::string(kGoodFile).substr(0, 60)); }, false, true},
        DamageCase{"empty", [](const auto& f) { writeFile(f, ""); }, false, true},
        DamageCase{"garbage", [](const auto& f) { writeFile(f, "\x01\x02 not xml at all"); }, false, true},
        DamageCase{"foreignRoot",
                   [](const auto& f) { writeFile(f, "<settings><hasMusic>false</hasMusic></settings>"); }, false,
                   true}),
    [](const auto& tc) { return std::string(tc.param.label); });

// While it lives, no file of this process grows past `bytes`: a write beyond
// fails half-way with EFBIG instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldSignal_{};
};

TEST_F(engineSettings, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    UserDefault& store = UserDefault::instance();
    store.setBoolForKey("hasMusic", false);
    const std::string before = readFile(file());
    ASSERT_NE(before.find("<hasMusic>false</hasMusic>"), std::string::npos);
    {
        const FileSizeLimit limit(before.size() + 16);
        store.setStringForKey("player", std::string(400, 'x'));  // the disk fills up inside this write
    }
    EXPECT_EQ(readFile(file()), before) << "a reader would have seen a partial file";
    const std::size_t logged = traced("log");
    relaunch();
    EXPECT_FALSE(UserDefault::instance().getBoolForKey("hasMusic", true));
    EXPECT_EQ(UserDefault::instance().getStringForKey("player"), "");
    EXPECT_EQ(traced("log"), logged) << "the file read on the next launch is damaged";
}

TEST_F(engineSettings, AFileThatCannotBeOpenedCountsAsEmpty) {
    std::filesystem::create_directories(file());  // a directory where the file should be
    UserDefault& store = UserDefault::instance();
    EXPECT_TRUE(store.getBoolForKey("hasMusic", true));
    EXPECT_EQ(traced("log"), 1u);
    store.setBoolForKey("hasMusic", false);  // cannot replace a directory: logged, kept in memory
    EXPECT_FALSE(store.getBoolForKey("hasMusic", true));
    EXPECT_EQ(traced("log"), 2u);
    // Every later write fails the same way: once is enough.
    store.setBoolForKey("hasEffect", true);
    store.flush();
    EXPECT_TRUE(store.getBoolForKey("hasEffect", false));
    EXPECT_EQ(traced("log"), 2u);
}

}  // namespace
}  // namespace enginetest
