#include "LSOpeningView.h"

#include "LSOpeningViewLayer.h"
#include "ScreenKit.h"

engine::Scene* LSOpeningView::scene() {
    LSOpeningViewLayer::setMytag(0);
    return screen::sceneWith(LSOpeningViewLayer::create());
}
