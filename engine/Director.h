#pragma once
// The Director owns the frame loop, the running scene and every engine service.
//
// One frame (`mainLoop(dt)`), in this order:
//   1. a pending scene replacement: the old scene exits (onExit, clean-up),
//      then the new one enters (onEnter), every texture in the cache is
//      preloaded (TextureCache::preloadAll) and it is traced as "scene NAME";
//   2. the scheduler: actions, per-frame updates, interval schedules (see
//      Scheduler.h); the simulated processor clock advances by dt first;
//   3. the autorelease pool is drained.
// Input events are dispatched between frames by the platform. While the
// animation is stopped (the app is in the background) mainLoop does nothing.
#include <functional>
#include <memory>

#include "Actions.h"
#include "Layer.h"
#include "Scheduler.h"
#include "Services.h"
#include "Texture.h"
#include "Touch.h"

namespace engine {

class Canvas;

class Director {
public:
    static Director& instance();
    // Tears every service and scene down and starts afresh (tests, shutdown).
    static void reset();
    // The Director if one exists, else null; destructors use it so that
    // tearing the engine down never builds a new one.
    static Director* existing();

    Size getWinSize() const { return designSize_; }
    void setDesignResolution(const Size& s) { designSize_ = s; }  // exact fit: each axis stretched
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& s) { frameSize_ = s; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setProjection2D() {}
    void setDepthTest(bool on) { depthTest_ = on; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame. A TransitionShrinkGrow
    // runs first and hands over to its incoming scene when done.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void mainLoop(double dt);
    void drawScene(Canvas& canvas);
    // Hands only the textures the running scene's tree draws from to the
    // texture cache's uploader (the launch's shortest way to a first frame),
    // and the others over the frames that follow, one each; how many it
    // handed now.
    int preloadRunningScene();
    unsigned long getFrameCount() const { return frames_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    TouchDispatcher& getTouchDispatcher() { return *touches_; }
    KeypadDispatcher& getKeypadDispatcher() { return *keypad_; }
    NotificationCenter& getNotificationCenter() { return *notifications_; }
    UserDefault& getUserDefault() { return *settings_; }
    AudioEngine& getAudioEngine() { return *audio_; }
    FileUtils& getFileUtils() { return *files_; }
    TextureCache& getTextureCache() { return *textures_; }
    SpriteFrameCache& getSpriteFrameCache() { return *frames_cache_; }

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    void swapScenes();
    void finishTransition();
    void teardown();
    Size designSize_{800, 480}, frameSize_{800, 480};
    double interval_ = 1.0 / 60.0;
    bool depthTest_ = true, animating_ = true;
    unsigned long frames_ = 0;
    RefPtr<Scene> running_, next_;
    RefPtr<TransitionShrinkGrow> transition_;  // while one runs; running_ is then its incoming scene
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeypadDispatcher> keypad_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<UserDefault> settings_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> frames_cache_;
};

// The application the platform runs; the game's delegate derives from it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    static Application* instance();  // the one application, or null
};

// The running scene's node tree as JSON (see the runner's `dump` command).
std::string dumpTree(const Node* root, bool pretty);

}  // namespace engine
