#pragma once
// What the screen and shop tests share: a launched game on a fresh save, the
// screen on top, and taps aimed at the centre of a node wherever it sits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DBHandler.h"
#include "GameHarness.h"
#include "engine/Engine.h"

namespace screens {

// The first node of that class in the subtree, depth first.
inline engine::Node* findByName(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = findByName(child, name)) return hit;
    return nullptr;
}

template <class T>
T* find(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(findByName(root, name));
}

// The first sprite showing that atlas frame, depth first.
inline engine::Node* findFrame(engine::Node* root, const std::string& frame) {
    if (!root) return nullptr;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root); sprite && sprite->getFrameName() == frame) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = findFrame(child, frame)) return hit;
    return nullptr;
}

// A node's bounding box in window points.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

// A node's centre in window points.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

inline std::string frameOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getFrameName() : std::string();
}

inline std::string textOf(const engine::Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->getString() : std::string();
}

inline engine::Scene* sceneOf(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// Every statement the game runs on its own connection, as SQLite sees it.
class StatementLog {
public:
    StatementLog() {
        sqlite3_trace_v2(DBHandler::sharedDBHandler()->getDB(), SQLITE_TRACE_STMT, &StatementLog::record, this);
    }
    ~StatementLog() { sqlite3_trace_v2(DBHandler::sharedDBHandler()->getDB(), 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The writes only, in order (reads are "select ...").
    std::vector<std::string> writes() const {
        std::vector<std::string> out;
        for (const auto& s : all_)
            if (s.rfind("select", 0) != 0) out.push_back(s);
        return out;
    }
    void clear() { all_.clear(); }

private:
    // With its bound values in place, as the game formats them.
    static int record(unsigned, void* self, void* statement, void*) {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
            static_cast<StatementLog*>(self)->all_.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    std::vector<std::string> all_;
};

// A launched game (the save seeded, the story shown) whose tests then put
// their own screen on top.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { h.launch(); }

    void show(engine::Scene* scene) {
        h.runScene(scene);
        h.clearTrace();
    }
    engine::Node* top() const { return h.mainLayer(); }
    std::string topName() const {
        engine::Node* layer = h.mainLayer();
        return layer ? layer->getName() : std::string();
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h.tap(centreOf(node));
        h.step();
    }
    // Leaves by the back key, or else by a tap on `button`.
    void backBy(bool byKey, const engine::Node* button) {
        if (byKey) {
            h.back();
            h.step();
        } else {
            tapNode(button);
        }
    }
    int gameInfo(const char* column) const { return h.sqlInt(std::string("select ") + column + " from gameInfo"); }
    int weaponInfo(const char* column, int weaponNo) const {
        return h.sqlInt(std::string("select ") + column +
                        " from weaponInfo where weaponNo=" + std::to_string(weaponNo));
    }

    GameHarness h;
};

}  // namespace screens
