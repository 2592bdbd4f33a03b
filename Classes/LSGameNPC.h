#pragma once
// An enemy: walks or hides, decides by chance when to fire, plays its firing
// sequence and reports the shot to the battle layer.
#include <functional>

#include "engine/Engine.h"

class LSGameNPC : public engine::Sprite {
public:
    static LSGameNPC* create(const char* file);
    static LSGameNPC* createWithSpriteFrame(engine::SpriteFrame* frame);

    LSGameNPC();
    ~LSGameNPC() override;
    bool initWithFile(const char* file) override;
    bool initWithSpriteFrame(engine::SpriteFrame* frame) override;
    // The dump's view of this node (engine::Node::describeState).
    void describeState(engine::NodeState& state) const override;

    // Enemy types: on the battlefield a patrol or a window enemy, in a room a
    // bandit, the hostage's guard or a bandit of the second look.
    static constexpr int kPatrol = 0, kWindow = 1, kBandit = 2, kGuard = 3, kBanditSecondLook = 4;
    // Pop-out modes of a window enemy: a short look, or out while it fires.
    static constexpr int kShortLook = 0, kFiringLook = 1;

    void setNPCType(int type);
    int getNPCType() const { return npcType; }
    void setAdytumNPCType(int kind) { adytumNPCType = kind; }
    int getAdytumNPCType() const { return adytumNPCType; }
    int getShootType() const { return shootType; }
    void setCenterPos(engine::Vec2 p) { centerPos = p; }
    void setRange(float r) { range = r; }
    void setDisplayPos(engine::Vec2 p) { displayPos = p; }
    void setHidePos(engine::Vec2 p) { hidePos = p; }
    engine::Vec2 getCenterPos() const { return centerPos; }
    float getRange() const { return range; }
    engine::Vec2 getDisplayPos() const { return displayPos; }
    engine::Vec2 getHidePos() const { return hidePos; }
    bool getIsSeeking() const { return isSeeking; }
    float getShootRatio() const { return shootRatio; }
    float getAggression() const { return aggression; }

    void startPatrol();
    void patrolLeftSide();
    void patrolRightSide();
    void patrolLeftSideDown();
    void patrolRightSideDown();
    void startSeekTarget(float dt);
    void seekTarget(float dt);
    void adytumNpcStartSeek();
    void shoot();
    void patrolNpcShoot();
    void shootOver(engine::Node* spark);
    void startHide(int mode);
    void isAimed(float dt);
    void isAimedInRoom(float dt);
    void initPortait(int type, bool portrait);

    static void setLevel(int n) { level = n; }
    static void setIsVigilant(bool v) { isVigilant = v; }
    static int level;
    static bool isVigilant;

private:
    void buildAnimations();
    // One beat of the patrol: walking with `walk` until `target`, then `arrived`.
    void walkTo(engine::Vec2 target, float seconds, engine::Animation* walk, std::function<void()> arrived);
    void standThenWalk(std::function<void()> walkBack);
    int npcType = 0;
    int adytumNPCType = 1;
    bool isSeeking = false;
    int shootType = 0;
    engine::RefPtr<engine::Animation> walkRightAnimation, walkLeftAnimation, standAnimation, aimAnimation;
    engine::Vec2 centerPos, displayPos, hidePos;
    float range = 0;
    bool isPortrait = false;
    float shootRatio = 0;
    float aggression = 0;
};
