/*
 * Puts a new place-choosing layer into a scene.
 */
#include "LSPlaceChoosingView.h"

#include "LSPlaceChoosingViewLayer.h"
#include "ScreenKit.h"

engine::Scene* LSPlaceChoosingView::scene() { return screen::sceneWith(LSPlaceChoosingViewLayer::create()); }
