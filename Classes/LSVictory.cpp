#include "LSVictory.h"

#include "LSGameViewLayer.h"
#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSShop.h"
#include "SaveGame.h"
#include "ScreenKit.h"

namespace results {

namespace {

constexpr float kButtonGap = 20;
constexpr float kCaptionX = 203;
constexpr float kAmountOffset = 368;
constexpr float kFirstRowY = 300;
constexpr float kRowSpacing = 40;

engine::Label* addRowText(engine::Node* layer, const std::string& text, engine::Vec2 position) {
    engine::Label* label = engine::Label::create(text, "Arial", 30);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    layer->addChild(label);
    return label;
}

}  // namespace

void addBackground(engine::Node* layer, const std::string& file) {
    const engine::Size win = engine::Director::instance().getWinSize();
    if (engine::Sprite* background = engine::Sprite::create(file))
        screen::addSprite(layer, background, {win.width / 2, win.height / 2});
}

std::vector<engine::Sprite*> addButtonRow(engine::Node* layer, engine::Vec2 first,
                                          const std::vector<std::string>& frameNames) {
    std::vector<engine::Sprite*> buttons;
    for (const std::string& name : frameNames) buttons.push_back(screen::frameSprite(name));
    const float step = buttons.size() > 1 ? buttons[1]->getContentSize().width + kButtonGap : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        screen::addSprite(layer, buttons[i], {first.x + static_cast<float>(i) * step, first.y});
    return buttons;
}

void showAwardRows(engine::Node* layer, const Award& award) {
    const engine::Vec2 down(0, -kRowSpacing);
    engine::Vec2 caption(kCaptionX, kFirstRowY);
    engine::Vec2 amount = caption + engine::Vec2(kAmountOffset, 0);

    addRowText(layer, engine::stringf("Headshot:  %d", award.headshotCount), caption);
    addRowText(layer, engine::stringf("%d", award.headshotAmount()), amount);
    caption += down;
    amount += down;
    addRowText(layer, engine::stringf("Hostage:    %d", award.hostageCount), caption);
    addRowText(layer, engine::stringf("%d", award.hostageReward), amount);
    caption += down;
    amount += down;
    addRowText(layer, award.missionCaption, caption);
    addRowText(layer, engine::stringf("%d", award.missionReward), amount);
    caption += down;
    addRowText(layer,
               engine::stringf("Award:        %d + %d + %d = %d", award.headshotAmount(), award.hostageReward,
                               award.missionReward, award.total()),
               caption);
}

void creditAward(int total) {
    screen::execute(engine::stringf("update gameInfo set money=%d", SaveGame::money() + total));
    LSGameViewLayer::sharedLSGameViewLayer()->updateMoneyLabel();
}

void replayLevel() { engine::Director::instance().replaceScene(LSGameViewLayer::scene()); }

void goToLobby() {
    LSLobbyViewLayer::setMytag(0);
    engine::Director::instance().replaceScene(LSLobbyView::scene());
}

void openShop(engine::Layer* resultScreen, int shopReturnTag) {
    screen::setInputEnabled(resultScreen, false);
    LSShop::setMytag(shopReturnTag);
    LSShop* shop = LSShop::create();
    if (!shop) {
        // Without a shop the player stays on the result screen, buttons working.
        resultScreen->setTouchEnabled(true);
        return;
    }
    shop->setPosition(0, 0);
    resultScreen->addChild(shop);
}

}  // namespace results

LSVictory* LSVictory::create() { return engine::create<LSVictory>(); }

LSVictory::LSVictory() { setName("LSVictory"); }

LSVictory::~LSVictory() = default;

bool LSVictory::init() {
    if (!initWithColor({0, 0, 0, 80})) return false;
    results::addBackground(this, "GameVictoryBk.png");
    const auto buttons = results::addButtonRow(
        this, {200, 130},
        {"LSGameOverReplay.png", "LSGameOverShop.png", "LSGameOverSelect.png", "LSGameOverNextLevel.png"});
    replayButton = buttons[0];
    shopButton = buttons[1];
    selectButton = buttons[2];
    nextLevelButton = buttons[3];
    setTouchEnabled(true);
    return true;
}

void LSVictory::onEnter() {
    LayerColor::onEnter();
    screen::reportStatus(8);
}

// Shown once: the award is credited a single time however often it is asked for.
void LSVictory::showBalance(int headshotCount, int) {
    if (hasShownBalance) return;
    hasShownBalance = true;
    const results::Award award{headshotCount, 1, 100, "Mission Success:", 200};
    results::showAwardRows(this, award);
    results::creditAward(award.total());
}

void LSVictory::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    if (screen::hits(replayButton, p))
        results::replayLevel();
    else if (screen::hits(selectButton, p))
        results::goToLobby();
    else if (screen::hits(shopButton, p))
        results::openShop(this, 3);
    else if (screen::hits(nextLevelButton, p))
        goToNextLevel();
}

void LSVictory::goToNextLevel() {
    const int level = LSGameViewLayer::getLevel();
    if (level >= 20) {
        results::goToLobby();
        return;
    }
    LSGameViewLayer::setLevel(level + 1);
    results::replayLevel();
}
