// One frame of a busy battle drawn with SDL's software renderer at 800 x 480:
// the engine's scene graph through the SDL canvas, side by side with the
// cheapest hand-written submission of the same pixels: textures of its own in
// the target's format, opaque ones without blending, particles from a
// picture tinted once by hand, one call per sprite (a plain copy when
// upright, RenderCopyEx when turned or mirrored), every transform worked out
// beforehand and no texture state set twice. Enemies stand at the scales the
// game draws them (0.4 to 0.95). Both with and without a 1,500-particle
// additive burst. Counters: engine_ms, hand_ms and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color modulation;
    SDL_BlendMode blend;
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
        : resources_(resources), textures_(textures), out_(out), pixels_(resources, {800, 480}) {}

    void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                  BlendMode blend) override {
        const HandTextures::Made t = textures_.of(*texture);
        const SDL_Rect src{static_cast<int>(texRect.origin.x), static_cast<int>(texRect.origin.y),
                           static_cast<int>(texRect.size.width), static_cast<int>(texRect.size.height)};
        const bool plain = t.opaque && blend == BlendMode::Normal && tint.a == 255;
        add(t.texture, src, corners, tint, plain ? SDL_BLENDMODE_NONE : sdl::toSdlBlend(blend));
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
    HandTextures& textures_;
    std::vector<HandCopy>& out_;
    sdl::SdlCanvas pixels_;  // only for its design-to-pixel mapping
};

// Texture state is set once per texture, ahead of the frame, wherever every
// call of the frame uses that texture the same way; only the rest is set per call.
struct HandFrame {
    std::vector<HandCopy> calls;
    std::vector<bool> setsState;
};

HandFrame prepareHandFrame(std::vector<HandCopy> calls) {
    HandFrame frame{std::move(calls), {}};
    std::map<SDL_Texture*, std::tuple<Uint8, Uint8, Uint8, Uint8, SDL_BlendMode, bool>> uniform;
    for (const HandCopy& c : frame.calls) {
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
        const bool same = std::get<5>(uniform[c.texture]);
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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (std::size_t i = 0; i < frame.calls.size(); ++i) {
        const HandCopy& c = frame.calls[i];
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

// Engine and hand-written frames alternate within every iteration, so both
// see the same machine load; the counters are the medians of each.
void BattleFrame(benchmark::State& state) {
    const BattleScene scene(state.range(0) != 0);
    sdl::OffscreenRenderer target(800, 480);
    sdl::SubmissionStats stats = target.drawScene();  // uploads every texture once
    HandTextures handTextures(target.renderer());
    std::vector<HandCopy> calls;
    {
        FramePlanner planner(target.resources(), handTextures, calls);
        Director::instance().drawScene(planner);
    }
    const HandFrame frame = prepareHandFrame(std::move(calls));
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
    state.counters["tints"] = static_cast<double>(target.resources().textures().tintCount());
    state.SetLabel(scene.usesRealAssets() ? "generated assets" : "synthetic pictures");
}

BENCHMARK(BattleFrame)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
