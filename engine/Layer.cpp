#include "Layer.h"

#include <algorithm>

#include "Canvas.h"
#include "Director.h"

namespace engine {

namespace {

// Layers and scenes cover the window, are placed by their bottom-left corner
// and scale and rotate about their centre.
void makeFullWindow(Node& node) {
    node.setContentSize(Director::instance().getWinSize());
    node.setAnchorPoint({0.5f, 0.5f});
    node.ignoreAnchorPointForPosition(true);
}

AffineTransform scaleAbout(Vec2 centre, float s) { return {s, 0, 0, s, centre.x * (1 - s), centre.y * (1 - s)}; }

}  // namespace

// ---- Layer ----

Layer* Layer::create() { return engine::create<Layer>(); }

Layer::Layer() { makeFullWindow(*this); }

Layer::~Layer() {
    if (Director* director = Director::existing()) {
        director->getTouchDispatcher().removeDelegate(this);
        director->getKeypadDispatcher().removeDelegate(this);
    }
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& touches = TouchDispatcher::instance();
    if (touchMode_ == TouchMode::OneByOne)
        touches.addTargetedDelegate(this, touchPriority_, swallows_);
    else
        touches.addStandardDelegate(this, 0);
    registered_ = true;
}

void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher::instance().removeDelegate(this);
    registered_ = false;
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        KeypadDispatcher::instance().addDelegate(this);
    else
        KeypadDispatcher::instance().removeDelegate(this);
    keypadRegistered_ = enabled;
}

void Layer::onEnter() {
    // Registering before the children enter makes a child's handler the more
    // recent one, so an overlay sees touches before the layer beneath it.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) {
        KeypadDispatcher::instance().addDelegate(this);
        keypadRegistered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterFromTouchDispatcher();
    KeypadDispatcher::instance().removeDelegate(this);
    keypadRegistered_ = false;
    Node::onExit();
}

// ---- LayerColor ----

LayerColor* LayerColor::create(const Color4B& color) {
    return createWith<LayerColor>([&](LayerColor& l) { return l.initWithColor(color); });
}

bool LayerColor::initWithColor(const Color4B& color) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) {
    if (opacity == 0) return;
    const Size& s = getContentSize();
    const Vec2 corners[4] = {toScreen.apply({0, 0}), toScreen.apply({s.width, 0}), toScreen.apply({s.width, s.height}),
                             toScreen.apply({0, s.height})};
    const Color3B& c = getColor();
    canvas.fillQuad(corners, Color4B{c.r, c.g, c.b, opacity});
}

// ---- Scene ----

Scene* Scene::create() { return engine::create<Scene>(); }

Scene::Scene() { makeFullWindow(*this); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().getWinSize());
    return true;
}

std::string Scene::mainLayerName() const {
    const auto& children = getChildren();
    const auto named =
        std::find_if(children.begin(), children.end(), [](const Node* n) { return !n->getName().empty(); });
    if (named != children.end()) return (*named)->getName();
    return children.empty() ? kind() : children.front()->kind();
}

// ---- TransitionShrinkGrow ----

TransitionShrinkGrow* TransitionShrinkGrow::create(double duration, Scene* incoming) {
    if (incoming == nullptr) return nullptr;
    return createWith<TransitionShrinkGrow>([&](TransitionShrinkGrow& t) {
        if (!t.init()) return false;
        t.duration_ = duration;
        t.in_ = incoming;
        return true;
    });
}

void TransitionShrinkGrow::start(Scene* outgoing) {
    out_ = outgoing;
    elapsed_ = 0;
    finished_ = false;
}

void TransitionShrinkGrow::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - 1e-6) {
        finished_ = true;
        out_.reset();
    }
}

void TransitionShrinkGrow::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t) {
    const double progress = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0, 1.0) : 1.0;
    const auto t = static_cast<float>(progress);
    const Size win = Director::instance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    if (out_ && t < 1.0f) out_->visit(canvas, toScreen.after(scaleAbout(centre, 1.0f - t)));
    if (in_) in_->visit(canvas, toScreen.after(scaleAbout(centre, t)));
}

}  // namespace engine
