#include "Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Actions.h"
#include "Canvas.h"
#include "Director.h"
#include "Scheduler.h"

namespace engine {

namespace {

// Callbacks reached while walking the children may add or remove children;
// walking a retained copy keeps every node alive until the walk is over.
// Most nodes have a handful of children and every frame's drawing walks
// them all, so a short copy lives on the stack rather than the heap.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : count_(children.size()) {
        if (count_ > kInline)
            spilled_ = children;
        else
            std::copy(children.begin(), children.end(), inline_.begin());
        for (Node* n : *this) n->retain();
    }
    ~ChildrenSnapshot() {
        for (Node* n : *this) n->release();
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    Node* const* begin() const { return count_ > kInline ? spilled_.data() : inline_.data(); }
    Node* const* end() const { return begin() + count_; }

private:
    static constexpr std::size_t kInline = 16;
    std::size_t count_;
    std::array<Node*, kInline> inline_{};
    std::vector<Node*> spilled_;
};

}  // namespace

Node* Node::create() { return engine::create<Node>(); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (Director* director = Director::existing()) {
        director->getScheduler().forgetTarget(this);
        director->getActionManager().forgetTarget(this);
    }
}

bool Node::init() { return true; }

// ---- hierarchy ----

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr || child == this || child->parent_ != nullptr) return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    // Newest arrival goes after every child of the same or lower z-order.
    const auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const Node* other) { return z < other->getZOrder(); });
    children_.insert(at, child);
    onChildrenChanged();
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) return;
    const RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The exit hooks may already have taken the child out.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || child->parent_ != this) return;
    children_.erase(it);
    child->parent_ = nullptr;
    onChildrenChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    const ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    if (parent_ != nullptr) {
        arrival_ = parent_->nextArrival_++;
        parent_->sortChildren();
    }
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) { position_ = p; }

AffineTransform Node::nodeToParentTransform() const {
    // Most nodes never turn, and every frame's drawing asks every node: an
    // upright one skips the sine and cosine (sin(+-0) is +-0, cos(+-0) is 1).
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    const bool upright = rotation_ == 0;
    const float cosR = upright ? 1.0f : std::cos(radians), sinR = upright ? radians : std::sin(radians);
    // Rotation is clockwise on a y-up screen.
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    if (ignoreAnchorForPosition_) {
        t.tx += anchor.x;
        t.ty += anchor.y;
    }
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- lifecycle ----

void Node::onEnter() {
    running_ = true;
    Director& director = Director::instance();
    director.getScheduler().setTargetRunning(this, true);
    director.getActionManager().setTargetRunning(this, true);
    const ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    Director& director = Director::instance();
    director.getScheduler().setTargetRunning(this, false);
    director.getActionManager().setTargetRunning(this, false);
    const ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot)
        if (child->parent_ == this) child->cleanup();
}

// ---- time ----

void Node::scheduleUpdate() { Director::instance().getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval) {
    Director::instance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAll(this); }

void Node::pauseSchedulerAndActions() {
    Director& director = Director::instance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director& director = Director::instance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    Director::instance().getActionManager().addAction(action, this, false);
    return action;
}

void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const {
    return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

// ---- drawing ----

void Node::visit(Canvas& canvas, const AffineTransform& parentToScreen, std::uint8_t) {
    if (!visible_) return;
    const AffineTransform toScreen = parentToScreen.after(nodeToParentTransform());
    const ChildrenSnapshot snapshot(children_);
    bool drawnSelf = false;
    for (Node* child : snapshot) {
        if (!drawnSelf && child->zOrder_ >= 0) {
            draw(canvas, toScreen, opacity_);
            drawnSelf = true;
        }
        if (child->parent_ == this) child->visit(canvas, toScreen, 255);
    }
    if (!drawnSelf) draw(canvas, toScreen, opacity_);
}

void Node::draw(Canvas&, const AffineTransform&, std::uint8_t) {}

}  // namespace engine
