#pragma once
// The result screen laid over the battle when a level ends.
#include <string>
#include <vector>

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
    void goToNextLevel();

    engine::Sprite* replayButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    engine::Sprite* selectButton = nullptr;
    engine::Sprite* nextLevelButton = nullptr;
    bool hasShownBalance = false;
};

// What the victory and the failure screen share.
namespace results {

constexpr int kMoneyPerHeadshot = 30;

struct Award {
    int headshotCount = 0;
    int hostageCount = 0;
    int hostageReward = 0;
    const char* missionCaption = "";
    int missionReward = 0;
    int headshotAmount() const { return headshotCount * kMoneyPerHeadshot; }
    int total() const { return headshotAmount() + hostageReward + missionReward; }
};

// The darkened background picture, centred on the window.
void addBackground(engine::Node* layer, const std::string& file);
// The buttons in one row from `first` rightwards, 20 points apart, spaced by
// the width of the second (the shop button). Never null entries.
std::vector<engine::Sprite*> addButtonRow(engine::Node* layer, engine::Vec2 first,
                                          const std::vector<std::string>& frameNames);
void showAwardRows(engine::Node* layer, const Award& award);
// Adds the total to the saved money and refreshes the battle HUD under the overlay.
void creditAward(int total);

void replayLevel();
void goToLobby();
// Lays the shop over the result screen; the shop gives the screen its input back.
void openShop(engine::Layer* resultScreen, int shopReturnTag);

}  // namespace results
