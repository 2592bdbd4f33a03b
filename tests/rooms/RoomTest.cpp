// The three rooms behind the doors, in a running level-1 battle whose field
// has just been cleared.
#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSFailure.h"
#include "LSGameNPC.h"
#include "LSGameViewMapLayer.h"

namespace {

using battletest::PostCounter;

constexpr int kGun = 2;
constexpr int kGrenade = 11;

class RoomTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        start(1, battletest::machineGunner());
        // The last field enemy died: doors and rooms. The field falls silent.
        battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
        ASSERT_EQ(battle->getRooms().size(), 3u);
        battle->RevursivelyPauseAllChildren(battle->getMapLayer());
    }
    int doorOf(int mode) const {
        for (std::size_t i = 0; i < battle->getRooms().size(); ++i)
            if (battle->getRooms()[i]->getMode() == mode) return static_cast<int>(i);
        return -1;
    }
    LSAdytum* room(int mode) const { return battle->getRooms()[doorOf(mode)]; }
    LSAdytum* open(int mode) const {
        battle->doorOpen(doorOf(mode));
        return room(mode);
    }
    static void aim(LSAdytum* r, engine::Vec2 p) { r->getGunFocus()->setPosition(p); }
    static engine::Vec2 bodyOf(const engine::Node* enemy) {
        const engine::Rect box = enemy->boundingBox();
        return {box.getMidX(), box.getMinY() + box.size.height * 0.25f};
    }
    static engine::Vec2 headOf(const engine::Node* enemy) {
        const engine::Rect box = enemy->boundingBox();
        return {box.getMidX(), box.getMaxY() - 1};
    }
    void tapBack(LSAdytum* r) { h.tap(r->getBackButton()->getPosition()); }
};

TEST_F(RoomTest, EveryRoomReportsElevenOnceAndStartsClosed) {
    int elevens = 0;
    for (int code : h.statusCodes()) elevens += code == kStatusRoom;
    EXPECT_EQ(elevens, 3);
    for (int mode : {LSAdytum::kBombRoom, LSAdytum::kBanditRoom, LSAdytum::kHostageRoom}) {
        ASSERT_GE(doorOf(mode), 0) << "mode " << mode;
        EXPECT_FALSE(room(mode)->isVisible());
        EXPECT_FALSE(room(mode)->isTouchEnabled());
    }
}

TEST_F(RoomTest, RoomsHoldTheLevelsEnemies) {
    // Level 1: rooms of three enemies.
    EXPECT_EQ(room(LSAdytum::kBombRoom)->getNpcs().size(), 0u);
    EXPECT_NE(room(LSAdytum::kBombRoom)->getBomb(), nullptr);
    EXPECT_EQ(room(LSAdytum::kBanditRoom)->getNpcs().size(), 3u);
    EXPECT_EQ(room(LSAdytum::kBanditRoom)->getHostage(), nullptr);
    const LSAdytum* hostageRoom = room(LSAdytum::kHostageRoom);
    ASSERT_EQ(hostageRoom->getNpcs().size(), 3u);
    ASSERT_NE(hostageRoom->getHostage(), nullptr);
    const LSGameNPC* guard = hostageRoom->getNpcs().back();
    EXPECT_EQ(guard->getNPCType(), LSGameNPC::kGuard);
    EXPECT_EQ(guard->getAdytumNPCType(), 3);
    const engine::Sprite* hostage = hostageRoom->getHostage();
    EXPECT_FLOAT_EQ(guard->getPositionX(),
                    hostage->getPositionX() + hostage->getContentSize().width / 2 + guard->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(guard->getPositionY(), hostage->getPositionY());
    for (std::size_t i = 0; i + 1 < hostageRoom->getNpcs().size(); ++i) {
        const LSGameNPC* bandit = hostageRoom->getNpcs()[i];
        EXPECT_EQ(bandit->getNPCType(),
                  bandit->getAdytumNPCType() == 1 ? LSGameNPC::kBandit : LSGameNPC::kBanditSecondLook);
        EXPECT_FLOAT_EQ(bandit->getPositionY(), 240);
    }
}

// ---- the bomb ----------------------------------------------------------------

struct BombCase {
    const char* name;
    bool opened;
    bool closedBeforeTheEnd;
    int explosions;
};

class BombRoomTest : public RoomTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombRoomTest, CountsDownFromTheFirstOpeningAndExplodesOnlyInView) {
    const BombCase& c = GetParam();
    PostCounter explosions("AdytumExplosion");
    LSAdytum* bombRoom = room(LSAdytum::kBombRoom);
    ASSERT_NE(bombRoom->getTimeLabel(), nullptr);
    EXPECT_EQ(bombRoom->getTimeLabel()->getString(), "00:10");

    if (c.opened) open(LSAdytum::kBombRoom);
    if (c.closedBeforeTheEnd) {
        h.wait(2.0);
        tapBack(bombRoom);
        EXPECT_FALSE(bombRoom->isVisible());
        EXPECT_EQ(battle->getCurrentDoors(), 0);
        h.wait(7.5);
    } else {
        h.wait(9.5);
    }
    EXPECT_EQ(explosions.count(), 0);
    if (!c.opened) {
        EXPECT_FALSE(bombRoom->getIsTimerRunning());
        EXPECT_EQ(bombRoom->getSecondsLeft(), 10);
        EXPECT_EQ(bombRoom->getTimeLabel()->getString(), "00:10");
        return;
    }
    EXPECT_EQ(bombRoom->getSecondsLeft(), 1);
    EXPECT_EQ(bombRoom->getTimeLabel()->getString(), "00:01");

    h.wait(1.0);
    EXPECT_EQ(explosions.count(), c.explosions);
    EXPECT_EQ(bombRoom->getBomb(), nullptr);
    EXPECT_EQ(bombRoom->getTimeLabel(), nullptr);
    if (c.explosions) {
        h.wait(3.5);
        EXPECT_EQ(battletest::childrenOf<LSFailure>(battle).size(), 1u);
        return;
    }
    // Disarmed while closed: the room is empty for good.
    open(LSAdytum::kBombRoom);
    h.wait(3.0);
    EXPECT_EQ(bombRoom->getSecondsLeft(), 0);
    EXPECT_EQ(bombRoom->getBomb(), nullptr);
    EXPECT_EQ(explosions.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bomb, BombRoomTest,
                         ::testing::Values(BombCase{"NeverOpened", false, false, 0},
                                           BombCase{"ClosedWhileItEnds", true, true, 0},
                                           BombCase{"OpenWhenItEnds", true, false, 1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RoomTest, TheTickSoundPlaysNearTheBombOnlyWithEffectsOn) {
    for (const bool effects : {false, true}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        engine::UserDefault::instance().setBoolForKey("hasEffect", effects);
        LSAdytum* bombRoom = open(LSAdytum::kBombRoom);
        const engine::Vec2 bomb = bombRoom->getBomb()->getPosition();
        aim(bombRoom, {400, 400});
        h.clearTrace();
        // A quick drag (same frame: gain 12) from the top centre onto the bomb.
        h.down(1, {400, 400});
        h.move(1, {400 + (bomb.x - 400) / 12, 400 + (bomb.y - 400) / 12});
        h.up(1, {0, 0});
        EXPECT_EQ(bombRoom->getIsClockTicking(), effects);
        EXPECT_EQ(h.traced("effect clockTick.mp3"), effects);
        h.down(1, {400, 300});
        h.move(1, {400, 320});  // 240 points up: out of hearing
        h.up(1, {0, 0});
        EXPECT_FALSE(bombRoom->getIsClockTicking());
        tapBack(bombRoom);
    }
}

// ---- shots ------------------------------------------------------------------

TEST_F(RoomTest, AShotOnHostageAndBanditTogetherKillsTheHostageAndEachHitEndsTheLevelOnce) {
    PostCounter gameOvers("GameOver");
    LSAdytum* r = open(LSAdytum::kHostageRoom);
    const engine::Sprite* hostage = r->getHostage();
    r->getNpcs()[0]->setPosition(hostage->getPosition());
    const std::size_t enemies = r->getNpcs().size();
    const int before = money();

    aim(r, hostage->getPosition());
    r->playerShoot(kGun);
    EXPECT_EQ(r->getNpcs().size(), enemies);
    EXPECT_EQ(money(), before);
    EXPECT_EQ(battletest::countPictures(r, "LSHostageDiedScene.png"), 1);

    h.wait(1.0);
    r->playerShoot(kGun);  // a second hit: its own picture and its own "GameOver"
    EXPECT_EQ(battletest::countPictures(r, "LSHostageDiedScene.png"), 2);
    h.wait(1.9);
    EXPECT_EQ(gameOvers.count(), 0);
    h.wait(0.2);
    EXPECT_EQ(gameOvers.count(), 1);
    h.wait(1.0);
    EXPECT_EQ(gameOvers.count(), 2);
    h.wait(4.0);
    EXPECT_EQ(battletest::childrenOf<LSFailure>(battle).size(), 1u);
}

TEST_F(RoomTest, KillsPayThirtyAndOnlyTheHostageRoomPostsMissionSuccessOnce) {
    for (const int mode : {LSAdytum::kBanditRoom, LSAdytum::kHostageRoom}) {
        SCOPED_TRACE(mode == LSAdytum::kBanditRoom ? "bandit room" : "hostage room");
        PostCounter successes("MissionSuccess");
        LSAdytum* r = open(mode);
        const int before = money();
        const int headshots = battle->getHeadshotCount();
        const std::size_t enemies = r->getNpcs().size();
        for (std::size_t killed = 0; killed < enemies; ++killed) {
            EXPECT_EQ(successes.count(), 0);
            aim(r, bodyOf(r->getNpcs().back()));
            r->playerShoot(kGun);
            EXPECT_EQ(r->getNpcs().size(), enemies - killed - 1);
        }
        EXPECT_EQ(money(), before + 30 * static_cast<int>(enemies));
        EXPECT_EQ(battle->getMoneyLabel()->getString(), std::to_string(money()));
        EXPECT_EQ(battle->getHeadshotCount(), headshots);
        EXPECT_EQ(successes.count(), mode == LSAdytum::kHostageRoom ? 1 : 0);
        r->playerShoot(kGun);  // an empty room: nothing more
        EXPECT_EQ(successes.count(), mode == LSAdytum::kHostageRoom ? 1 : 0);
        tapBack(r);
    }
}

TEST_F(RoomTest, AHeadshotCountsOnceAndPaysTheSameThirty) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    const int before = money();
    const LSGameNPC* target = r->getNpcs().back();
    const engine::Vec2 corpse = target->getPosition();
    aim(r, headOf(target));
    r->playerShoot(kGun);
    EXPECT_EQ(battle->getHeadshotCount(), 1);
    EXPECT_EQ(money(), before + 30);
    // Its body stays where it stood.
    bool bodyFound = false;
    for (const engine::Sprite* s : battletest::childrenOf<engine::Sprite>(r))
        bodyFound |= s->getPosition() == corpse && s->getFrameName().rfind("LSNpcDied", 0) == 0;
    EXPECT_TRUE(bodyFound);
}

struct GrenadeCase {
    const char* name;
    int mode;
    bool hostageInBlast;
};

class RoomGrenadeTest : public RoomTest, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(RoomGrenadeTest, ABlastHasOneVictimTheHostageFirstElseTheLatestEnemy) {
    const GrenadeCase& c = GetParam();
    LSAdytum* r = open(c.mode);
    const engine::Vec2 landing{300, 200};
    // Everyone far from the landing point, but for two enemies (and the hostage) on it.
    for (const auto& npc : r->getNpcs()) npc->setPosition(700, 240);
    LSGameNPC* earlier = r->getNpcs()[0];
    LSGameNPC* later = r->getNpcs()[1];
    earlier->setPosition(310, 240);
    later->setPosition(290, 240);
    if (c.hostageInBlast) r->getHostage()->setPosition(300, 230);
    const std::size_t enemies = r->getNpcs().size();
    const int before = money();

    aim(r, landing + engine::Vec2(0, 150));
    r->playerShoot(kGrenade);
    h.wait(0.9);
    EXPECT_EQ(r->getNpcs().size(), enemies);
    h.wait(0.2);

    if (c.hostageInBlast) {
        EXPECT_EQ(r->getNpcs().size(), enemies);
        EXPECT_EQ(money(), before);
        EXPECT_EQ(battletest::countPictures(r, "LSHostageDiedScene.png"), 1);
    } else {
        ASSERT_EQ(r->getNpcs().size(), enemies - 1);
        EXPECT_EQ(r->getNpcs()[0], earlier);
        EXPECT_EQ(money(), before + 30);
    }
    EXPECT_EQ(battle->getHeadshotCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomGrenadeTest,
                         ::testing::Values(GrenadeCase{"TwoBandits", LSAdytum::kBanditRoom, false},
                                           GrenadeCase{"HostageAndTwoBandits", LSAdytum::kHostageRoom, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(RoomHeadZone, IsTheTopOfTheBoxOverItsWholeWidth) {
    const engine::Rect box(100, 100, 50, 100);  // head zone y 172.53..200
    struct Probe {
        engine::Vec2 p;
        bool head;
    };
    for (const Probe& probe : {Probe{{125, 199}, true}, Probe{{125, 200}, true}, Probe{{125, 173}, true},
                               Probe{{100, 190}, true}, Probe{{150, 190}, true}, Probe{{125, 172}, false},
                               Probe{{125, 201}, false}, Probe{{99, 190}, false}, Probe{{125, 120}, false}})
        EXPECT_EQ(hasShootTheHead(box, probe.p), probe.head) << probe.p.x << "," << probe.p.y;
}

// ---- the crosshair ----------------------------------------------------------

TEST_F(RoomTest, DragGainFollowsTheProcessorTimeBetweenEvents) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    struct Drag {
        long framesBetween;
        float gain;
    };
    for (const Drag& d : {Drag{0, 12.0f}, Drag{1, 2.3f}, Drag{6, 2.05f}}) {
        SCOPED_TRACE(d.framesBetween);
        aim(r, {400, 240});
        h.down(2, {300, 300});
        h.step(d.framesBetween);
        h.move(2, {305, 298});
        EXPECT_NEAR(r->getGunFocus()->getPositionX(), 400 + 5 * d.gain, 0.05);
        EXPECT_NEAR(r->getGunFocus()->getPositionY(), 240 - 2 * d.gain, 0.05);
        h.up(2, {305, 298});
    }
}

TEST_F(RoomTest, TheCrosshairStopsAtTheWindowEdges) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    aim(r, {790, 20});
    h.down(0, {300, 300});
    h.move(0, {310, 290});  // +120, -120 at gain 12
    EXPECT_EQ(r->getGunFocus()->getPosition(), engine::Vec2(800, 0));
    h.up(0, {310, 290});
}

TEST_F(RoomTest, TheBackButtonClosesTheRoomWithoutTrackingOrHiding) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    const engine::Vec2 back = r->getBackButton()->getPosition();
    h.down(0, back);
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(r->isTracking(0));
    EXPECT_EQ(battle->getCurrentDoors(), 0);
    h.step();
    h.up(0, back);
    h.wait(1.0);
    EXPECT_FALSE(battle->getIsHidden());
}

TEST_F(RoomTest, FingersWithoutAClockSlotDoNotAim) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    aim(r, {400, 240});
    for (const int id : {-1, 10, 4096}) {
        h.down(id, {300, 300});
        EXPECT_FALSE(r->isTracking(id));
        h.move(id, {350, 300});
        h.up(id, {350, 300});
    }
    EXPECT_EQ(r->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    h.down(9, {300, 300});
    h.move(9, {301, 300});
    EXPECT_GT(r->getGunFocus()->getPositionX(), 400);
}

TEST_F(RoomTest, AFingerHeldWhileTheRoomClosesDoesNotJumpTheCrosshairLater) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    aim(r, {400, 240});
    h.down(0, {300, 300});
    h.down(1, r->getBackButton()->getPosition());
    h.step();
    h.up(1, r->getBackButton()->getPosition());
    h.move(0, {600, 300});  // the room is closed and hears nothing
    h.wait(0.5);
    battle->doorOpen(doorOf(LSAdytum::kBanditRoom));
    h.move(0, {601, 300});
    EXPECT_EQ(r->getGunFocus()->getPosition(), engine::Vec2(400, 240));
}

// ---- missing pictures ------------------------------------------------------

TEST(RoomsWithoutPictures, StillOpenCountAndTakeShots) {
    GameHarness h;
    ASSERT_TRUE(battletest::writeSave(h.dbPath(), battletest::machineGunner()));
    h.launch(1);
    h.step();
    LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
    engine::SpriteFrameCache::instance().removeAll();  // every atlas frame gone
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    ASSERT_EQ(battle->getRooms().size(), 3u);
    PostCounter explosions("AdytumExplosion");
    for (std::size_t i = 0; i < 3; ++i) {
        LSAdytum* r = battle->getRooms()[i];
        EXPECT_TRUE(r->getNpcs().empty());  // enemies need their pictures
        battle->doorOpen(static_cast<int>(i));
        r->playerShoot(kGun);
        r->playerShoot(kGrenade);
        h.wait(1.1);
        h.down(0, {300, 300});
        h.move(0, {310, 300});
        h.up(0, {310, 300});
        r->runInBackground();
        battle->doorClosed();
    }
    // The bomb room was opened: its countdown runs on and ends silently while closed.
    h.wait(10.0);
    EXPECT_EQ(explosions.count(), 0);
}

// ---- enemies notice the crosshair and fire only while the room is open ------

TEST_F(RoomTest, NoticedEnemiesFireOnlyWhileTheRoomIsOpen) {
    LSAdytum* r = open(LSAdytum::kBanditRoom);
    LSGameNPC* watcher = r->getNpcs().back();
    for (const auto& npc : r->getNpcs())
        if (npc != watcher) npc->setPosition(700, 240);
    watcher->setPosition(100, 240);
    aim(r, {400, 240});
    h.down(0, {300, 300});
    h.move(0, {300 - 300.0f / 12, 300});  // the crosshair to (100, 240)
    h.up(0, {0, 0});
    EXPECT_TRUE(watcher->getIsSeeking());

    tapBack(r);
    h.wait(10.0);
    EXPECT_GT(battle->getLife(), 0);  // a helicopter may have come, no room enemy fired

    battle->doorOpen(doorOf(LSAdytum::kBanditRoom));
    h.wait(5.5);  // 2 s to its tick, 3 s to the shot
    EXPECT_EQ(battle->getLife(), 0);
}

// The noticing is heard at once, a few seconds before the shot: when the
// crosshair comes near a bandit, not again while he keeps watching, and again
// on coming back into the room he watches.
TEST_F(RoomTest, ABanditNoticingTheCrosshairIsHeard) {
    // A bandit room filled while its crosshair was in a corner: nobody watches yet.
    LSAdytum* r = LSAdytum::create();
    ASSERT_NE(r, nullptr);
    battle->addChild(r, 3);
    aim(r, {5, 475});
    r->show(LSAdytum::kBanditRoom);
    ASSERT_FALSE(r->getNpcs().empty());
    for (const auto& npc : r->getNpcs()) npc->setPosition(700, 240);
    LSGameNPC* watcher = r->getNpcs().back();
    watcher->setPosition(100, 240);
    ASSERT_FALSE(watcher->getIsSeeking());
    aim(r, {400, 240});
    h.clearTrace();
    h.down(0, {300, 300});
    h.move(0, {300, 320});  // up, away from everyone
    EXPECT_EQ(h.countTraced("effect bandit_noticed.mp3"), 0);
    h.move(0, {300 - 300.0f / 12, 300});  // the crosshair onto the watcher
    h.move(0, {300 - 290.0f / 12, 300});
    h.up(0, {0, 0});
    ASSERT_TRUE(watcher->getIsSeeking());
    EXPECT_EQ(h.countTraced("effect bandit_noticed.mp3"), 1);

    r->runInBackground();
    r->comeToShow();
    EXPECT_EQ(h.countTraced("effect bandit_noticed.mp3"), 2);
}

// Where a room enemy's box lies from the crosshair:
// the nearest edges' distances across and up (0: centred on that axis).
struct NoticeCase {
    const char* label;
    float across, up;
    bool seeks;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.label; }

class RoomNotice : public RoomTest, public ::testing::WithParamInterface<NoticeCase> {};

// The notice square is 175 x 175 around the crosshair: a square, not a circle.
TEST_P(RoomNotice, AnEnemyStartsSeekingOnlyWhenItsBoxMeetsTheSquare) {
    const NoticeCase c = GetParam();
    const engine::Vec2 crosshair(400, 240);
    // A bandit room filled while its crosshair was in a corner, far from every enemy.
    LSAdytum* r = LSAdytum::create();
    ASSERT_NE(r, nullptr);
    battle->addChild(r);
    aim(r, {5, 475});
    r->show(LSAdytum::kBanditRoom);
    ASSERT_FALSE(r->getNpcs().empty()) << "the bandit room holds no enemy";
    LSGameNPC* watcher = r->getNpcs().back();
    ASSERT_FALSE(watcher->getIsSeeking()) << "an enemy far from the crosshair seeks";
    const engine::Rect box = watcher->boundingBox();
    const float x = c.across == 0 ? crosshair.x - box.getMidX() : crosshair.x + c.across - box.getMinX();
    const float y = c.up == 0 ? crosshair.y - box.getMidY() : crosshair.y + c.up - box.getMinY();
    watcher->setPosition(watcher->getPosition() + engine::Vec2(x, y));
    r->checkNpc(crosshair);
    EXPECT_EQ(watcher->getIsSeeking(), c.seeks)
        << "box " << watcher->boundingBox().origin.x << ", " << watcher->boundingBox().origin.y;
}

INSTANTIATE_TEST_SUITE_P(Edges, RoomNotice,
                         ::testing::Values(NoticeCase{"acrossInside", 85, 0, true},
                                           NoticeCase{"acrossOutside", 90, 0, false},
                                           NoticeCase{"upInside", 0, 85, true}, NoticeCase{"upOutside", 0, 90, false},
                                           NoticeCase{"cornerInside", 85, 85, true}),
                         [](const auto& tc) { return std::string(tc.param.label); });

}  // namespace
