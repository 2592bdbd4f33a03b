/*
 * Declares a layer that claims single touches and maps each to a tagged button or switch. The tag
 * of the press is held between the start and the end of the touch, and the private helpers carry
 * out the choice.
 */
#pragma once
// The pause menu over the running battle.
#include <functional>

#include "engine/Engine.h"

class LSGameMenu : public engine::LayerColor {
public:
    // Button and switch tags, tested in this order.
    static constexpr int kShop = 1, kContinue = 2, kReplay = 3, kHome = 4, kMusicOn = 5, kMusicOff = 6, kEffectOn = 7,
                         kEffectOff = 8;

    static LSGameMenu* create();
    LSGameMenu();
    ~LSGameMenu() override;
    bool init() override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onBackKey() override;
    // While this is true, touches are still claimed but press nothing.
    void setGoToHelp(bool value) { goToHelp = value; }
    virtual bool getMenuMovedDown() { return menuMovedDown; }
    virtual void setMenuMovedDown(bool value) { menuMovedDown = value; }

private:
    engine::Sprite* addButton(const char* frame, int tag, engine::Vec2 at);
    // The new sprite takes the old one's position; does nothing if no child has oldTag.
    void flipSwitch(int oldTag, const char* newFrame, int newTag);
    void giveWayTo(const std::function<engine::Node*()>& makeOverlay);
    void openShop();
    void openHome();

    bool goToHelp = false;
    // -1 means that no button is held.
    int pressedTag = -1;
    bool menuMovedDown = false;
};
