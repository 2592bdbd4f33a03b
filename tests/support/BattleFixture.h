#pragma once
// A battle started the way the runner's --level does it, on a temporary save
// that carries the chosen guns, and small probes for what the battle, the
// rooms and the result screens leave in the scene.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LSAdytum.h"
#include "LSGameNPC.h"
#include "LSGameViewLayer.h"
#include "LSGameViewMapLayer.h"
#include "LSWeapon.h"
#include "engine/Engine.h"

namespace battletest {

struct Loadout {
    int awpNo = 0, machineGunNo = 0, pistolNo = 0;
    int awpStock = 120, machineGunStock = 450, pistolStock = 1000;
    int grenades = 0;
    bool silencer = false;
    int money = 20000;
    int highestLevel = 1;
};

inline Loadout pistol(int no = 3, int stock = 1000) {
    Loadout l;
    l.pistolNo = no;
    l.pistolStock = stock;
    return l;
}
inline Loadout machineGun(int no = 2, int stock = 450) {
    Loadout l;
    l.machineGunNo = no;
    l.machineGunStock = stock;
    return l;
}
inline Loadout sniper(int no = 1, int stock = 120) {
    Loadout l;
    l.awpNo = no;
    l.awpStock = stock;
    return l;
}
// The save the level-one bot plays from, and the rooms and the result
// screens are tried on: machine gun 2 with 450 bullets, 20000 money.
inline Loadout machineGunner(int highestLevel = 1) {
    Loadout l = machineGun();
    l.highestLevel = highestLevel;
    return l;
}

// The two tables as the first launch makes them, holding the loadout, written
// before the launch so that it finds an existing player. False when the file
// could not be written.
inline bool writeSave(const std::string& dbPath, const Loadout& l) {
    std::string sql =
        "create table gameInfo(ID integer primary key autoincrement, level integer, currentLevel integer, money "
        "integer, awpNo integer, machineGunNo integer, pistolNo integer);"
        "create table weaponInfo(ID integer primary key autoincrement, weaponNo integer, hasBuy integer, bulletNum "
        "integer);";
    sql += engine::stringf(
        "insert into gameInfo (level, currentLevel, money, awpNo, machineGunNo, pistolNo) values(%d,1,%d,%d,%d,%d);",
        l.highestLevel, l.money, l.awpNo, l.machineGunNo, l.pistolNo);
    for (int w = 1; w <= 11; ++w) {
        int stock = 0;
        bool owned = w == 11 || (w == 10 && l.silencer);
        if (w == l.awpNo) stock = l.awpStock, owned = true;
        if (w == l.machineGunNo) stock = l.machineGunStock, owned = true;
        if (w == l.pistolNo) stock = l.pistolStock, owned = true;
        if (w == 11) stock = l.grenades;
        sql += engine::stringf("insert into weaponInfo (weaponNo, hasBuy, bulletNum) values(%d,%d,%d);", w,
                               owned ? 1 : 0, stock);
    }
    sqlite3* db = nullptr;
    const bool written = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written;
}

inline void writeSave(const GameHarness& h, const Loadout& l) { ASSERT_TRUE(writeSave(h.dbPath(), l)); }

template <class T>
std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

inline int countPictures(const engine::Node* parent, const std::string& file) {
    int n = 0;
    for (const engine::Sprite* s : childrenOf<engine::Sprite>(parent)) n += s->getFileName() == file;
    return n;
}

inline std::vector<std::string> labelTexts(const engine::Node* parent) {
    std::vector<std::string> texts;
    for (const engine::Label* label : childrenOf<engine::Label>(parent)) texts.push_back(label->getString());
    return texts;
}

inline engine::Vec2 centreOf(const engine::Rect& r) { return {r.getMidX(), r.getMidY()}; }

// Stops an enemy where it stands and puts it at a map point.
inline void pin(LSGameNPC* npc, engine::Vec2 p) {
    npc->stopAllActions();
    npc->setPosition(p);
}

class BattleTest : public ::testing::Test {
protected:
    void start(int level, const Loadout& loadout) {
        writeSave(h, loadout);
        h.launch(level);
        h.step();
        battle = LSGameViewLayer::sharedLSGameViewLayer();
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(h.mainLayer(), battle) << "the battle must be the running scene's layer";
        map = battle->getMapLayer();
        ASSERT_NE(map, nullptr);
    }

    int stock(int weaponNo) const {
        return h.sqlInt(engine::stringf("select bulletNum from weaponInfo where weaponNo=%d", weaponNo));
    }
    int money() const { return h.sqlInt("select money from gameInfo"); }

    engine::Vec2 buttonCentre(const engine::Sprite* button) const { return button->getPosition(); }
    void press(const engine::Sprite* button, int id = 5) { h.down(id, buttonCentre(button)); }
    void release(const engine::Sprite* button, int id = 5) { h.up(id, buttonCentre(button)); }
    void tapButton(const engine::Sprite* button, int id = 5) {
        press(button, id);
        release(button, id);
    }
    // Puts the crosshair on a screen point (crosshair mode) without touches.
    void placeCrosshair(engine::Vec2 p) { battle->getGunFocus()->setPosition(p); }

    GameHarness h{7};
    LSGameViewLayer* battle = nullptr;
    LSGameViewMapLayer* map = nullptr;
};

// Calls back after the battle layer for each post of a notification.
class Observer {
public:
    Observer(const std::string& name, std::function<void()> onPost) : target_(engine::Node::create()) {
        engine::NotificationCenter::instance().addObserver(target_.get(), name,
                                                           [f = std::move(onPost)](engine::Ref*) { f(); });
    }
    ~Observer() { engine::NotificationCenter::instance().removeAllObservers(target_.get()); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

private:
    engine::RefPtr<engine::Node> target_;
};

// Counts the posts of one notification.
class PostCounter {
public:
    explicit PostCounter(const std::string& name) : observer_(name, [this] { ++count_; }) {}
    int count() const { return count_; }

private:
    int count_ = 0;
    Observer observer_;
};

}  // namespace battletest
