#pragma once
#include "Node.h"
#include "Touch.h"

namespace engine {

// A full-window node that can receive touches and the back key. Positioned by
// its bottom-left corner; scales and rotates about its centre.
class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    Layer();
    ~Layer() override;
    const char* kind() const override { return "Layer"; }
    bool init() override;

    // Switching touch on registers the layer with the dispatcher (at once
    // when running, else on entering); switching it off unregisters it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // AllAtOnce (default): a standard handler at priority 0. OneByOne: a
    // targeted handler with the given priority and swallow flag.
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    void setTouchPriority(int p) { touchPriority_ = p; }
    void setSwallowsTouches(bool s) { swallows_ = s; }
    // Overridable registration, called whenever touch input is switched on.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

    Node* touchNode() override { return this; }
    Node* keypadNode() override { return this; }

private:
    bool touchEnabled_ = false, keypadEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = false;
    bool registered_ = false, keypadRegistered_ = false;
};

// A layer filled with one colour (RGBA).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    const char* kind() const override { return "LayerColor"; }
    virtual bool initWithColor(const Color4B& color);
    bool init() override { return initWithColor({0, 0, 0, 0}); }
    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;
};

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    const char* kind() const override { return "Scene"; }
    bool init() override;
    // The class name of its main layer (first child with a name), for traces.
    std::string mainLayerName() const;
};

// The old scene shrinks away while the new one grows in, over `duration`.
class TransitionShrinkGrow : public Scene {
public:
    static TransitionShrinkGrow* create(double duration, Scene* incoming);
    const char* kind() const override { return "TransitionShrinkGrow"; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    double getDuration() const { return duration_; }
    // Used by the Director.
    void start(Scene* outgoing);
    void update(float dt) override;
    bool isFinished() const { return finished_; }
    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;

private:
    RefPtr<Scene> in_, out_;
    double duration_ = 0, elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace engine
