// A battle readies every picture it can show before its first frame: no
// frame of play uploads a texture, whatever appears (helicopter, blast,
// wound, doors, a room).
#include "BattleFixture.h"
#include "SdlOffscreen.h"

namespace {

using namespace battletest;

class BattlePreload : public BattleTest {
protected:
    void SetUp() override {
        target_ = std::make_unique<engine::sdl::OffscreenRenderer>(800, 480);
        ASSERT_TRUE(target_->isValid());
        engine::TextureCache::instance().setDecodeOnAdd(true);
        engine::TextureCache::instance().setUploader(&target_->resources().textures());
    }
    void TearDown() override { target_.reset(); }
    std::size_t uploaded() const { return target_->resources().textures().size(); }
    void drawFrames(int n) {
        for (int i = 0; i < n; ++i) {
            h.step();
            target_->drawScene();
        }
    }
    std::unique_ptr<engine::sdl::OffscreenRenderer> target_;
};

TEST_F(BattlePreload, NothingIsUploadedDuringPlay) {
    Loadout loadout = machineGunner();
    loadout.grenades = 3;
    start(1, loadout);
    const std::size_t ready = uploaded();
    // The eight atlases, the level's background and cover, and the nine
    // pictures shown only later.
    EXPECT_GE(ready, 8u + 2u + 9u);
    target_->drawScene();
    EXPECT_EQ(uploaded(), ready) << "the first frame uploaded a texture";

    battle->helicopterAppear();
    drawFrames(120);
    battle->showExplosionEffect({400, 240});
    drawFrames(30);
    battle->npcShoot1({400, 240});  // the player is hit
    drawFrames(30);
    battle->playerHide();  // behind the wall
    drawFrames(60);
    battle->playerAppear();
    drawFrames(30);
    battle->updateNPCNum(0, 0);  // the field cleared: doors and rooms
    drawFrames(30);
    battle->doorOpen(0);
    drawFrames(60);
    EXPECT_EQ(uploaded(), ready);
}

}  // namespace
