// Where along its line each patrolling enemy starts: drawn anew for every
// game seed, the same for the same seed.
#include <cmath>

#include "BattleFixture.h"

namespace battletest {
namespace {

// Each patrol enemy's start as a share of its line, in placing order, for a
// game of level 1 launched with that seed. Read before the first frame, while
// nobody has walked yet.
std::vector<float> patrolStarts(long seed) {
    GameHarness h(seed);
    EXPECT_TRUE(writeSave(h.dbPath(), machineGun()));
    h.launch(1);
    std::vector<float> shares;
    for (const auto& npc : LSGameViewLayer::sharedLSGameViewLayer()->getMapLayer()->getNpcs())
        if (npc->getNPCType() == 0) {
            const float from = npc->getCenterPos().x - npc->getRange() / 2;
            shares.push_back((npc->getPositionX() - from) / npc->getRange());
        }
    return shares;
}

TEST(PatrolStart, FollowsTheGameSeed) {
    const std::vector<float> first = patrolStarts(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(patrolStarts(1), first);
    const std::vector<float> second = patrolStarts(2);
    ASSERT_FALSE(second.empty());
    // Compared share by share as far as both go (the seeds also pick the
    // slots, whose lines round the same share differently).
    bool differ = false;
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
        differ = differ || std::abs(first[i] - second[i]) > 1e-3f;
    EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace battletest
