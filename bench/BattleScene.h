#pragma once
// The busy battle frame the rendering benchmarks draw, at 800 x 480:
// background, cover, six enemies, a HUD of fifteen pictures and six labels, a
// banking helicopter, optionally a 1,500-particle additive burst; from the
// generated assets, or synthetic pictures where they are missing.
#include <stb/stb_image_write.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlPlatform.h"
#include "engine/Engine.h"

namespace benchscene {

using namespace engine;

// Pictures the generated assets do not have are drawn here instead, in a
// fresh folder of this run's own (another user's run may share the
// temporary directory), removed afterwards.
class SyntheticPictures {
public:
    SyntheticPictures() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~SyntheticPictures() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    SyntheticPictures(const SyntheticPictures&) = delete;
    SyntheticPictures& operator=(const SyntheticPictures&) = delete;
    std::string picture(const std::string& name, int w, int h, bool glow = false) {
        const std::string file = (dir_ / name).string();
        if (!std::filesystem::exists(file)) write(file, w, h, glow);
        return file;
    }

private:
    static void write(const std::string& file, int w, int h, bool glow) {
        std::vector<unsigned char> rgba;
        rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                const float fade = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
                const auto alpha = static_cast<unsigned char>(glow ? 255 * fade : (dy > 0.45f ? 0 : 255));
                rgba.insert(rgba.end(),
                            {static_cast<unsigned char>(x * 255 / w), static_cast<unsigned char>(y * 255 / h),
                             static_cast<unsigned char>(120), alpha});
            }
        stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4);
    }
    std::filesystem::path dir_;
};

class BattleScene {
public:
    explicit BattleScene(bool burst) {
        Director::reset();
        Clock::setSimulated(true);
        const std::string assets = DUNMARROW_ASSET_DIR;
        realAssets_ = std::filesystem::exists(assets + "/GameBk1.png");
        if (realAssets_) {
            FileUtils::instance().setResourceRoot(assets);
            const std::pair<const char*, const char*> atlases[] = {
                {"coordinates1.plist", "texture1.png"}, {"coordinates2.plist", "texture2.png"},
                {"GameMenu.plist", "GameMenu.png"},     {"NPC.plist", "NPC.png"},
                {"Weapon.plist", "Weapon.png"},         {"TableCell1.plist", "TableCell1.png"},
                {"TableCell2.plist", "TableCell2.png"}, {"helicopter.plist", "helicopter.png"}};
            for (const auto& [frames, texture] : atlases)
                SpriteFrameCache::instance().addSpriteFramesWithFile(frames, texture);
        }
        sdl::installTextMeasurer();

        Scene* scene = Scene::create();
        Node* map = Node::create();
        scene->addChild(map);
        addPicture(map, "GameBk1.png", 1280, 480, {400, 240});
        const float enemyX[6] = {120, 260, 380, 520, 640, 720};
        for (int i = 0; i < 6; ++i) {
            Sprite* enemy = frame(i % 2 ? "LSNpcAnim10.png" : "NPC2.png", 60, 110);
            enemy->setPosition(enemyX[i], 150.0f + 20 * (i % 3));
            enemy->setFlipX(i % 2 == 1);                            // walking the other way
            enemy->setScale(0.4f + 0.11f * static_cast<float>(i));  // far to near, as the levels place them
            map->addChild(enemy);
        }
        addPicture(map, "Cover1.png", 1280, 480, {400, 240});

        const char* hud[15] = {"Shoot.png",
                               "SwitchWeapon.png",
                               "LoadBullet.png",
                               "LSGameViewMenuAWP.png",
                               "LSGameViewMenuMachineGun.png",
                               "LSGameViewMenuPistol.png",
                               "LSTimerBk.png",
                               "LSTimerSprite.png",
                               "GunFocus.png",
                               "LSGameMenuMusic.png",
                               "LSGameMenuEffect.png",
                               "LSBack.png",
                               "LSHint.png",
                               "AWPSelected.png",
                               "grenadeUnselected.png"};
        for (int i = 0; i < 15; ++i) {
            Sprite* s = frame(hud[i], 64, 64);
            s->setPosition(40.0f + 52 * i, i % 2 ? 440.0f : 40.0f);
            scene->addChild(s, 10);
        }
        const char* texts[6] = {"20000", "120", "30/90", "Level 1", "Kills 3/10", "HP 100"};
        for (int i = 0; i < 6; ++i) {
            Label* label = Label::create(texts[i], i % 2 ? "Arial" : "Verdana", 22);
            label->setPosition(90.0f + 120 * i, 400);
            scene->addChild(label, 11);
        }
        Sprite* helicopter = frame("LSHelicopter1.png", 200, 90);
        helicopter->setPosition(560, 380);
        helicopter->setRotation(-8);  // banking into the attack
        scene->addChild(helicopter, 5);

        if (burst) scene->addChild(explosion(), 20);
        Director::instance().runWithScene(scene);
        // Long enough for the whole burst to be out and spreading.
        for (int i = 0; i < 20; ++i) Director::instance().mainLoop(1.0 / 60.0);
    }
    ~BattleScene() { Director::reset(); }
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    bool usesRealAssets() const { return realAssets_; }

private:
    void addPicture(Node* parent, const std::string& file, int w, int h, Vec2 at) {
        Sprite* s = realAssets_ ? Sprite::create(file) : nullptr;
        if (!s) s = Sprite::create(synthetic_.picture(file, w, h));
        s->setPosition(at);
        parent->addChild(s);
    }
    Sprite* frame(const std::string& name, int w, int h) {
        if (SpriteFrameCache::instance().hasFrame(name)) return Sprite::createWithSpriteFrameName(name);
        return Sprite::create(synthetic_.picture(name, w, h));
    }
    ParticleSystemQuad* explosion() {
        // The bomb room's burst: every particle out within a fraction of a second.
        ParticleSystemQuad* p = ParticleSystemQuad::create(1500);
        p->duration = 0.3f;
        p->speed = 300;
        p->speedVar = 40;
        p->angle = 180;
        p->angleVar = 360;
        p->life = 3;
        p->startSize = 20;
        p->startSizeVar = 10;
        p->endSize = ParticleSystemQuad::kEndSizeEqualToStartSize;
        p->emissionRate = 10000;
        p->startColor = p->endColor = {254 / 255.0f, 100 / 255.0f, 37 / 255.0f, 1.0f};
        p->startColorVar = p->endColorVar = {0, 0, 0, 0};  // one orange, as the game's bursts
        p->setBlendAdditive(true);
        if (SpriteFrameCache::instance().hasFrame("snow.png"))
            p->setDisplayFrame(SpriteFrameCache::instance().spriteFrameByName("snow.png"));
        else if (Texture2D* t = TextureCache::instance().addImage(synthetic_.picture("snow.png", 32, 32, true)))
            p->setTexture(t, {0, 0, 32, 32});
        p->setPosition(400, 240);
        return p;
    }

    SyntheticPictures synthetic_;
    bool realAssets_ = false;
};

}  // namespace benchscene
