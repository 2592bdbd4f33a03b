// Frames drawn with SDL's software renderer at 800 x 480 (the window's
// renderer where OpenGL is only a CPU rasteriser): the engine's scene graph
// through the SDL canvas, side by side with the cheapest hand-written
// submission of the same pixels: textures of its own in the target's format,
// opaque ones without blending, particles from a picture tinted once by hand,
// one call per sprite (a plain copy when upright, RenderCopyEx when turned or
// mirrored), every transform worked out beforehand, no texture state set
// twice, and no clear when the first picture covers the frame.
//
// BattleFrame: the busy battle scene (enemies at the game's scales 0.4 to
// 0.95), with and without a 1,500-particle additive burst.
// LevelOneFrame: real frames of level 1 on the game itself: the helicopter's
// pass, a machine-gun burst, a grenade blast.
// Counters: engine_ms, hand_ms, their ratio, and differing_px (pixels where
// the two frames differ: 0 when they draw the same picture).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "BattleFixture.h"
#include "BattleScene.h"
#include "SdlCanvas.h"
#include "SdlOffscreen.h"
#include "SdlPlatform.h"
#include "engine/Engine.h"

namespace {

using namespace engine;

using benchscene::BattleScene;

// ---- the hand-written loop ---------------------------------------------------------------

struct HandCopy {
    enum Kind { Copy, Fill, Clip, Unclip } kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};  // the clip, for Clip
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color modulation{};  // the fill colour, for Fill
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool opaque = false;
};

// The hand-written program's own textures: the same decoded pixels, converted
// once into the renderer's target format; each particle colour multiplied
// into its own small picture, as anyone drawing one colour of glow would.
class HandTextures {
public:
    explicit HandTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~HandTextures() {
        for (auto& [key, made] : textures_) SDL_DestroyTexture(made.texture);
        for (auto& [key, made] : tints_) SDL_DestroyTexture(made);
    }
    HandTextures(const HandTextures&) = delete;
    HandTextures& operator=(const HandTextures&) = delete;

    struct Made {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    Made of(Texture2D& t) {
        if (const auto it = textures_.find(&t); it != textures_.end()) return it->second;
        Made made;
        if (SDL_Surface* s = rgbaSurface(t)) {
            made.opaque = opaque(s);
            made.texture = textureFrom(s);
            SDL_FreeSurface(s);
        }
        t.releasePixels();
        return textures_[&t] = made;
    }
    SDL_Texture* tinted(Texture2D& t, const SDL_Rect& src, SDL_Color c) {
        const auto key = std::make_tuple(&t, src.x, src.y, src.w, src.h, c.r, c.g, c.b, c.a);
        if (const auto it = tints_.find(key); it != tints_.end()) return it->second;
        SDL_Surface* whole = rgbaSurface(t);
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* made = nullptr;
        if (whole && part) {
            for (int y = 0; y < src.h; ++y) {
                const auto* in = static_cast<const Uint8*>(whole->pixels) + (src.y + y) * whole->pitch + src.x * 4;
                auto* out = static_cast<Uint8*>(part->pixels) + y * part->pitch;
                for (int x = 0; x < src.w * 4; x += 4) {
                    out[x] = static_cast<Uint8>(in[x] * c.r / 255);
                    out[x + 1] = static_cast<Uint8>(in[x + 1] * c.g / 255);
                    out[x + 2] = static_cast<Uint8>(in[x + 2] * c.b / 255);
                    out[x + 3] = static_cast<Uint8>(in[x + 3] * c.a / 255);
                }
            }
            made = textureFrom(part);
        }
        if (part) SDL_FreeSurface(part);
        if (whole) SDL_FreeSurface(whole);
        t.releasePixels();
        return tints_[key] = made;
    }

private:
    static SDL_Surface* rgbaSurface(Texture2D& t) {
        const unsigned char* rgba = t.pixels();
        if (!rgba) return nullptr;
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), t.getPixelsWide(), t.getPixelsHigh(),
                                               32, t.getPixelsWide() * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* copy = view ? SDL_DuplicateSurface(view) : nullptr;
        if (view) SDL_FreeSurface(view);
        return copy;
    }
    static bool opaque(SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                if (row[x * 4 + 3] != 255) return false;
        }
        return true;
    }
    SDL_Texture* textureFrom(SDL_Surface* rgba) {
        SDL_Surface* native = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* t = native ? SDL_CreateTextureFromSurface(renderer_, native) : nullptr;
        if (native) SDL_FreeSurface(native);
        return t;
    }
    SDL_Renderer* renderer_;
    std::map<Texture2D*, Made> textures_;
    std::map<std::tuple<Texture2D*, int, int, int, int, Uint8, Uint8, Uint8, Uint8>, SDL_Texture*> tints_;
};

// Works out, once, the SDL call for every sprite, particle and label of the frame.
class FramePlanner : public Canvas {
public:
    FramePlanner(sdl::RendererResources& resources, HandTextures& textures, std::vector<HandCopy>& out)
        : textures_(textures), out_(out), pixels_(resources, {800, 480}) {}

    void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                  BlendMode blend) override {
        const HandTextures::Made t = textures_.of(*texture);
        const SDL_Rect src{static_cast<int>(texRect.origin.x), static_cast<int>(texRect.origin.y),
                           static_cast<int>(texRect.size.width), static_cast<int>(texRect.size.height)};
        const bool plain = t.opaque && blend == BlendMode::Normal && tint.a == 255;
        add(t.texture, src, corners, tint, plain ? SDL_BLENDMODE_NONE : sdl::toSdlBlend(blend), plain);
    }
    void drawTriangles(Texture2D* texture, const Vertex* v, int count, BlendMode blend) override {
        const float w = texture->getContentSize().width, h = texture->getContentSize().height;
        for (int i = 0; i + 6 <= count; i += 6) {  // particles: (bl, br, tr, bl, tr, tl)
            const Vec2 corners[4] = {v[i].position, v[i + 1].position, v[i + 2].position, v[i + 5].position};
            const SDL_Rect src{static_cast<int>(std::lround(v[i + 5].uv.x * w)),
                               static_cast<int>(std::lround(v[i + 5].uv.y * h)),
                               static_cast<int>(std::lround((v[i + 1].uv.x - v[i + 5].uv.x) * w)),
                               static_cast<int>(std::lround((v[i + 1].uv.y - v[i + 5].uv.y) * h))};
            const Color4B c = v[i].color;
            SDL_Texture* tinted = textures_.tinted(*texture, src, {c.r, c.g, c.b, c.a});
            add(tinted, {0, 0, src.w, src.h}, corners, {255, 255, 255, 255}, sdl::toSdlBlend(blend));
        }
    }
    void fillQuad(const Vec2* corners, Color4B color) override {
        SDL_FPoint px[4];
        for (int i = 0; i < 4; ++i) px[i] = pixels_.toPixels(corners[i]);
        const auto plan = sdl::planCopy(px);
        if (!plan || color.a == 0) return;
        HandCopy fill;
        fill.kind = HandCopy::Fill;
        fill.dst = plan->dst;
        fill.modulation = {color.r, color.g, color.b, color.a};
        fill.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        out_.push_back(fill);
    }
    // The text is the engine's own rendering, placed where the engine places it.
    void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) override {
        const auto placed = pixels_.placeText(label, toScreen, color);
        if (!placed) return;
        addPixels(placed->texture, placed->src, placed->corners, {255, 255, 255, color.a}, SDL_BLENDMODE_BLEND, false);
    }
    void pushClip(const Rect& r) override {
        const SDL_FPoint a = pixels_.toPixels({r.getMinX(), r.getMaxY()});
        const SDL_FPoint b = pixels_.toPixels({r.getMaxX(), r.getMinY()});
        HandCopy clip;
        clip.kind = HandCopy::Clip;
        clip.src = {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                    static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
        out_.push_back(clip);
    }
    void popClip() override {
        HandCopy unclip;
        unclip.kind = HandCopy::Unclip;
        out_.push_back(unclip);
    }

private:
    void add(SDL_Texture* t, const SDL_Rect& src, const Vec2 corners[4], Color4B tint, SDL_BlendMode blend,
             bool opaque = false) {
        SDL_FPoint px[4];
        for (int i = 0; i < 4; ++i) px[i] = pixels_.toPixels(corners[i]);
        addPixels(t, src, px, tint, blend, opaque);
    }
    void addPixels(SDL_Texture* t, const SDL_Rect& src, const SDL_FPoint px[4], Color4B tint, SDL_BlendMode blend,
                   bool opaque) {
        const auto plan = sdl::planCopy(px);
        if (!t || !plan) return;
        HandCopy copy;
        copy.texture = t;
        copy.src = src;
        copy.dst = plan->dst;
        copy.angle = plan->angle;
        copy.flip = plan->flip;
        copy.modulation = {tint.r, tint.g, tint.b, tint.a};
        copy.blend = blend;
        copy.opaque = opaque;
        out_.push_back(copy);
    }
    HandTextures& textures_;
    std::vector<HandCopy>& out_;
    sdl::SdlCanvas pixels_;  // for its design-to-pixel mapping and text placement
};

// Texture state is set once per texture, ahead of the frame, wherever every
// call of the frame uses that texture the same way; only the rest is set per call.
// The programmer knows their scene: nothing is drawn under an opaque picture
// that covers the whole frame, not even a clear.
struct HandFrame {
    std::vector<HandCopy> calls;
    std::vector<bool> setsState;
    bool clears = true;
};

bool coversFrame(const HandCopy& c) {
    return c.kind == HandCopy::Copy && c.opaque && c.angle == 0 && c.dst.x <= 0 && c.dst.y <= 0 &&
           c.dst.x + c.dst.w >= 800 && c.dst.y + c.dst.h >= 480;
}

HandFrame prepareHandFrame(std::vector<HandCopy> calls) {
    HandFrame frame{std::move(calls), {}, true};
    for (std::size_t i = 0; i < frame.calls.size() && frame.calls[i].kind != HandCopy::Clip; ++i)
        if (coversFrame(frame.calls[i])) {
            frame.calls.erase(frame.calls.begin(), frame.calls.begin() + static_cast<std::ptrdiff_t>(i));
            frame.clears = false;
            break;
        }
    std::map<SDL_Texture*, std::tuple<Uint8, Uint8, Uint8, Uint8, SDL_BlendMode, bool>> uniform;
    for (const HandCopy& c : frame.calls) {
        if (c.kind != HandCopy::Copy) continue;
        const auto state =
            std::make_tuple(c.modulation.r, c.modulation.g, c.modulation.b, c.modulation.a, c.blend, true);
        auto [it, fresh] = uniform.try_emplace(c.texture, state);
        if (!fresh && std::get<5>(it->second) &&
            std::make_tuple(c.modulation.r, c.modulation.g, c.modulation.b, c.modulation.a, c.blend) !=
                std::make_tuple(std::get<0>(it->second), std::get<1>(it->second), std::get<2>(it->second),
                                std::get<3>(it->second), std::get<4>(it->second)))
            std::get<5>(it->second) = false;
    }
    for (const HandCopy& c : frame.calls) {
        const bool same = c.kind == HandCopy::Copy && std::get<5>(uniform[c.texture]);
        frame.setsState.push_back(!same);
        if (same) {
            SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
            SDL_SetTextureAlphaMod(c.texture, c.modulation.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
        }
    }
    return frame;
}

void submitByHand(SDL_Renderer* renderer, const HandFrame& frame) {
    if (frame.clears) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<SDL_Rect> clips;
    for (std::size_t i = 0; i < frame.calls.size(); ++i) {
        const HandCopy& c = frame.calls[i];
        if (c.kind == HandCopy::Fill) {
            SDL_SetRenderDrawColor(renderer, c.modulation.r, c.modulation.g, c.modulation.b, c.modulation.a);
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_RenderFillRectF(renderer, &c.dst);
            continue;
        }
        if (c.kind == HandCopy::Clip || c.kind == HandCopy::Unclip) {
            if (c.kind == HandCopy::Clip) {
                SDL_Rect clip = c.src;
                if (!clips.empty() && !SDL_IntersectRect(&clips.back(), &c.src, &clip)) clip = {0, 0, 0, 0};
                clips.push_back(clip);
            } else if (!clips.empty()) {
                clips.pop_back();
            }
            SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
            continue;
        }
        if (frame.setsState[i]) {
            SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
            SDL_SetTextureAlphaMod(c.texture, c.modulation.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
        }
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

std::vector<Uint32> framePixels(SDL_Renderer* renderer) {
    std::vector<Uint32> pixels(800 * 480);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 800 * 4);
    return pixels;
}

// Engine and hand-written frames of the running scene alternate within every
// iteration, so both see the same machine load; the counters are the medians
// of each.
void compareWithHandWritten(benchmark::State& state, sdl::OffscreenRenderer& target) {
    sdl::SubmissionStats stats = target.drawScene();  // uploads every texture once
    const std::vector<Uint32> enginePixels = framePixels(target.renderer());
    HandTextures handTextures(target.renderer());
    std::vector<HandCopy> calls;
    {
        FramePlanner planner(target.resources(), handTextures, calls);
        Director::instance().drawScene(planner);
    }
    const HandFrame frame = prepareHandFrame(std::move(calls));
    // Over a frame of another colour: a clear left out where it was needed shows.
    SDL_SetRenderDrawColor(target.renderer(), 255, 0, 255, 255);
    SDL_RenderClear(target.renderer());
    submitByHand(target.renderer(), frame);
    const std::vector<Uint32> handPixels = framePixels(target.renderer());
    long differing = 0;
    for (std::size_t i = 0; i < enginePixels.size(); ++i) differing += enginePixels[i] != handPixels[i] ? 1 : 0;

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
    state.counters["differing_px"] = static_cast<double>(differing);
    state.counters["copies"] = stats.copies + stats.rotatedCopies;
    state.counters["geometry"] = stats.geometryCalls;
    state.counters["clears"] = stats.clears;
    state.counters["hand_calls"] = static_cast<double>(frame.calls.size());
}

void BattleFrame(benchmark::State& state) {
    const BattleScene scene(state.range(0) != 0);
    sdl::OffscreenRenderer target(800, 480);
    compareWithHandWritten(state, target);
    state.SetLabel(scene.usesRealAssets() ? "generated assets" : "synthetic pictures");
}

BENCHMARK(BattleFrame)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Level 1 played on the real game up to the moment measured, then held there.
enum class Moment { Helicopter, MachineGunBurst, GrenadeBlast };

class LevelOne {
public:
    explicit LevelOne(Moment moment) {
        battletest::Loadout loadout = battletest::machineGunner();
        loadout.grenades = 5;
        battletest::writeSave(h_.dbPath(), loadout);
        sdl::installTextMeasurer();
        h_.launch(1);
        LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
        if (!battle) return;
        h_.wait(1);
        const Vec2 fire = battle->getShootButton()->getPosition();
        switch (moment) {
            case Moment::Helicopter:
                battle->helicopterAppear();
                h_.wait(2);  // in full view, its rotor turning
                break;
            case Moment::MachineGunBurst:
                switchTo(*battle, 2);
                h_.down(1, {300, 240});
                h_.down(5, fire);
                for (int i = 0; i < 40; ++i) {
                    h_.move(1, {300.0f + 6 * static_cast<float>(i), 240});
                    h_.step();
                }
                break;
            case Moment::GrenadeBlast:
                switchTo(*battle, 4);
                battle->getGunFocus()->setPosition({400, 220});
                h_.down(5, fire);
                h_.step();
                h_.up(5, fire);
                h_.wait(1.3);  // a second in flight, then the blast at its widest
                break;
        }
        ready_ = true;
    }
    bool ready() const { return ready_; }

private:
    void switchTo(LSGameViewLayer& battle, int slot) {
        const Vec2 button = battle.getSwitchWeaponButton()->getPosition();
        for (int i = 0; i < 4 && battle.getWeaponSlot() != slot; ++i) {
            h_.down(6, button);
            h_.step();
            h_.up(6, button);
        }
    }
    GameHarness h_{7};
    bool ready_ = false;
};

void LevelOneFrame(benchmark::State& state) {
    const auto moment = static_cast<Moment>(state.range(0));
    const LevelOne level(moment);
    if (!level.ready()) {
        state.SkipWithError("level 1 did not start (are the assets built?)");
        return;
    }
    sdl::OffscreenRenderer target(800, 480);
    compareWithHandWritten(state, target);
    const char* names[] = {"helicopter", "machine-gun burst", "grenade blast"};
    state.SetLabel(names[state.range(0)]);
}

BENCHMARK(LevelOneFrame)->ArgName("moment")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
