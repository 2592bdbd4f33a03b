/*
 * Builds the title scene, setting the return tag itself before the layer is created.
 */
#include "LSOpeningView.h"

#include "LSOpeningViewLayer.h"
#include "ScreenKit.h"

engine::Scene* LSOpeningView::scene() {
    LSOpeningViewLayer::setMytag(LSOpeningViewLayer::kAsScene);
    return screen::sceneWith(LSOpeningViewLayer::create());
}
