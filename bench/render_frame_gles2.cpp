// The busy battle frame (BattleScene.h) through the GLES 2.0 renderer into an
// EGL framebuffer without a display, with and without the 1,500-particle
// burst, beside the software renderer on the same scene.
//
// Counters per frame:
//   draws, uploads, binds  draw calls, vertex-buffer uploads, texture binds
//   renderer_ms            the renderer's own processor time: this thread's
//                          time inside the canvas calls (building the batches)
//                          and submitting them, less the time inside GL calls
//   frame_ms               the whole frame on this GL driver, glFinish included
//                          (llvmpipe: LP_NUM_THREADS sets its rasteriser threads)
//   software_ms            the same scene through SDL's software renderer
//
// ContextRebuild: level 1 of the real game in the GLES 2.0 renderer, its
// context destroyed and made again (a phone back from the background):
//   first_frame_ms   from the renderer's rebuild to its first frame finished
//                    (goal: within 2 frames, 33 ms); first_frame_main_ms the
//                    main thread's processor time in it (the decodes run on
//                    the texture cache's workers, the rasterising on the
//                    driver's threads)
//   later_max_ms     the longest of the frames after it, update and draw,
//                    while the other pictures come back one a frame
//   later_frames     how many frames that took
//   kept_mb          the decoded pixels the renderer keeps for this (MB),
//                    set GLES_KEPT_MB to change its budget (0: keep none)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "BattleFixture.h"
#include "BattleScene.h"
#include "EglOffscreen.h"
#include "GlesRenderer.h"
#include "SdlOffscreen.h"
#include "SdlText.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// This thread's processor time: other processes on a busy machine do not count.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Hands every call on to the GLES canvas and adds up this thread's time
// inside it: the renderer's own share of recording, without the tree walk.
class TimedCanvas : public Canvas {
public:
    explicit TimedCanvas(Canvas& inner) : inner_(inner) {}
    void drawQuad(Texture2D* t, const Rect& r, const Vec2* c, Color4B tint, BlendMode b) override {
        timed([&] { inner_.drawQuad(t, r, c, tint, b); });
    }
    void drawTriangles(Texture2D* t, const Vertex* v, int n, BlendMode b) override {
        timed([&] { inner_.drawTriangles(t, v, n, b); });
    }
    void fillQuad(const Vec2* c, Color4B color) override {
        timed([&] { inner_.fillQuad(c, color); });
    }
    void drawText(const Label& l, const AffineTransform& m, Color4B color) override {
        timed([&] { inner_.drawText(l, m, color); });
    }
    void pushClip(const Rect& r) override {
        timed([&] { inner_.pushClip(r); });
    }
    void popClip() override {
        timed([&] { inner_.popClip(); });
    }
    double spentMs() const { return spent_; }

private:
    template <class F>
    void timed(F&& call) {
        const double start = threadMs();
        call();
        spent_ += threadMs() - start;
    }
    Canvas& inner_;
    double spent_ = 0;
};

void GlesBattleFrame(benchmark::State& state) {
    const benchscene::BattleScene scene(state.range(0) != 0);
    gles2::EglOffscreen target(800, 480);
    if (!target.isValid()) {
        state.SkipWithError("no GLES 2.0 context without a display");
        return;
    }
    gles2::GlesRenderer renderer(std::make_shared<sdl::SdlTextRasteriser>());
    gles2::FrameStats stats = renderer.drawRunningScene(800, 480);  // uploads every texture once
    glFinish();

    std::vector<double> ownMs, frameMs;
    for (auto _ : state) {
        const auto start = Clock::now();
        gles2::GlesCanvas canvas(renderer, Director::instance().getWinSize(), 800, 480);
        TimedCanvas timed(canvas);
        Director::instance().drawScene(timed);
        const double submitStart = threadMs();
        stats = canvas.submit();
        const double submitted = threadMs();
        glFinish();
        const auto finished = Clock::now();
        // Recording, plus submitting less the time inside GL.
        const double submitOwn = std::max(0.0, submitted - submitStart - ms(stats.glTime));
        ownMs.push_back(timed.spentMs() + submitOwn);
        frameMs.push_back(ms(finished - start));
    }
    state.counters["draws"] = stats.drawCalls;
    state.counters["uploads"] = stats.bufferUploads;
    state.counters["binds"] = stats.textureBinds;
    state.counters["renderer_ms"] = medianOf(ownMs);
    state.counters["frame_ms"] = medianOf(frameMs);
    state.SetLabel(scene.usesRealAssets() ? "generated assets" : "synthetic pictures");
}

void SoftwareBattleFrame(benchmark::State& state) {
    const benchscene::BattleScene scene(state.range(0) != 0);
    sdl::OffscreenRenderer target(800, 480);
    target.drawScene();
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = Clock::now();
        target.drawScene();
        frameMs.push_back(ms(Clock::now() - start));
    }
    state.counters["software_ms"] = medianOf(frameMs);
}

void ContextRebuild(benchmark::State& state) {
    GameHarness h;
    battletest::writeSave(h.dbPath(), battletest::machineGunner());
    gles2::EglOffscreen target(800, 480);
    if (!target.isValid()) {
        state.SkipWithError("no GLES 2.0 context without a display");
        return;
    }
    sdl::installTextMeasurer();
    auto renderer = std::make_unique<gles2::GlesRenderer>(std::make_shared<sdl::SdlTextRasteriser>());
    if (const char* budget = std::getenv("GLES_KEPT_MB"))
        renderer->setKeptBudget(static_cast<std::size_t>(std::atof(budget) * 1e6));
    TextureCache& cache = TextureCache::instance();
    cache.setUploader(renderer.get());
    h.launch(1);
    cache.preloadAll();
    // Two seconds of play first, in real time: the renderer keeps the
    // pixels of what the battle shows meanwhile.
    for (int i = 0; i < 120; ++i) {
        h.step();
        renderer->drawRunningScene(800, 480);
        glFinish();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }

    std::vector<double> firstMs, firstMainMs, laterMaxMs, laterFrames;
    for (auto _ : state) {
        renderer->contextLost();
        if (!target.recreateContext()) {
            state.SkipWithError("cannot make a new context");
            break;
        }
        const auto start = Clock::now();
        const double mainStart = threadMs();
        renderer->restoreContext();
        renderer->drawRunningScene(800, 480);
        glFinish();
        firstMs.push_back(ms(Clock::now() - start));
        firstMainMs.push_back(threadMs() - mainStart);
        double longest = 0;
        int frames = 0;
        for (; frames < 600 && cache.waitingToUpload() > 0; ++frames) {
            const auto frameStart = Clock::now();
            h.step();
            renderer->drawRunningScene(800, 480);
            glFinish();
            longest = std::max(longest, ms(Clock::now() - frameStart));
        }
        laterMaxMs.push_back(longest);
        laterFrames.push_back(frames);
    }
    state.counters["first_frame_ms"] = medianOf(firstMs);
    state.counters["first_frame_max_ms"] = firstMs.empty() ? 0 : *std::max_element(firstMs.begin(), firstMs.end());
    state.counters["first_frame_main_ms"] = medianOf(firstMainMs);
    state.counters["later_max_ms"] = medianOf(laterMaxMs);
    state.counters["later_frames"] = medianOf(laterFrames);
    state.counters["kept_mb"] = static_cast<double>(renderer->keptBytes()) / 1e6;
    renderer.reset();  // its names go while the context is current
}

BENCHMARK(ContextRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(GlesBattleFrame)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SoftwareBattleFrame)->ArgName("burst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
