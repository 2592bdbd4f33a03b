/*
 * Puts a new lobby layer into a scene; the layer's return tag is left to the caller.
 */
#include "LSLobbyView.h"

#include "LSLobbyViewLayer.h"
#include "ScreenKit.h"

engine::Scene* LSLobbyView::scene() { return screen::sceneWith(LSLobbyViewLayer::create()); }
