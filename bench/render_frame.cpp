// One frame of a busy battle drawn with SDL's software renderer at 800 x 480:
// the engine's scene graph through the SDL canvas, side by side with a
// hand-written loop that sends the very same sprites straight to SDL (one
// plain copy per upright sprite, RenderCopyEx for turned or mirrored ones,
// every transform worked out beforehand). Both with and without a
// 1,500-particle additive burst. Counters: engine_ms, hand_ms and their ratio.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlCanvas.h"
#include "SdlOffscreen.h"
#include "SdlPlatform.h"
#include "engine/Engine.h"

namespace {

using namespace engine;

// ---- the scene -------------------------------------------------------------------

// Pictures the generated assets do not have are drawn here instead.
class SyntheticPictures {
public:
    SyntheticPictures() : dir_(std::filesystem::temp_directory_path() / "dunmarrow-bench-pictures") {
        std::filesystem::create_directories(dir_);
    }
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
            enemy->setFlipX(i % 2 == 1);  // walking the other way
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

// ---- the hand-written loop ---------------------------------------------------------------

struct HandCopy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color modulation;
    SDL_BlendMode blend;
};

// Works out, once, the SDL call for every sprite, particle and label of the frame.
class FramePlanner : public Canvas {
public:
    FramePlanner(sdl::RendererResources& resources, std::vector<HandCopy>& out)
        : resources_(resources), out_(out), pixels_(resources, {800, 480}) {}

    void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                  BlendMode blend) override {
        const sdl::UploadedTexture t = resources_.textures().textureFor(*texture);
        const SDL_Rect src{static_cast<int>(texRect.origin.x), static_cast<int>(texRect.origin.y),
                           static_cast<int>(texRect.size.width), static_cast<int>(texRect.size.height)};
        // By hand, an opaque background is copied without blending too.
        const bool plain = t.opaque && blend == BlendMode::Normal && tint.a == 255;
        add(t.texture, src, corners, tint, plain ? SDL_BLENDMODE_NONE : sdl::toSdlBlend(blend));
    }
    void drawTriangles(Texture2D* texture, const Vertex* v, int count, BlendMode blend) override {
        SDL_Texture* t = resources_.textures().textureFor(*texture).texture;
        const float w = texture->getContentSize().width, h = texture->getContentSize().height;
        for (int i = 0; i + 6 <= count; i += 6) {  // particles: (bl, br, tr, bl, tr, tl)
            const Vec2 corners[4] = {v[i].position, v[i + 1].position, v[i + 2].position, v[i + 5].position};
            const SDL_Rect src{static_cast<int>(v[i + 5].uv.x * w), static_cast<int>(v[i + 5].uv.y * h),
                               static_cast<int>((v[i + 1].uv.x - v[i + 5].uv.x) * w),
                               static_cast<int>((v[i + 1].uv.y - v[i + 5].uv.y) * h)};
            add(t, src, corners, v[i].color, sdl::toSdlBlend(blend));
        }
    }
    void fillQuad(const Vec2*, Color4B) override {}
    void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) override {
        sdl::TextKey key{label.getString(),
                         resources_.text().fonts().pathFor(label.getFontName()),
                         static_cast<int>(std::lround(label.getFontSize())),
                         {color.r, color.g, color.b},
                         0,
                         label.getAlignment()};
        const sdl::RenderedText* text = resources_.text().render(key);
        if (!text) return;
        const Size s = label.getContentSize();
        const Vec2 centre = toScreen.apply({s.width / 2, s.height / 2});
        const float w = static_cast<float>(text->width), h = static_cast<float>(text->height);
        const Vec2 corners[4] = {{centre.x - w / 2, centre.y - h / 2},
                                 {centre.x + w / 2, centre.y - h / 2},
                                 {centre.x + w / 2, centre.y + h / 2},
                                 {centre.x - w / 2, centre.y + h / 2}};
        add(text->texture, {0, 0, text->width, text->height}, corners, {255, 255, 255, color.a}, SDL_BLENDMODE_BLEND);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}

private:
    void add(SDL_Texture* t, const SDL_Rect& src, const Vec2 corners[4], Color4B tint, SDL_BlendMode blend) {
        SDL_FPoint px[4];
        for (int i = 0; i < 4; ++i) px[i] = pixels_.toPixels(corners[i]);
        const auto plan = sdl::planCopy(px);
        if (!t || !plan) return;
        out_.push_back({t, src, plan->dst, plan->angle, plan->flip, {tint.r, tint.g, tint.b, tint.a}, blend});
    }
    sdl::RendererResources& resources_;
    std::vector<HandCopy>& out_;
    sdl::SdlCanvas pixels_;  // only for its design-to-pixel mapping
};

void submitByHand(SDL_Renderer* renderer, const std::vector<HandCopy>& frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const HandCopy& c : frame) {
        SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
        SDL_SetTextureAlphaMod(c.texture, c.modulation.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
        else
            SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
    }
    SDL_RenderFlush(renderer);
}

// ---- benchmark -----------------------------------------------------------------------------

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Engine and hand-written frames alternate within every iteration, so both
// see the same machine load; the counters are the medians of each.
void BattleFrame(benchmark::State& state) {
    const BattleScene scene(state.range(0) != 0);
    sdl::OffscreenRenderer target(800, 480);
    sdl::SubmissionStats stats = target.drawScene();  // uploads every texture once
    std::vector<HandCopy> frame;
    {
        FramePlanner planner(target.resources(), frame);
        Director::instance().drawScene(planner);
    }
    submitByHand(target.renderer(), frame);

    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& draw) {
        const auto start = Clock::now();
        draw();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const auto engineFrame = [&] { stats = target.drawScene(); };
    const auto handFrame = [&] { submitByHand(target.renderer(), frame); };
    std::vector<double> engineMs, handMs;
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engineMs.push_back(timed(engineFrame));
            handMs.push_back(timed(handFrame));
        } else {
            handMs.push_back(timed(handFrame));
            engineMs.push_back(timed(engineFrame));
        }
        engineFirst = !engineFirst;
    }
    const double engine = medianOf(engineMs), hand = medianOf(handMs);
    state.counters["engine_ms"] = engine;
    state.counters["hand_ms"] = hand;
    state.counters["ratio"] = hand > 0 ? engine / hand : 0;
    state.counters["copies"] = stats.copies;
    state.counters["copiesEx"] = stats.rotatedCopies;
    state.counters["geometry"] = stats.geometryCalls;
    state.SetLabel(scene.usesRealAssets() ? "generated assets" : "synthetic pictures");
}

BENCHMARK(BattleFrame)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
