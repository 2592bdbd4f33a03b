// Level 1 played through with the sniper rifle by a scripted player who
// aims from the scene's own state: it drags the scope onto each enemy the map
// lists, fires, hides from helicopters, reloads, until the field is clear.
#include <optional>

#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSAdytum.h"
#include "LSWeaponAWP.h"

namespace battletest {
namespace {

using BattleScenarioTest = BattleTest;

constexpr engine::Vec2 kScopeCentre{400, 240};
constexpr engine::Vec2 kFingerStart{300, 300};

class ScriptedPlayer {
public:
    ScriptedPlayer(GameHarness& h, LSGameViewLayer* battle) : h_(h), battle_(battle), map_(battle->getMapLayer()) {}

    bool helicopterAround() const {
        for (const engine::Sprite* s : childrenOf<engine::Sprite>(map_))
            if (s->getFrameName().rfind("LSHelicopter", 0) == 0) return true;
        return false;
    }

    void toggleHide() {
        const engine::Vec2 p = battle_->getHideButton()->getPosition();
        h_.down(7, p);
        h_.up(7, p);
        h_.wait(0.5);
    }

    // A point of an enemy's screen box that a shot can reach: outside every
    // cover box for a window enemy, and one the scope can be dragged onto.
    std::optional<engine::Vec2> aimPoint(LSGameNPC* npc) const {
        const engine::Rect box = map_->getNodeBoundingBox(npc);
        for (float fy : {0.5f, 0.7f, 0.3f, 0.85f, 0.15f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const engine::Vec2 p(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy);
                if (npc->getNPCType() == 1 && map_->shootTheCover(p)) continue;
                const engine::Vec2 m = map_->getPosition() + (kScopeCentre - p);
                if (m.x < -1750 || m.x > 1750 || m.y < -720 || m.y > 550) continue;
                return p;
            }
        return std::nullopt;
    }

    // Drags the field so that the point comes under the scope: the finger
    // moves within one frame of processor time, so the speed factor is 12.
    void dragOnto(engine::Vec2 p) {
        const engine::Vec2 delta = p - kScopeCentre;  // the map moves by -delta
        h_.down(1, kFingerStart);
        h_.move(1, kFingerStart + delta * (1.0f / 12));
        h_.up(1, kFingerStart + delta * (1.0f / 12));
    }

    void fire() {
        const engine::Vec2 p = battle_->getShootButton()->getPosition();
        h_.down(6, p);
        h_.up(6, p);
    }

    void reload() {
        const engine::Vec2 p = battle_->getLoadBulletButton()->getPosition();
        h_.down(6, p);
        h_.up(6, p);
        h_.wait(1.5);
    }

private:
    GameHarness& h_;
    LSGameViewLayer* battle_;
    LSGameViewMapLayer* map_;
};

TEST_F(BattleScenarioTest, LevelOnePlayedThroughWithTheSniperRifle) {
    start(1, sniper(1, 120));
    ScriptedPlayer player(h, battle);
    int shots = 0, kills = 0, expectedMoney = 20000, doorsSeen = 0;
    for (int frame = 0; frame < 60 * 200 && battle->getEnemiesLeft() > 0; ++frame) {
        ASSERT_GT(battle->getLife(), 0) << "the player died after " << shots << " shots";
        if (player.helicopterAround() && !battle->getIsHidden()) {
            player.toggleHide();
            while (player.helicopterAround()) h.step();
            player.toggleHide();
            continue;
        }
        LSWeapon* gun = battle->getWeapon();
        if (battle->getAwpBulletNum() == 0) {
            player.reload();
            continue;
        }
        if (!gun->getCanShoot()) {
            h.step();
            continue;
        }
        std::optional<engine::Vec2> aim;
        for (std::size_t i = map->getNpcs().size(); i-- > 0 && !aim;) aim = player.aimPoint(map->getNpcs()[i]);
        if (!aim) {
            h.step();
            continue;
        }
        player.dragOnto(*aim);
        std::vector<engine::RefPtr<LSGameNPC>> field(map->getNpcs().begin(), map->getNpcs().end());
        player.fire();
        ++shots;
        for (const auto& npc : field)
            if (!npc->getParent()) {
                ++kills;
                expectedMoney += npc->getScale() < 1.0f ? 20 : 10;
            }
        EXPECT_EQ(stock(1), 120 - shots);
        EXPECT_EQ(money(), expectedMoney) << "after shot " << shots;
        if (battle->getIsDoorsShown()) doorsSeen += 1;
        h.step();
    }
    ASSERT_EQ(battle->getEnemiesLeft(), 0) << shots << " shots, " << kills << " kills";
    EXPECT_EQ(kills, 12);
    EXPECT_EQ(map->getNPCNum(), 0);
    EXPECT_TRUE(map->getNpcs().empty());
    EXPECT_EQ(doorsSeen, 1) << "the last kill shows the doors";
    EXPECT_EQ(h.countTraced("effect AWP1.mp3"), shots);
    EXPECT_EQ(h.countTraced("effect enemy_cleared.mp3"), 1);
    EXPECT_EQ(stock(1), 120 - shots);
    EXPECT_EQ(money(), expectedMoney);
    EXPECT_EQ(h.statusCodes().front(), kStatusBattle);
    // The doors stay three, and only the last kill created rooms.
    h.wait(3.0);
    EXPECT_EQ(map->getDoors().size(), 3u);
    EXPECT_EQ(battle->getRooms().size(), 3u);
    EXPECT_EQ(h.countTraced("effect enemy_cleared.mp3"), 1);
}

}  // namespace
}  // namespace battletest
