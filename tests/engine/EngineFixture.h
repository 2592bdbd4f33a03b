/*
 * Gives each test a reset engine, a simulated clock, an emptied directory and a sink that copies
 * trace lines into trace_. A derived fixture that overrides SetUp calls this one first; tests then
 * move time on with frames() and check trace_ or traced(). TearDown resets the director while the
 * fixture's members still exist, then deletes the directory.
 */
#pragma once
// A fresh engine per test: simulated time, a private data directory and the
// event trace captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterised tests contain slashes, which would turn into nested directories,
        // so they become underscores.
        std::string leaf = "dunmarrow-engine-" + std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dataDir_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::FileUtils::instance().setWritablePath(dataDir_.string());
        engine::Clock::setSimulated(true);
        engine::Trace::setSink([this](const std::string& line) { trace_.push_back(line); });
    }

    void TearDown() override {
        engine::Director::reset();
        std::filesystem::remove_all(dataDir_);
    }

    // A running scene to put nodes in.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        return scene;
    }

    static void frames(long n) { engine::headless::stepFrames(n); }
    static unsigned long frameNumber() { return engine::Director::instance().getFrameCount(); }

    std::size_t traced(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : trace_)
            if (line.rfind(prefix, 0) == 0) ++n;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        return n;
    }

    std::filesystem::path dataDir_;
    std::vector<std::string> trace_;
};

}  // namespace enginetest
