#pragma once
// A running battle on a save whose player carries a machine gun, and small
// probes for what the rooms and the result screens leave in the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "LevelOneBot.h"
#include "LSAdytum.h"
#include "LSGameViewLayer.h"
#include "engine/Engine.h"

namespace battletest {

// Counts the posts of one notification.
class PostCounter {
public:
    explicit PostCounter(const std::string& name) : target_(engine::Node::create()) {
        engine::NotificationCenter::instance().addObserver(target_.get(), name, [this](engine::Ref*) { ++count_; });
    }
    ~PostCounter() { engine::NotificationCenter::instance().removeAllObservers(target_.get()); }
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;
    int count() const { return count_; }

private:
    engine::RefPtr<engine::Node> target_;
    int count_ = 0;
};

template <class T>
std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

inline std::vector<std::string> labelTexts(const engine::Node* parent) {
    std::vector<std::string> texts;
    for (const engine::Label* label : childrenOf<engine::Label>(parent)) texts.push_back(label->getString());
    return texts;
}

inline int countPictures(const engine::Node* parent, const std::string& file) {
    int n = 0;
    for (const engine::Sprite* sprite : childrenOf<engine::Sprite>(parent)) n += sprite->getFileName() == file;
    return n;
}

class BattleTest : public ::testing::Test {
protected:
    // The battle of `level` on a save whose highest level is `highest`.
    void startBattle(int level, int highest = 1) {
        ASSERT_TRUE(writeSave(h.dbPath(), highest));
        h.launch(level);
        h.step();
        battle = LSGameViewLayer::sharedLSGameViewLayer();
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(h.mainLayer(), battle);
    }
    int money() const { return h.sqlInt("select money from gameInfo"); }

    GameHarness h;
    LSGameViewLayer* battle = nullptr;
};

}  // namespace battletest
