#include "Director.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "Canvas.h"
#include "Label.h"
#include "ProgressTimer.h"
#include "Sprite.h"

namespace engine {

namespace {

std::unique_ptr<Director>& directorSlot() {
    static std::unique_ptr<Director> director;
    return director;
}

Application*& applicationSlot() {
    static Application* application = nullptr;
    return application;
}

void traceScene(const Scene& scene) { Trace::emit("scene", scene.mainLayerName()); }

}  // namespace

// ---- Director ----

Director& Director::instance() {
    auto& slot = directorSlot();
    if (!slot) slot = std::make_unique<Director>();
    return *slot;
}

Director* Director::existing() { return directorSlot().get(); }

void Director::reset() {
    // This teardown runs with the Director still in its slot, because exit hooks may ask for it.
    // The destructor runs teardown again, when running_ is already null.
    if (Director* director = existing()) director->teardown();
    // Out of the slot first: destructors running now must not find it.
    std::unique_ptr<Director> old = std::move(directorSlot());
    old.reset();
    AutoreleasePool::drain();
    Trace::setSink(nullptr);
    // setMicros works only in simulated mode, so the mode is on just long enough to zero the
    // counter.
    Clock::setSimulated(true);
    Clock::setMicros(0);
    Clock::setSimulated(false);
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      keypad_(std::make_unique<KeypadDispatcher>()),
      notifications_(std::make_unique<NotificationCenter>()),
      settings_(std::make_unique<UserDefault>()),
      audio_(std::make_unique<AudioEngine>()),
      files_(std::make_unique<FileUtils>()),
      textures_(std::make_unique<TextureCache>()),
      frames_cache_(std::make_unique<SpriteFrameCache>()) {}

// Also when the program ends without reset(): scenes must go before the
// services their destructors use.
Director::~Director() { teardown(); }

// Scenes leave while every service still exists, so their exit hooks and
// destructors find what they expect.
void Director::teardown() {
    animating_ = false;
    transition_.reset();
    next_.reset();
    if (running_) {
        const RefPtr<Scene> leaving = running_;
        if (leaving->isRunning()) leaving->onExit();
        leaving->cleanup();
        running_.reset();
    }
    AutoreleasePool::drain();
    audio_->end();
    touches_->removeAllDelegates();
    frames_cache_->removeAll();
    textures_->removeAll();
    AutoreleasePool::drain();
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    if (running_ || transition_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so a hook that asks for the running scene gets this one, and a hook that
    // calls runWithScene lands in replaceScene instead of nesting.
    running_ = scene;
    scene->onEnter();
    textures_->preloadAll();
    traceScene(*scene);
}

// A second call before the next frame overwrites the first, whose scene is then not entered; null
// leaves a pending scene in place.
void Director::replaceScene(Scene* scene) {
    if (scene != nullptr) next_ = scene;
}

void Director::finishTransition() {
    if (!transition_) return;
    const RefPtr<TransitionShrinkGrow> done = std::move(transition_);
    touches_->setDispatchEnabled(true);
    if (running_) traceScene(*running_);
}

void Director::swapScenes() {
    const RefPtr<Scene> incoming = std::move(next_);
    // A replacement during a transition ends the transition first.
    finishTransition();
    const RefPtr<Scene> outgoing = running_;
    auto* transition = dynamic_cast<TransitionShrinkGrow*>(incoming.get());
    Scene* entering = transition != nullptr ? transition->getInScene() : incoming.get();

    if (outgoing) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
    }
    running_ = entering;
    if (transition != nullptr) {
        transition_ = transition;
        transition->start(outgoing.get());
        touches_->setDispatchEnabled(false);
    }
    if (entering != nullptr && !entering->isRunning()) entering->onEnter();
    // Everything the new scene can show (its own pictures and every atlas)
    // goes to the backend before its first frame is drawn, so no frame pays
    // for decoding or uploading a picture on its first use.
    textures_->finishPreloading();
    textures_->preloadAll();
    if (transition == nullptr && running_) traceScene(*running_);
}

int Director::preloadRunningScene() {
    if (!running_) return 0;
    const int handed = textures_->preload(texturesIn(*running_));
    // The rest follows over the next frames, one picture or one band of a
    // large one each, so the frames right after the first stay as short as
    // any other.
    textures_->preloadOverFrames(textures_->all());
    return handed;
}

void Director::mainLoop(double dt) {
    if (!animating_) return;
    ++frames_;
    if (next_) swapScenes();
    if (transition_) {
        transition_->update(static_cast<float>(dt));
        if (transition_->isFinished()) finishTransition();
    }
    textures_->uploadSome();
    Clock::advance(dt);
    actions_->tick(dt);
    scheduler_->tick(dt);
    AutoreleasePool::drain();
}

void Director::drawScene(Canvas& canvas) {
    if (transition_)
        transition_->draw(canvas, AffineTransform::identity(), 255);
    else if (running_)
        running_->visit(canvas, AffineTransform::identity());
}

// ---- Application ----

Application::Application() { applicationSlot() = this; }

Application::~Application() {
    // A newer Application may have taken the slot, and the end of the older one must not clear it.
    if (applicationSlot() == this) applicationSlot() = nullptr;
}

Application* Application::instance() { return applicationSlot(); }

// ---- tree dump ----

namespace {

// Three decimals: enough for design points, and free of float noise.
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

nlohmann::ordered_json describe(const NodeState& state) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : state.fields()) {
        std::visit(
            [&, k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Boxes need their own branch: each Rect becomes four rounded numbers, x, y, width
                // and height, while other values convert directly.
                if constexpr (std::is_same_v<T, std::vector<Rect>>) {
                    auto boxes = nlohmann::ordered_json::array();
                    for (const Rect& r : v)
                        boxes.push_back({tidy(r.origin.x), tidy(r.origin.y), tidy(r.size.width), tidy(r.size.height)});
                    j[k] = std::move(boxes);
                } else {
                    j[k] = v;
                }
            },
            value);
    }
    return j;
}

nlohmann::ordered_json describe(const Node& node) {
    nlohmann::ordered_json j;
    j["kind"] = node.kind();
    if (!node.getName().empty()) j["name"] = node.getName();
    NodeState state;
    node.describeState(state);
    if (!node.getRole().empty()) j["role"] = node.getRole();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (!sprite->getFrameName().empty())
            j["frame"] = sprite->getFrameName();
        else if (!sprite->getFileName().empty())
            j["file"] = sprite->getFileName();
    } else if (const auto* batch = dynamic_cast<const SpriteBatchNode*>(&node)) {
        j["file"] = batch->getTextureFile();
    }
    if (const auto* label = dynamic_cast<const Label*>(&node)) j["text"] = label->getString();
    if (const auto* timer = dynamic_cast<const ProgressTimer*>(&node)) j["percentage"] = tidy(timer->getPercentage());
    // Position and box are given in screen space, not relative to the parent. tidy turns a float
    // 0.1, stored as about 0.1000000015, back into 0.1.
    const AffineTransform toScreen = node.nodeToWorldTransform();
    const Vec2 anchor = toScreen.apply(node.getAnchorPointInPoints());
    const Size& size = node.getContentSize();
    const Rect box = toScreen.applyToRect(Rect(0, 0, size.width, size.height));
    j["tag"] = node.getTag();
    j["z"] = node.getZOrder();
    j["position"] = {tidy(anchor.x), tidy(anchor.y)};
    j["box"] = {tidy(box.origin.x), tidy(box.origin.y), tidy(box.size.width), tidy(box.size.height)};
    j["scale"] = tidy(node.getScale());
    j["rotation"] = tidy(node.getRotation());
    j["visible"] = node.isVisible();
    j["opacity"] = node.getOpacity();
    if (!state.empty()) j["state"] = describe(state);
    // Created as an array so that a leaf shows [] instead of null.
    auto children = nlohmann::ordered_json::array();
    for (const Node* child : node.getChildren()) children.push_back(describe(*child));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// An indent of -1 puts the whole dump on one line, and the false leaves non-ASCII text as it is
// instead of escaping it.
std::string dumpTree(const Node* root, bool pretty) {
    if (root == nullptr) return "null";
    // Text the game passes through may be invalid UTF-8: replace, never throw.
    return describe(*root).dump(pretty ? 2 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
