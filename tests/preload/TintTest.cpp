// Additive particles on the software renderer come from a picture tinted once
// per colour; on screen they must match SDL's own per-copy modulation.
#include "SdlCanvas.h"
#include "SdlOffscreen.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;

// A soft round glow, brighter to the right: every pixel differs in colour and alpha.
Color4B glow(int x, int y) {
    const float dx = (static_cast<float>(x) + 0.5f) / 16 - 0.5f, dy = (static_cast<float>(y) + 0.5f) / 16 - 0.5f;
    const float fade = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
    return {static_cast<std::uint8_t>(120 + x * 8), static_cast<std::uint8_t>(200 - y * 6), 90,
            static_cast<std::uint8_t>(255 * fade)};
}

class Tint : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        writePicture("glow.png", 16, 16, glow);
        texture_ = TextureCache::instance().addImage("glow.png");
        ASSERT_NE(texture_, nullptr);
        for (auto* target : {&engine_, &reference_}) {
            *target = std::make_unique<sdl::OffscreenRenderer>(400, 240);
            ASSERT_TRUE((*target)->isValid());
            SDL_SetRenderDrawColor((*target)->renderer(), 20, 40, 160, 255);
            SDL_RenderClear((*target)->renderer());
        }
    }
    void TearDown() override {
        engine_.reset();
        reference_.reset();
        SdlFixture::TearDown();
    }
    // Overlapping particles of one colour, in the engine's triangle layout
    // (design points; the 400 x 240 targets halve them).
    static std::vector<Vertex> particles(Color4B colour) {
        std::vector<Vertex> v;
        for (int i = 0; i < 60; ++i) {
            const int column = i % 10, row = i / 10;
            const float x = 100.0f + static_cast<float>(column) * 23, y = 80.0f + static_cast<float>(row) * 19;
            const float size = 30.0f + static_cast<float>(i % 7) * 4;
            const Vertex bl{{x, y}, {0, 1}, colour}, br{{x + size, y}, {1, 1}, colour},
                tr{{x + size, y + size}, {1, 0}, colour}, tl{{x, y + size}, {0, 0}, colour};
            v.insert(v.end(), {bl, br, tr, bl, tr, tl});
        }
        return v;
    }
    // The same copies straight to SDL, modulated per copy.
    void drawReference(const std::vector<Vertex>& v, Color4B c) {
        SDL_Renderer* r = reference_->renderer();
        SDL_Texture* t = reference_->resources().textures().textureFor(*texture_).texture;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
        const SDL_Rect src{0, 0, 16, 16};
        for (std::size_t i = 0; i < v.size(); i += 6) {
            const float x = v[i].position.x / 2, top = (480 - v[i + 2].position.y) / 2;
            const float w = (v[i + 1].position.x - v[i].position.x) / 2,
                        h = (v[i + 2].position.y - v[i].position.y) / 2;
            const SDL_FRect dst{x, top, w, h};
            SDL_RenderCopyF(r, t, &src, &dst);
        }
        SDL_RenderFlush(r);
    }
    static std::vector<unsigned char> pixelsOf(SDL_Renderer* r) {
        std::vector<unsigned char> rgb(400 * 240 * 3);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), 400 * 3);
        return rgb;
    }

    Texture2D* texture_ = nullptr;
    std::unique_ptr<sdl::OffscreenRenderer> engine_, reference_;
};

TEST_F(Tint, ParticlesMatchPerCopyModulationWithOneTintedPicturePerColour) {
    for (const Color4B colour : {Color4B{254, 100, 37, 255}, Color4B{254, 100, 37, 140}, Color4B{90, 255, 10, 60}}) {
        SCOPED_TRACE(::testing::Message()
                     << int{colour.r} << "," << int{colour.g} << "," << int{colour.b} << "," << int{colour.a});
        const auto v = particles(colour);
        {
            sdl::SdlCanvas canvas(engine_->resources(), {800, 480}, sdl::SubmissionPolicy::PreferCopies);
            canvas.drawTriangles(texture_, v.data(), static_cast<int>(v.size()), BlendMode::Additive);
            EXPECT_EQ(canvas.stats().copies, 60);
        }
        SDL_RenderFlush(engine_->renderer());
        drawReference(v, colour);
        const auto drawn = pixelsOf(engine_->renderer()), expected = pixelsOf(reference_->renderer());
        int worst = 0, changed = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            worst = std::max(worst, std::abs(int{drawn[i]} - int{expected[i]}));
            changed += expected[i] != (i % 3 == 0 ? 20 : i % 3 == 1 ? 40 : 160);
        }
        EXPECT_GT(changed, 1000) << "the particles must show";
        EXPECT_LE(worst, 1);
    }
    EXPECT_EQ(engine_->resources().textures().tintCount(), 3u);
    // The tinted pictures go with their texture.
    TextureCache::instance().removeAll();
    texture_ = nullptr;
    AutoreleasePool::drain();
    EXPECT_EQ(engine_->resources().textures().tintCount(), 0u);
}

TEST_F(Tint, TexturesAreMadeInTheSoftwareTargetsOwnFormat) {
    SDL_Texture* t = engine_->resources().textures().textureFor(*texture_).texture;
    ASSERT_NE(t, nullptr);
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace
