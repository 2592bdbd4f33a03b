/*
 * Keeps the four buttons that init() stores and the touch handler later tests, so init() has to
 * succeed before touches arrive.
 */
#pragma once
// The result screen laid over the battle when a level ends.
#include "engine/Engine.h"

class LSVictory : public engine::LayerColor {
public:
    static LSVictory* create();
    LSVictory();
    ~LSVictory() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void showBalance(int headshotCount, int level);

    engine::Sprite* getReplayButton() const { return replayButton; }
    engine::Sprite* getShopButton() const { return shopButton; }
    engine::Sprite* getSelectButton() const { return selectButton; }
    engine::Sprite* getNextLevelButton() const { return nextLevelButton; }

private:
    engine::Sprite* replayButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    engine::Sprite* selectButton = nullptr;
    engine::Sprite* nextLevelButton = nullptr;
    // Passed by reference to the shared balance helper, which sets it before crediting the money,
    // so a repeated showBalance() adds nothing.
    bool hasShownBalance = false;
};
