#pragma once
// The scene-graph node: hierarchy, geometry, lifecycle, schedules and actions.
#include <functional>
#include <string>
#include <vector>

#include "NodeState.h"
#include "Ref.h"
#include "Types.h"

namespace engine {

class Action;
class Canvas;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // Identity, used by the tree dump: `kind()` is the engine class, `name()`
    // the game class (game layers and sprites set it in their constructors).
    virtual const char* kind() const { return "Node"; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // What the node is for ("timeLabel", "door"), set by the game; empty
    // when it did not say. Values noted here stay until noted again.
    const std::string& getRole() const { return role_; }
    void setRole(std::string role) { role_ = std::move(role); }
    void noteState(const std::string& key, int value) { notedState_.set(key, value); }
    // The dump's "state": the noted values, then whatever the node adds as it
    // stands at the moment of the dump. The dump asks a node before it
    // describes the node's children, so a node may name the nodes it owns here.
    virtual void describeState(NodeState& state) const { state = notedState_; }

    // ---- hierarchy. Children are ordered by z-order, then by arrival. ----
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child) { addChild(child, child->getZOrder(), child->getTag()); }
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child->getTag()); }
    // Removing "with clean-up" stops the child's actions and cancels its
    // schedules, recursively, before it is released.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);  // re-sorts the parent's children
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // ---- geometry ----
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised anchor: (0, 0) bottom-left, (0.5, 0.5) centre. Nodes default
    // to (0, 0), sprites, labels and progress timers to (0.5, 0.5).
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Layers and scenes are positioned by their bottom-left corner but still
    // scale and rotate about their anchor (the centre for layers).
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }

    float getScale() const { return scaleX_; }  // scale x; meaningful when x and y agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getRotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(float degrees) { rotation_ = degrees; }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    std::uint8_t getOpacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    void setColor(const Color3B& c) { color_ = c; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Axis-aligned bounds of the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;

    // ---- lifecycle ----
    // Entering calls onEnter parent-first; a child added to a running node
    // enters at once. Leaving calls onExit. Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and cancels schedules of this node and all descendants.
    virtual void cleanup();

    // ---- time ----
    // Schedules of a node run only while it is in the running scene and not
    // paused; each fires at most once per frame and never drifts.
    void scheduleUpdate();  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0.0f);
    void unschedule(const std::string& key);  // safe inside the callback itself
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // includes update
    // Pauses/resumes this node's schedules and actions together (not its children).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    std::size_t numberOfRunningActions() const;

    // ---- drawing (backend-neutral) ----
    virtual void visit(Canvas& canvas, const AffineTransform& parentToScreen, std::uint8_t parentOpacity = 255);
    virtual void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity);

protected:
    void sortChildren();
    virtual void onChildrenChanged() {}

private:
    friend class NodeAccess;
    // What actions change every frame comes first, on the cache line of the
    // object's start that every virtual call loads anyway: with tens of
    // thousands of moving nodes that is one memory fetch a node, not two.
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool running_ = false;
    std::string name_;
    std::string role_;
    NodeState notedState_;
    std::vector<Node*> children_;  // retained
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = -1;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;
    Vec2 anchor_;
    bool ignoreAnchorForPosition_ = false;
    Size contentSize_;
    Color3B color_;
};

}  // namespace engine
