// A player action that writes several statements (a purchase, a won level
// with its award) lands whole: the game killed as any one of its statements
// begins leaves the save as it was before the action or as it is after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "../support/BattleFixture.h"
#include "DBHandler.h"
#include "GameHarness.h"
#include "LSGameViewLayer.h"
#include "LSShop.h"
#include "SaveFiles.h"

namespace {

// Kills the process as the statement it counts down to begins on the
// handler's connection.
int killAtCountdown(unsigned, void* left, void*, void*) {
    if (--*static_cast<int*>(left) == 0) kill(getpid(), SIGKILL);
    return 0;
}

enum class Ending { KilledBetween, Finished };

// In a child: the launch (`setUp`), then `action` with the child killed as
// its `n`-th statement begins. A child whose action ends before that leaves
// at once as well, without any clean-up, as a killed one would.
Ending runKilledAtStatement(int n, const std::function<void()>& setUp, const std::function<void()>& action) {
    const pid_t child = fork();
    if (child == 0) {
        setUp();
        int left = n;
        sqlite3_trace_v2(DBHandler::sharedDBHandler()->getDB(), SQLITE_TRACE_STMT, &killAtCountdown, &left);
        action();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::KilledBetween;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, status " << status;
    return Ending::Finished;
}

// The cells an action changes, read with the sqlite3 program.
std::string cells(const GameHarness& h, const std::string& query) { return sqlite3Program(h.dbPath(), query); }

// Every boundary of the action in turn, up to the run that finishes it: the
// save is then either `before` or `after`, and the last run leaves `after`.
void expectWholeAtEveryBoundary(const battletest::Loadout& loadout, int level, const std::string& query,
                                const std::string& before, const std::string& after,
                                const std::function<void(GameHarness&)>& setUp, const std::function<void()>& action) {
    for (int n = 1;; ++n) {
        GameHarness h;
        ASSERT_TRUE(battletest::writeSave(h.dbPath(), loadout));
        ASSERT_EQ(cells(h, query), before);
        const Ending ending = runKilledAtStatement(
            n,
            [&] {
                h.launch(level);
                setUp(h);
            },
            action);
        const std::string saved = cells(h, query);
        if (ending == Ending::Finished) {
            EXPECT_EQ(saved, after) << "the whole action ran";
            EXPECT_GT(n, 2) << "the action wrote fewer statements than it should";
            return;
        }
        EXPECT_TRUE(saved == before || saved == after) << "killed at statement " << n << ": " << saved;
        ASSERT_LT(n, 50) << "the action never ends";
    }
}

void openShop(GameHarness& h) {
    LSShop::setMytag(LSShop::kAsScene);
    h.runScene(LSShop::scene());
}

LSShop* shop() {
    for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<LSShop*>(child)) return found;
    return nullptr;
}

TEST(ActionLandsWhole, EveryKindOfPurchase) {
    battletest::Loadout rich;
    rich.awpNo = 1;
    rich.awpStock = 30;
    rich.money = 5000;
    const struct Case {
        const char* name;
        std::function<void()> buy;
        const char* query;
        const char* before;
        const char* after;
    } cases[] = {
        {"machine gun 2", [] { shop()->pressBuyButton(2, 0); },
         "select money, hasBuy, bulletNum from gameInfo, weaponInfo where weaponNo=2;", "5000|0|0\n", "3000|1|450\n"},
        {"silencer", [] { shop()->pressBuyButton(4, 0); },
         "select money, hasBuy from gameInfo, weaponInfo where weaponNo=10;", "5000|0\n", "4200|1\n"},
        {"grenade", [] { shop()->pressBuyButton(4, 1); },
         "select money, bulletNum from gameInfo, weaponInfo where weaponNo=11;", "5000|0\n", "4700|1\n"},
        {"rifle ammunition", [] { shop()->buyBullet(1); },
         "select money, bulletNum from gameInfo, weaponInfo where weaponNo=1;", "5000|30\n", "4860|60\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectWholeAtEveryBoundary(rich, 0, c.query, c.before, c.after, openShop, c.buy);
    }
}

TEST(ActionLandsWhole, WonLevelWithItsAward) {
    battletest::Loadout player = battletest::machineGunner(5);
    player.money = 1000;
    expectWholeAtEveryBoundary(
        player, 5, "select level, money from gameInfo;", "5|1000\n", "6|1300\n", [](GameHarness& h) { h.step(); },
        [] { LSGameViewLayer::sharedLSGameViewLayer()->missionSuccess1(nullptr); });
}

}  // namespace
