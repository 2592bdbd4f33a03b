// The SDL canvas: how quads are submitted, what they look like on screen,
// clipping, and the lifetime of uploaded textures.
#include <cmath>
#include <functional>
#include <numbers>

#include "SdlCanvas.h"
#include "SdlOffscreen.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;
using sdl::SubmissionPolicy;
using sdltest::Rgb;

// ---- copy plans --------------------------------------------------------------

// Where SDL puts the texture's corners (bottom-left, bottom-right, top-right,
// top-left) for a copy: flipped in the destination rectangle, then turned
// clockwise about its centre.
std::array<SDL_FPoint, 4> landingCorners(const sdl::CopyPlan& plan) {
    const SDL_FRect& d = plan.dst;
    std::array<SDL_FPoint, 4> c = {{{d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}, {d.x, d.y}}};
    if (plan.flip & SDL_FLIP_HORIZONTAL)
        for (auto& p : c) p.x = 2 * d.x + d.w - p.x;
    if (plan.flip & SDL_FLIP_VERTICAL)
        for (auto& p : c) p.y = 2 * d.y + d.h - p.y;
    const double a = plan.angle * std::numbers::pi / 180.0;
    const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    for (auto& p : c) {
        const float dx = p.x - cx, dy = p.y - cy;
        p = {cx + static_cast<float>(dx * std::cos(a) - dy * std::sin(a)),
             cy + static_cast<float>(dx * std::sin(a) + dy * std::cos(a))};
    }
    return c;
}

// A w x h picture centred at (cx, cy), turned clockwise by `degrees` on screen.
std::array<SDL_FPoint, 4> spriteCorners(float cx, float cy, float w, float h, float degrees, bool mirrored) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const SDL_FPoint along{std::cos(a) * w, std::sin(a) * w}, up{std::sin(a) * h, -std::cos(a) * h};
    const SDL_FPoint bl{cx - along.x / 2 - up.x / 2, cy - along.y / 2 - up.y / 2};
    std::array<SDL_FPoint, 4> c = {{bl,
                                    {bl.x + along.x, bl.y + along.y},
                                    {bl.x + along.x + up.x, bl.y + along.y + up.y},
                                    {bl.x + up.x, bl.y + up.y}}};
    if (mirrored) std::swap(c[0], c[1]), std::swap(c[2], c[3]);
    return c;
}

TEST(CanvasCopyPlan, PutsEveryCornerOfARectangleWhereTheQuadHasIt) {
    for (const float degrees : {0.0f, 30.0f, 90.0f, 180.0f, -45.0f, 271.0f})
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(::testing::Message() << degrees << " degrees, mirrored " << mirrored);
            const auto quad = spriteCorners(300, 200, 64, 20, degrees, mirrored);
            const auto plan = sdl::planCopy(quad.data());
            ASSERT_TRUE(plan.has_value());
            const auto landed = landingCorners(*plan);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(landed[static_cast<std::size_t>(i)].x, quad[static_cast<std::size_t>(i)].x, 1e-3);
                EXPECT_NEAR(landed[static_cast<std::size_t>(i)].y, quad[static_cast<std::size_t>(i)].y, 1e-3);
            }
            EXPECT_EQ(plan->needsEx(), degrees != 0 || mirrored);
        }
}

TEST(CanvasCopyPlan, LeavesShearedAndDistortedQuadsToGeometry) {
    // A rotated square stretched 2:1 along x (an unevenly stretched window).
    auto sheared = spriteCorners(300, 200, 64, 64, 45, false);
    for (auto& p : sheared) p.x *= 2;
    EXPECT_FALSE(sdl::planCopy(sheared.data()).has_value());
    auto distorted = spriteCorners(300, 200, 64, 64, 0, false);
    distorted[2].x += 10;
    EXPECT_FALSE(sdl::planCopy(distorted.data()).has_value());
    // A small particle under the same stretch is within half a pixel of a square.
    auto small = spriteCorners(300, 200, 1, 1, 45, false);
    for (auto& p : small) p.x *= 1.25f;
    EXPECT_TRUE(sdl::planCopy(small.data()).has_value());
}

// ---- drawing through the canvas ---------------------------------------------------

class Canvas : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        writeSolidPicture("white.png", 32, 32, {255, 255, 255, 255});
        // Left half red, right half green: shows mirroring.
        writePicture("halves.png", 40, 20, [](int x, int) {
            return x < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        });
        white_ = TextureCache::instance().addImage("white.png");
        halves_ = TextureCache::instance().addImage("halves.png");
        ASSERT_NE(white_, nullptr);
        ASSERT_NE(halves_, nullptr);
        target_ = std::make_unique<sdl::OffscreenRenderer>(800, 480);
        ASSERT_TRUE(target_->isValid());
        SDL_SetRenderDrawColor(target_->renderer(), 0, 0, 255, 255);
        SDL_RenderClear(target_->renderer());
    }
    void TearDown() override {
        target_.reset();
        SdlFixture::TearDown();
    }
    sdl::SdlCanvas canvas(SubmissionPolicy policy = SubmissionPolicy::PreferCopies) {
        return sdl::SdlCanvas(target_->resources(), {800, 480}, policy);
    }
    // Design point -> the output pixel's colour.
    Rgb at(float x, float y) const {
        unsigned char rgb[3] = {};
        const SDL_Rect one{static_cast<int>(x), static_cast<int>(480 - y), 1, 1};
        SDL_RenderReadPixels(target_->renderer(), &one, SDL_PIXELFORMAT_RGB24, rgb, 3);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static std::array<Vec2, 4> box(float x, float y, float w, float h) {
        return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
    }
    static std::array<Vec2, 4> turned(Vec2 centre, float w, float h, float degreesClockwise) {
        const float a = -degreesClockwise * std::numbers::pi_v<float> / 180;
        const Vec2 along{std::cos(a) * w, std::sin(a) * w}, up{-std::sin(a) * h, std::cos(a) * h};
        const Vec2 bl = centre - along * 0.5f - up * 0.5f;
        return {{bl, bl + along, bl + along + up, bl + up}};
    }
    Rect whole(Texture2D* t) const {
        return {0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh())};
    }

    Texture2D* white_ = nullptr;
    Texture2D* halves_ = nullptr;
    std::unique_ptr<sdl::OffscreenRenderer> target_;
};

// Two particles in the engine's triangle layout.
std::vector<Vertex> twoParticles(Color4B colour) {
    std::vector<Vertex> v;
    for (const float x : {100.0f, 200.0f}) {
        const Vertex bl{{x, 100}, {0, 1}, colour}, br{{x + 20, 100}, {1, 1}, colour}, tr{{x + 20, 120}, {1, 0}, colour},
            tl{{x, 120}, {0, 0}, colour};
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    return v;
}

TEST_F(Canvas, PicksTheCheapestSubmissionForEachPolicy) {
    struct Case {
        SubmissionPolicy policy;
        int copies, rotatedCopies, geometryCalls;
    };
    for (const Case expected :
         {Case{SubmissionPolicy::PreferCopies, 5, 2, 1}, Case{SubmissionPolicy::BatchGeometry, 0, 0, 4}}) {
        SCOPED_TRACE(expected.policy == SubmissionPolicy::PreferCopies ? "software" : "gpu");
        auto c = canvas(expected.policy);
        for (int i = 0; i < 3; ++i)
            c.drawQuad(white_, whole(white_), box(10.0f + 40 * i, 10, 32, 32).data(), {}, BlendMode::Normal);
        c.drawQuad(white_, whole(white_), turned({300, 300}, 32, 32, 30).data(), {}, BlendMode::Normal);
        c.drawQuad(halves_, whole(halves_), turned({400, 300}, 40, 20, 90).data(), {}, BlendMode::Normal);
        const auto particles = twoParticles({255, 100, 37, 255});
        c.drawTriangles(white_, particles.data(), static_cast<int>(particles.size()), BlendMode::Additive);
        const Vertex fan[3] = {{{500, 100}, {0, 0}, {}}, {{600, 100}, {1, 0}, {}}, {{550, 180}, {0.5f, 1}, {}}};
        c.drawTriangles(white_, fan, 3, BlendMode::Normal);
        c.flush();
        EXPECT_EQ(c.stats().copies, expected.copies);
        EXPECT_EQ(c.stats().rotatedCopies, expected.rotatedCopies);
        // GPU: white quads, the halves, the additive particles, the fan.
        EXPECT_EQ(c.stats().geometryCalls, expected.geometryCalls);
    }
}

TEST_F(Canvas, GathersATextureAndBlendRunIntoOneGeometryCall) {
    auto c = canvas(SubmissionPolicy::BatchGeometry);
    for (int i = 0; i < 50; ++i)
        c.drawQuad(white_, whole(white_), box(i * 10.0f, 0, 8, 8).data(), {}, BlendMode::Normal);
    for (int i = 0; i < 50; ++i)
        c.drawQuad(white_, whole(white_), box(i * 10.0f, 50, 8, 8).data(), {}, BlendMode::Additive);
    c.drawQuad(halves_, whole(halves_), box(0, 100, 40, 20).data(), {}, BlendMode::Additive);
    c.flush();
    EXPECT_EQ(c.stats().geometryCalls, 3);
    EXPECT_EQ(c.stats().geometryTriangles, 2 * 101);
}

TEST_F(Canvas, DrawsRotatedAndMirroredPicturesTheRightWayRound) {
    {
        auto c = canvas();
        // Mirrored: the corners come swapped left for right.
        auto mirrored = box(100, 100, 40, 20);
        std::swap(mirrored[0], mirrored[1]);
        std::swap(mirrored[2], mirrored[3]);
        c.drawQuad(halves_, whole(halves_), mirrored.data(), {}, BlendMode::Normal);
        // Turned a quarter clockwise: the picture's left half ends on top.
        c.drawQuad(halves_, whole(halves_), turned({400, 240}, 40, 20, 90).data(), {}, BlendMode::Normal);
    }
    EXPECT_TRUE(sdltest::isRed(at(135, 110)) && !sdltest::isRed(at(105, 110)));
    EXPECT_EQ(at(105, 110).g, 255);
    EXPECT_TRUE(sdltest::isRed(at(400, 255)));
    EXPECT_EQ(at(400, 225).g, 255);
}

TEST_F(Canvas, TintsAndBlendsAdditively) {
    {
        auto c = canvas();
        c.drawQuad(white_, whole(white_), box(100, 300, 32, 32).data(), {0, 255, 0, 255}, BlendMode::Normal);
        c.drawQuad(white_, whole(white_), box(200, 300, 32, 32).data(), {255, 0, 0, 255}, BlendMode::Additive);
        c.drawQuad(white_, whole(white_), box(300, 300, 32, 32).data(), {255, 255, 255, 0}, BlendMode::Normal);
        const auto particles = twoParticles({255, 0, 0, 128});
        c.drawTriangles(white_, particles.data(), static_cast<int>(particles.size()), BlendMode::Additive);
    }
    const Rgb tinted = at(116, 316), added = at(216, 316), invisible = at(316, 316), particle = at(110, 110);
    EXPECT_TRUE(tinted.g == 255 && tinted.r == 0 && tinted.b == 0);
    EXPECT_TRUE(added.r == 255 && added.b == 255);  // red added onto blue
    EXPECT_TRUE(sdltest::isBlue(invisible));
    EXPECT_NEAR(particle.r, 128, 2);
    EXPECT_EQ(particle.b, 255);
}

TEST_F(Canvas, ClipsToTheIntersectionOfNestedRectangles) {
    {
        auto c = canvas();
        const auto screen = box(0, 0, 800, 480);
        c.pushClip(Rect(100, 100, 200, 100));
        c.pushClip(Rect(150, 50, 300, 100));  // overlaps the first in (150..300, 100..150)
        c.fillQuad(screen.data(), {255, 0, 0, 255});
        c.pushClip(Rect(600, 300, 50, 50));  // disjoint: nothing at all may be drawn
        c.fillQuad(screen.data(), {0, 255, 0, 255});
        c.drawQuad(white_, whole(white_), screen.data(), {}, BlendMode::Normal);
        c.popClip();
        c.popClip();
        c.drawQuad(white_, whole(white_), box(120, 170, 10, 10).data(), {}, BlendMode::Normal);
        c.drawQuad(white_, whole(white_), box(50, 170, 10, 10).data(), {}, BlendMode::Normal);
        c.popClip();
    }
    EXPECT_TRUE(sdltest::isRed(at(200, 125)));
    EXPECT_TRUE(sdltest::isBlue(at(120, 125)));  // inside the first only
    EXPECT_TRUE(sdltest::isBlue(at(200, 75)));   // inside the second only
    EXPECT_TRUE(sdltest::isBlue(at(400, 400)));
    EXPECT_TRUE(sdltest::isBright(at(125, 175)));
    EXPECT_TRUE(sdltest::isBlue(at(55, 175)));
}

// The frame's clear is left out only where the first thing drawn sets every
// pixel; the fixture's blue shows wherever a needed clear went missing.
TEST_F(Canvas, ClearsTheFrameUnlessTheFirstPictureCoversItOpaquely) {
    writeSolidPicture("glass.png", 32, 32, {255, 255, 255, 128});
    Texture2D* glass = TextureCache::instance().addImage("glass.png");
    ASSERT_NE(glass, nullptr);
    const auto screen = box(0, 0, 800, 480);
    struct Case {
        const char* name;
        std::function<void(sdl::SdlCanvas&)> draw;
        int clears;
        Rgb corner;  // the pixel at (2, 2)
    };
    const Case cases[] = {
        {"an opaque picture over everything",
         [&](sdl::SdlCanvas& c) { c.drawQuad(white_, whole(white_), screen.data(), {}, BlendMode::Normal); },
         0,
         {255, 255, 255}},
        {"a backdrop fill, then an opaque picture over everything",
         [&](sdl::SdlCanvas& c) {
             c.fillQuad(screen.data(), {255, 0, 0, 255});
             c.drawQuad(white_, whole(white_), screen.data(), {}, BlendMode::Normal);
         },
         0,
         {255, 255, 255}},
        {"a translucent picture over everything",
         [&](sdl::SdlCanvas& c) { c.drawQuad(glass, whole(glass), screen.data(), {}, BlendMode::Normal); },
         1,
         {128, 128, 128}},
        {"an opaque picture faded out a little",
         [&](sdl::SdlCanvas& c) {
             c.drawQuad(white_, whole(white_), screen.data(), {255, 255, 255, 254}, BlendMode::Normal);
         },
         1,
         {254, 254, 254}},
        {"an opaque picture short of the corner",
         [&](sdl::SdlCanvas& c) {
             c.drawQuad(white_, whole(white_), box(4, 4, 796, 476).data(), {}, BlendMode::Normal);
         },
         1,
         {0, 0, 0}},
        {"an opaque picture over everything, clipped",
         [&](sdl::SdlCanvas& c) {
             c.pushClip(Rect(100, 100, 600, 280));
             c.drawQuad(white_, whole(white_), screen.data(), {}, BlendMode::Normal);
             c.popClip();
         },
         1,
         {0, 0, 0}},
        {"a backdrop fill under a small picture",
         [&](sdl::SdlCanvas& c) {
             c.fillQuad(screen.data(), {255, 0, 0, 255});
             c.drawQuad(white_, whole(white_), box(100, 100, 32, 32).data(), {}, BlendMode::Normal);
         },
         1,
         {255, 0, 0}},
        {"nothing", [](sdl::SdlCanvas&) {}, 1, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SDL_SetRenderDrawColor(target_->renderer(), 0, 0, 255, 255);
        SDL_RenderClear(target_->renderer());
        int clears = 0;
        {
            auto c = canvas();
            c.clearFirst({0, 0, 0, 255});
            test.draw(c);
            c.flush();
            clears = c.stats().clears;
        }
        EXPECT_EQ(clears, test.clears);
        const Rgb corner = at(2, 2);
        EXPECT_NEAR(corner.r, test.corner.r, 2);
        EXPECT_NEAR(corner.g, test.corner.g, 2);
        EXPECT_NEAR(corner.b, test.corner.b, 2);
    }
}

TEST_F(Canvas, UploadedTexturesSurviveEitherSideGoingFirst) {
    auto second = std::make_unique<sdl::OffscreenRenderer>(400, 240);
    for (sdl::OffscreenRenderer* r : {target_.get(), second.get()}) {
        sdl::SdlCanvas c(r->resources(), {800, 480});
        c.drawQuad(white_, whole(white_), box(0, 0, 32, 32).data(), {}, BlendMode::Normal);
        c.drawQuad(halves_, whole(halves_), box(0, 0, 40, 20).data(), {}, BlendMode::Normal);
    }
    EXPECT_EQ(second->resources().textures().size(), 2u);
    second.reset();  // a renderer goes before its textures
    TextureCache::instance().removeAll();
    AutoreleasePool::drain();  // the textures go before the other renderer
    EXPECT_EQ(target_->resources().textures().size(), 0u);
}

}  // namespace
