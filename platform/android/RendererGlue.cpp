/*
 * Connects surface, frame and lifecycle events to the engine. Whether an application exists
 * decides what a new surface means, so a factory that returns null leaves the next surface to
 * launch again.
 */
#include "RendererGlue.h"

#include <utility>

#include "engine/Services.h"

namespace dunmarrow::android {

namespace {

void runIfSet(const std::function<void()>& step) {
    // Calling an empty std::function would throw, so a backend may leave out steps.
    if (step) step();
}

}  // namespace

RendererGlue::RendererGlue(ApplicationFactory createApplication, DrawingStateReload drawing)
    : createApplication_(std::move(createApplication)), drawing_(std::move(drawing)) {}

void RendererGlue::surfaceCreated(int width, int height) {
    if (application_)
        reloadDrawingState();
    else
        launch(width, height);
}

void RendererGlue::launch(int width, int height) {
    // The frame size is set first so that the factory and the launch can already use it.
    engine::Director::instance().setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    application_ = createApplication_();
    if (application_) application_->applicationDidFinishLaunching();
}

void RendererGlue::reloadDrawingState() {
    runIfSet(drawing_.reinitialise);
    runIfSet(drawing_.reloadShaders);
    runIfSet(drawing_.reloadTextures);
    // Observers run after the shader and texture steps but before the defaults are restored.
    engine::NotificationCenter::instance().postNotification("event_come_to_foreground");
    runIfSet(drawing_.restoreDefaults);
}

void RendererGlue::drawFrame(double seconds) { engine::Director::instance().mainLoop(seconds); }

void RendererGlue::enterBackground() {
    if (application_) application_->applicationDidEnterBackground();
}

void RendererGlue::enterForeground() {
    if (application_) application_->applicationWillEnterForeground();
}

}  // namespace dunmarrow::android
