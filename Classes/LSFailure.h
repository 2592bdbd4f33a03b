/*
 * Keeps the three buttons that init creates, so that the touch handler can pass them on for hit
 * testing; the getters return null until init has filled them.
 */
#pragma once
// The result screen laid over the battle when a level ends.
#include "engine/Engine.h"

class LSFailure : public engine::LayerColor {
public:
    static LSFailure* create();
    LSFailure();
    ~LSFailure() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void showBalance(int headshotCount, int level);

    engine::Sprite* getReplayButton() const { return replayButton; }
    engine::Sprite* getShopButton() const { return shopButton; }
    engine::Sprite* getSelectButton() const { return selectButton; }

private:
    engine::Sprite* replayButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    engine::Sprite* selectButton = nullptr;
    // Lives in the object so that it outlasts a single showBalance call.
    bool hasShownBalance = false;
};
