#pragma once
// The battlefield of one level: background and cover pictures, the enemies on
// the level's 14 slots with their replacements and deaths, bullet marks, the
// doors, and every hit test of a player's shot on the field. The battle layer
// pans it (its position) and zooms it about the window centre (its scale).
#include "engine/Engine.h"

class LSGameNPC;

class LSGameViewMapLayer : public engine::Layer {
public:
    static constexpr int kSlotCount = 14;

    static LSGameViewMapLayer* create();
    LSGameViewMapLayer();
    ~LSGameViewMapLayer() override;
    bool init() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    // The dump's view of this node (engine::Node::describeState).
    void describeState(engine::NodeState& state) const override;

    static void setLevel(int n) { level = n; }
    static int level;
    int getNPCNum() const { return remainingNpcNum; }

    // ---- the field ----
    void initNPCSprite();
    int getRandomIndexOfTheArray(int excluded);
    bool npcIndexContains(int slot) const;
    void adjustNpcFromIndex(int index);
    void npcDied(int deathKind, engine::Vec2 position, int zOrder);
    engine::Vec2 getNodePosition(engine::Node* node) const;
    engine::Rect getNodeBoundingBox(engine::Node* node) const;
    void showDoors();

    // ---- hit tests (points in the battle layer's, i.e. the screen's, coordinates) ----
    bool playerShoot(engine::Vec2 point, int weaponNo);
    bool shootFoot(engine::Vec2 point, int weaponNo);
    bool shootTheCover(engine::Vec2 point);
    bool hasShootTheHead(const engine::Rect& rect, engine::Vec2 point) const;
    void addBulletTrail(engine::Vec2 point);
    bool hasNpcAtLeftSide() const;
    bool hasNpcAtRightSide() const;

    // ---- state, for the battle layer and tests ----
    const engine::RefArray<LSGameNPC>& getNpcs() const { return npcs; }
    const int* getNpcSlots() const { return npcSlots; }
    const engine::RefArray<engine::Sprite>& getDoors() const { return doors; }

private:
    const float* slotRecord() const;
    void placeNpc(int slot, bool atLevelStart);
    void placePatrolNpc(int slot, bool atLevelStart);
    void placeWindowNpc(int slot, bool atLevelStart);
    void killNpc(int index, int killKind);
    double uniform01();

    engine::RefArray<LSGameNPC> npcs;
    int npcSlots[kSlotCount] = {};
    engine::RefArray<engine::Sprite> doors;
    int remainingNpcNum = 0;
    // A generator of its own for the patrol start points, so they do not
    // shift the game's shared random sequence; seeded from the level and
    // from that sequence's state when the field is made.
    unsigned short placementSeed[3] = {0x330E, 0x1D2B, 0x5EED};
};
