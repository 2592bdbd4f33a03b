#pragma once
// The real engine, headless, for game tests: a fresh Director per harness, a
// temporary data directory with a real "User.db", the generated assets, 1/60 s
// frames on a simulated processor clock, a seeded random generator, injected
// touches and the captured event trace.
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/Engine.h"

class GameHarness {
public:
    explicit GameHarness(long seed = 7);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    const std::string& dataDir() const { return dataDir_; }
    std::string dbPath() const { return dataDir_ + "User.db"; }

    // The whole launch sequence, as the runner does it (seeded with the harness seed).
    void launch(int level = 0);
    // Only the eight atlases (for tests that build their own scene).
    void loadAtlases();
    void runScene(engine::Scene* scene);
    engine::Scene* runningScene() const;
    // The running scene's first named child (its main layer).
    engine::Node* mainLayer() const;

    void step(long frames = 1);
    void wait(double seconds);  // rounded to whole frames

    void down(int id, engine::Vec2 p);
    void move(int id, engine::Vec2 p);
    void up(int id, engine::Vec2 p);
    void tap(engine::Vec2 p);  // touch 0 down, one frame, up
    void back();
    void enterBackground();
    void enterForeground();

    const std::vector<std::string>& trace() const { return trace_; }
    void clearTrace() { trace_.clear(); }
    bool traced(const std::string& line) const;
    int countTraced(const std::string& line) const;
    std::vector<int> statusCodes() const;

    // A second connection to "User.db", as the sqlite3 program would open it.
    int sqlInt(const std::string& query) const;
    void sqlExec(const std::string& statement) const;

private:
    long seed_;
    std::string dataDir_;
    std::vector<std::string> trace_;
    std::unique_ptr<AppDelegate> app_;
};
