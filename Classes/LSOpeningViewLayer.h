#pragma once
// The title screen: a scene of its own (return tag 0) or the overlay on a paused battle (1).
#include "engine/Engine.h"

class LSOpeningViewLayer : public engine::Layer {
public:
    static LSOpeningViewLayer* create();
    static void setMytag(int tag) { mytag = tag; }
    static int mytag;
    // Return tags: a scene of its own, or the overlay on a paused battle.
    static constexpr int kAsScene = 0, kOverPausedBattle = 1;

    LSOpeningViewLayer();
    ~LSOpeningViewLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onBackKey() override;

private:
    void pressContinue(bool weaponChosen);
    void pressNewGame(bool weaponChosen);
    void pressOptions();
    void pressShop();
    void openShopScene();
    void addOverlay(engine::Node* overlay);

    engine::Sprite* newGameButton = nullptr;
    engine::Sprite* continueButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    engine::Sprite* optionsButton = nullptr;
    engine::Sprite* shareButton = nullptr;
};
