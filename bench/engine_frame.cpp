// One frame's update of a scene of 1,000 nodes, each running a repeating
// sequence of moves with a call back and a scheduled timer. The argument is
// the timer interval in milliseconds (0: every frame).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace {

using namespace engine;

constexpr int kNodes = 1000;

void buildScene(float timerInterval, long& callbacks, long& ticks) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kNodes; ++i) {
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
    buildScene(static_cast<float>(state.range(0)) / 1000.0f, callbacks, ticks);
    headless::stepFrames(1);  // settle the autorelease pool and the first steps
    for (auto _ : state) headless::stepFrames(1);
    state.counters["callbacks/frame"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    state.counters["ticks/frame"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    Director::reset();
}

BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
