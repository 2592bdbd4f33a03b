#pragma once
#include <optional>

#include "DBHandler.h"
#include "engine/Director.h"
#include "engine/Ref.h"

struct LaunchOptions {
    std::optional<long> seed;  // replaces the launch time as the random seed
    int level = 0;             // 1..20: start straight in that level's battle
};

class AppDelegate : public engine::Application {
public:
    explicit AppDelegate(LaunchOptions options = {});
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    bool prepareSaveDatabase();
    engine::Scene* firstScene(bool firstRun) const;

    LaunchOptions options_;
    // The shared save-database handler made at launch; it lives as long as
    // the application.
    engine::RefPtr<DBHandler> saveDatabase_;
};
