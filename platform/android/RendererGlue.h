#pragma once
// What the native entry does when the platform's renderer (re)initialises,
// kept free of the NDK so it runs anywhere.
//
// The first initialisation of the process has no application yet: it sets
// the frame size to the drawing surface, creates the one application and
// runs its launch. A later one means the drawing context was recreated
// (typically after the app was in the background): no second application is
// made; the drawing state is rebuilt, its shaders and every loaded texture are
// reloaded, "event_come_to_foreground" is posted and the drawing defaults
// are restored.
#include <functional>
#include <memory>

#include "engine/Director.h"

namespace dunmarrow::android {

// What the drawing backend does when its context has been recreated.
struct DrawingStateReload {
    std::function<void()> reinitialise;
    std::function<void()> reloadShaders;
    std::function<void()> reloadTextures;
    std::function<void()> restoreDefaults;
};

class RendererGlue {
public:
    using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

    RendererGlue(ApplicationFactory createApplication, DrawingStateReload drawing);

    void surfaceCreated(int width, int height);
    void drawFrame(double seconds);
    void enterBackground();
    void enterForeground();

    engine::Application* application() const { return application_.get(); }

private:
    void launch(int width, int height);
    void reloadDrawingState();

    ApplicationFactory createApplication_;
    DrawingStateReload drawing_;
    std::unique_ptr<engine::Application> application_;
};

}  // namespace dunmarrow::android
