// One frame's update of a scene of nodes, each running a repeating sequence
// of moves with a call back and a scheduled timer. Arguments: the number of
// nodes (1,000 to 40,000) and the timer interval in milliseconds (0: every
// frame). Goals: 1,000 nodes within 0.5 ms; 40,000 within 4.4 x of 10,000
// (the counter s/1000 nodes shows how far from linear it is).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

using namespace engine;

void buildScene(int nodes, float timerInterval, long& callbacks, long& ticks) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < nodes; ++i) {
        Sprite* sprite = engine::create<Sprite>();
        const int column = i % 40, row = i / 40;
        sprite->setPosition(static_cast<float>(column) * 20.0f, static_cast<float>(row) * 19.0f);
        layer->addChild(sprite);
        sprite->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.5, {12, 0}), MoveBy::create(0.5, {-12, 0}),
                                                    CallFunc::create([&callbacks] { ++callbacks; })})));
        sprite->schedule(
            "tick", [&ticks](float) { ++ticks; }, timerInterval);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Director::reset();
    long callbacks = 0, ticks = 0;
    const auto nodes = static_cast<int>(state.range(0));
    buildScene(nodes, static_cast<float>(state.range(1)) / 1000.0f, callbacks, ticks);
    headless::stepFrames(1);  // settle the autorelease pool and the first steps
    for (auto _ : state) headless::stepFrames(1);
    state.counters["callbacks/frame"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    state.counters["ticks/frame"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    // The time of a frame per 1,000 nodes: the same at every count where it grows linearly.
    state.counters["s/1000 nodes"] =
        benchmark::Counter(nodes / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::reset();
}

BENCHMARK(BM_EngineFrame)
    ->ArgNames({"nodes", "timer_ms"})
    ->Args({1000, 0})
    ->Args({1000, 100})
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({40000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
