#include "AppDelegate.h"

#include <stdlib.h>

#include <ctime>

#include "HelloWorld.h"
#include "LSGameViewLayer.h"
#include "LSOpeningView.h"
#include "SaveGame.h"
#include "Switches.h"
#include "engine/Engine.h"
#include "tables/LevelCount.h"

namespace {

constexpr const char* kAtlases[][2] = {
    {"coordinates1.plist", "texture1.png"}, {"coordinates2.plist", "texture2.png"},
    {"GameMenu.plist", "GameMenu.png"},     {"NPC.plist", "NPC.png"},
    {"Weapon.plist", "Weapon.png"},         {"TableCell1.plist", "TableCell1.png"},
    {"TableCell2.plist", "TableCell2.png"}, {"helicopter.plist", "helicopter.png"},
};

constexpr const char* kCreateGameInfo =
    "create table gameInfo(ID integer primary key autoincrement, level integer, currentLevel integer, money integer, "
    "awpNo integer, machineGunNo integer, pistolNo integer)";
constexpr const char* kSeedGameInfo =
    "insert into gameInfo (level, currentLevel, money, awpNo, machineGunNo, pistolNo) values(1,1,20000,0,0,0)";
constexpr const char* kCreateWeaponInfo =
    "create table weaponInfo(ID integer primary key autoincrement, weaponNo integer, hasBuy integer, bulletNum integer)";

void loadAtlases() {
    auto& frames = engine::SpriteFrameCache::instance();
    for (const auto& atlas : kAtlases) frames.addSpriteFramesWithFile(atlas[0], atlas[1]);
}

// A missing switch counts as on and is stored as on; a stored "off" stays.
bool storeSwitchIfOn(const char* key) {
    if (!switches::isOn(key, true)) return false;
    engine::UserDefault::instance().setBoolForKey(key, true);
    return true;
}

void storeSwitches() {
    if (storeSwitchIfOn(switches::kMusic)) {
        auto& audio = engine::AudioEngine::instance();
        audio.preloadBackgroundMusic("bkMusic.mp3");
        audio.playBackgroundMusic("bkMusic.mp3", true);
    }
    // The result is ignored here: the call matters only for storing the default when the switch is
    // missing.
    storeSwitchIfOn(switches::kEffect);
    storeSwitchIfOn(switches::kVibration);
}

// On a fresh table the IDs count from 1, so each row's ID equals its weaponNo, 1 to 11. Only
// weapon 11 starts with hasBuy set.
void seedWeaponRows(DBHandler& db) {
    for (int weaponNo = 1; weaponNo <= 10; ++weaponNo)
        db.execute("insert into weaponInfo (weaponNo, hasBuy, bulletNum) values(%d,0,0)", weaponNo);
    db.execute("insert into weaponInfo (weaponNo, hasBuy, bulletNum) values(11,1,0)");
}

}  // namespace

AppDelegate::AppDelegate(LaunchOptions options) : options_(options) {}

AppDelegate::~AppDelegate() { engine::AudioEngine::instance().end(); }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    director.setDesignResolution(engine::Size(800, 480));
    loadAtlases();
    storeSwitches();
    director.setProjection2D();
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60);
    const bool firstRun = prepareSaveDatabase();
    // The option is tested for presence, not value, so a given seed of 0 is used rather than the
    // time.
    srand48(options_.seed ? *options_.seed : static_cast<long>(time(nullptr)));
    director.runWithScene(firstScene(firstRun));
    return true;
}

// Returns whether this is the first run: the save had no progress row.
//
// A row is looked for by position as well as by ID 1: the IDs count on
// from the highest ever used, so a re-seeded row never gets ID 1 again, and
// looking for ID 1 alone would re-seed (and replay the story) at every launch.
//
// The tables and their seed rows land together: a first launch killed on
// its way leaves no progress row, so the next launch is a first one again.
bool AppDelegate::prepareSaveDatabase() {
    saveDatabase_ = engine::make<DBHandler>();
    DBHandler& db = *saveDatabase_;
    bool firstRun = false;
    bool weaponRowsOutOfOrder = false;
    {
        const DBHandler::Transaction seed(&db);
        if (!db.isTableExisted("gameInfo")) db.execute(kCreateGameInfo);
        if (!db.isRecordExisted("gameInfo", 1) && !SaveGame::hasGameInfo()) {
            db.execute(kSeedGameInfo);
            firstRun = true;
        }
        if (!db.isTableExisted("weaponInfo")) db.execute(kCreateWeaponInfo);
        if (!db.isRecordExisted("weaponInfo", 1) && !SaveGame::hasWeaponRows())
            seedWeaponRows(db);
        else
            weaponRowsOutOfOrder = !SaveGame::weaponRowsInOrder();
    }
    // The repair is a transaction of its own.
    if (weaponRowsOutOfOrder) SaveGame::repairWeaponRows();
    return firstRun;
}

// A valid launch level wins over the first-run story: 20 starts that battle, while 0 (the default)
// or 21 falls through to the usual choice.
engine::Scene* AppDelegate::firstScene(bool firstRun) const {
    if (options_.level >= 1 && options_.level <= kLevelCount) {
        LSGameViewLayer::setLevel(options_.level);
        return LSGameViewLayer::scene();
    }
    return firstRun ? HelloWorld::scene() : LSOpeningView::scene();
}

// A phone ends a backgrounded app without a word: this is the last chance
// to put progress still waiting in memory into the file and onto the disk.
void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
    if (saveDatabase_) saveDatabase_->saveBeforeBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
}
