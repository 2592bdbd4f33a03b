#pragma once
// Small pieces the front-end screens, the shop and the battle share: the
// window size, pictures that never come back null, pictures that go when their
// actions end, button hit tests, the overlay input switch, sound effects
// behind the player's switch, closing an overlay, and the saved cells the
// screens read.
#include <string>

#include "DBHandler.h"
#include "LSAdHandler.h"
#include "LSGameViewLayer.h"
#include "SaveGame.h"
#include "Switches.h"
#include "engine/Engine.h"

namespace screen {

inline engine::Size winSize() { return engine::Director::instance().getWinSize(); }

// The last step of a temporary picture's actions.
inline engine::CallFuncN* removeWhenDone() {
    return engine::CallFuncN::create([](engine::Node* n) { n->removeFromParentAndCleanup(true); });
}

// A sprite from an atlas frame. A missing frame (already logged once by the
// engine) gives an empty sprite, so a screen keeps working without the picture.
inline engine::Sprite* frameSprite(const std::string& frameName) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return engine::create<engine::Sprite>();
}

// A sprite from an image file, with the same fallback.
inline engine::Sprite* imageSprite(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    return engine::create<engine::Sprite>();
}

inline engine::Sprite* addSprite(engine::Node* parent, engine::Sprite* sprite, engine::Vec2 position, int z = 0) {
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// The content size of an atlas frame, read from a new sprite as the screens do.
inline engine::Size frameSize(const std::string& frameName) { return frameSprite(frameName)->getContentSize(); }

// Buttons are hit-tested by their bounding boxes in their parent's space.
inline bool hits(const engine::Node* button, engine::Vec2 point) {
    return button && button->boundingBox().containsPoint(point);
}

// Only the first touch of a set is used by every screen.
inline engine::Touch* firstTouch(const engine::TouchList& touches) {
    return touches.empty() ? nullptr : touches.front();
}

// An opener's touch handling and back key go off while a screen lies over it.
inline void setInputEnabled(engine::Node* node, bool enabled) {
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
        layer->setTouchEnabled(enabled);
        layer->setKeypadEnabled(enabled);
    }
}

inline void playEffect(const std::string& file) {
    if (switches::effectsOn()) engine::AudioEngine::instance().playEffect(file, false);
}

inline void reportStatus(int code) { LSAdHandler::callAndroidFunction(code); }

// An overlay goes and gives its opener the input back; `statusCode` names the
// screen that is on top again.
inline void closeOverlay(engine::Node* overlay, int statusCode) {
    // Taken before leaving the tree: removal may release the overlay's last owner.
    const engine::RefPtr<engine::Node> keepAlive(overlay);
    setInputEnabled(overlay->getParent(), true);
    overlay->removeFromParentAndCleanup(true);
    reportStatus(statusCode);
}

// An overlay over the paused battle goes, and the battle plays on with the
// guns the player may have chosen meanwhile.
inline void resumeBattleFrom(engine::Node* overlay) {
    const engine::RefPtr<engine::Node> keepAlive(overlay);
    overlay->removeFromParentAndCleanup(true);
    if (LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer()) {
        battle->gameContinue();
        setInputEnabled(battle, true);
    }
    reportStatus(kStatusBattle);
}

inline void logBackKey() { engine::log("Android- KeyBackClicked!"); }

// A scene holding one layer; an empty scene when the layer could not be built.
inline engine::Scene* sceneWith(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

// ---- saved cells the screens read (validated: players edit their saves) ----
inline int savedMoney() { return SaveGame::money(); }
inline int savedHighestLevel() { return SaveGame::highestLevel(); }
inline int savedCurrentLevel() { return SaveGame::currentLevel(); }
// The chosen gun of a shop tab: 1 sniper rifles, 2 machine guns, 3 pistols (0 = none chosen).
inline int savedChosenGun(int tab) { return tab >= 1 && tab <= 3 ? SaveGame::chosenGun(tab % 3) : 0; }
inline bool savedHasBuy(int weaponNo) { return SaveGame::hasBought(weaponNo); }
inline bool anyGunChosen() { return savedChosenGun(1) != 0 || savedChosenGun(2) != 0 || savedChosenGun(3) != 0; }

inline void execute(const std::string& statement) { DBHandler::sharedDBHandler()->execute(statement.c_str()); }
// A printf-style statement with %d values, parsed once (see DBHandler).
template <class... Ints>
void execute(const char* format, Ints... values) {
    DBHandler::sharedDBHandler()->execute(format, values...);
}

}  // namespace screen
