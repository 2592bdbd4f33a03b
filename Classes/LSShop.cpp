#include "LSShop.h"

#include <algorithm>
#include <array>

#include "LSOpeningView.h"
#include "ScreenKit.h"
#include "tables/WeaponTables.h"

namespace {

// Tags of the row buttons, which the shop's touch handler looks for.
constexpr int kBuyTag = 1;
constexpr int kUseTag = 10;
constexpr int kChosenTag = 19;

constexpr int kGrenadeTab = 4;
constexpr int kSilencerIndex = 9;
constexpr int kGrenadeIndex = 10;

// One pack of ammunition is one magazine, by catalogue index.
constexpr std::array<int, 9> kPackSize = {30, 30, 30, 50, 50, 50, 12, 12, 12};

constexpr std::array<const char*, 4> kTabSelected = {"AWPSelected.png", "machineGunSelected.png", "pistolSelected.png",
                                                     "grenadeSelected.png"};
constexpr std::array<const char*, 4> kTabUnselected = {"AWPUnselected.png", "machineGunUnselected.png",
                                                       "pistolUnselected.png", "grenadeUnselected.png"};
constexpr std::array<std::array<const char*, 3>, 4> kRowPictures = {{
    {"LSShopAWP1.png", "LSShopAWP2.png", "LSShopAWP3.png"},
    {"LSShopMachineGun1.png", "LSShopMachineGun2.png", "LSShopMachineGun3.png"},
    {"LSShopPistol1.png", "LSShopPistol2.png", "LSShopPistol3.png"},
    {"LSMuffler.png", "LSShopGrenade.png", nullptr},
}};
constexpr const char* kCellBackground = "LSShopPurchaseTableCellBk.png";

bool isGunTab(int tab) { return tab >= 1 && tab <= 3; }

int rowsOfTab(int tab) { return isGunTab(tab) ? 3 : tab == kGrenadeTab ? 2 : 1; }

// The catalogue index of a gun's weapon number, -1 for anything that is not a gun.
int gunIndex(int weaponNo) { return isGun(weaponNo) ? catalogueIndex(weaponNo) : -1; }

const char* chosenGunStatement(int tab) {
    switch (tab) {
        case 1:
            return "update gameInfo set awpNo=%d";
        case 2:
            return "update gameInfo set machineGunNo=%d";
        default:
            return "update gameInfo set pistolNo=%d";
    }
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 anchor,
                        engine::Vec2 at) {
    engine::Label* label = engine::Label::create(text, "Arial", size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 0);
    return label;
}

engine::Sprite* addTagged(engine::Node* parent, const char* frame, int tag, engine::Vec2 at) {
    engine::Sprite* sprite = screen::frameSprite(frame);
    sprite->setTag(tag);
    return screen::addSprite(parent, sprite, at);
}

}  // namespace

int LSShop::mytag = kAsScene;

LSShop* LSShop::create() { return engine::create<LSShop>(); }

engine::Scene* LSShop::scene() { return screen::sceneWith(create()); }

LSShop::LSShop() { setName("LSShop"); }

LSShop::~LSShop() = default;

bool LSShop::init() {
    if (!Layer::init()) return false;
    currentTab = 1;
    buyBulletButton = nullptr;
    money = screen::savedMoney();
    const int chosenRifle = screen::savedChosenGun(1);

    const engine::Size win = engine::Director::instance().getWinSize();
    screen::addSprite(this, screen::imageSprite("LSShopBk.png"), {win.width / 2, win.height / 2});
    backButton = screen::frameSprite("LSBack.png");
    const engine::Size back = backButton->getContentSize();
    screen::addSprite(this, backButton, {back.width / 2, win.height - back.height / 2});
    balanceLabel = addLabel(this, engine::stringf("%d", money), 40, {0, 0.5f}, {410, win.height - 24});

    awpTab = addTab(kTabSelected[0], 412 - 20 - 52);
    machineGunTab = addTab(kTabUnselected[1], 340 - 78 - 10);
    pistolTab = addTab(kTabUnselected[2], 164);
    grenadeTab = addTab(kTabUnselected[3], 76);

    if (chosenRifle != 0) showBuyBulletSection(chosenRifle);
    replaceTableView();

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

engine::Sprite* LSShop::addTab(const char* frame, float y) {
    engine::Sprite* tab = screen::frameSprite(frame);
    tab->setAnchorPoint({0, 0.5f});
    return screen::addSprite(this, tab, {0, y});
}

engine::Sprite* LSShop::tabButton(int tab) const {
    switch (tab) {
        case 1:
            return awpTab;
        case 2:
            return machineGunTab;
        case 3:
            return pistolTab;
        case kGrenadeTab:
            return grenadeTab;
        default:
            return nullptr;
    }
}

void LSShop::onEnter() {
    Layer::onEnter();
    screen::reportStatus(kStatusShop);
}

void LSShop::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch* touch = screen::firstTouch(touches);
    if (!touch) return;
    const engine::Vec2 p = touch->getLocation();
    if (buyBulletButton && screen::hits(buyBulletButton, p)) {
        buyBullet(screen::savedChosenGun(currentTab));
        return;
    }
    if (screen::hits(backButton, p)) {
        backAction();
        return;
    }
    for (int tab = 1; tab <= kGrenadeTab; ++tab) {
        if (screen::hits(tabButton(tab), p)) {
            if (tab != currentTab) switchTab(tab);
            return;
        }
    }
    if (pressBuyOrUse(p)) screen::playEffect("selected.mp3");
}

void LSShop::onBackKey() {
    screen::logBackKey();
    backAction();
}

void LSShop::backAction() {
    switch (mytag) {
        case kAsScene:
            engine::Director::instance().replaceScene(LSOpeningView::scene());
            break;
        case kOverOpeningOverlay:
            screen::closeOverlay(this, kStatusOpening);
            break;
        case kOverPausedBattle:
            screen::resumeBattleFrom(this);
            break;
        case kOverVictory:
            screen::closeOverlay(this, kStatusVictory);
            break;
        case kOverFailure:
            screen::closeOverlay(this, kStatusFailure);
            break;
        case kOverLobby:
            screen::closeOverlay(this, kStatusLobby);
            break;
        default:
            break;
    }
}

void LSShop::switchTab(int tab) {
    screen::playEffect("selectWeapon.mp3");
    if (engine::Sprite* old = tabButton(currentTab)) old->setSpriteFrame(kTabUnselected[currentTab - 1]);
    // The ammunition section serves the chosen gun of the tab shown, if it has one.
    const int chosen = isGunTab(tab) ? screen::savedChosenGun(tab) : 0;
    if (chosen == 0)
        removeBuyBulletSection();
    else if (bulletSectionBk)
        updateBuyBulletSection(chosen);
    else
        showBuyBulletSection(chosen);
    currentTab = tab;
    if (engine::Sprite* selected = tabButton(tab)) selected->setSpriteFrame(kTabSelected[tab - 1]);
    replaceTableView();
}

// ---- catalogue table ----

void LSShop::replaceTableView() {
    if (tableView) removeChild(tableView, true);
    const engine::Size cell = screen::frameSize(kCellBackground);
    const auto viewHeight = static_cast<float>(static_cast<double>(cell.height) * 3 / 2);
    tableView = engine::TableView::create(this, {cell.width, viewHeight});
    tableView->setDelegate(this);
    tableView->setPosition(245, 120);
    tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    addChild(tableView, 0);
}

// Once scrolled, the catalogue sees every touch ahead of other single-touch
// handlers, for dragging, without taking it from the shop.
void LSShop::routeTableTouches() {
    if (!tableView || !tableView->isRunning()) return;
    auto& dispatcher = engine::TouchDispatcher::instance();
    dispatcher.removeDelegate(static_cast<engine::TargetedTouchDelegate*>(tableView));
    dispatcher.addTargetedDelegate(tableView, -128, false);
}

engine::Size LSShop::cellSizeForTable(engine::TableView*) { return screen::frameSize(kCellBackground); }

unsigned LSShop::numberOfCellsInTableView(engine::TableView*) { return static_cast<unsigned>(rowsOfTab(currentTab)); }

engine::TableViewCell* LSShop::tableCellAtIndex(engine::TableView*, unsigned idx) {
    const int tab = currentTab;
    const int row = static_cast<int>(idx);
    engine::TableViewCell* cell = engine::TableViewCell::create();
    engine::Sprite* background = screen::frameSprite(kCellBackground);
    background->setAnchorPoint({0, 0});
    screen::addSprite(cell, background, {0, 0});
    if (row >= rowsOfTab(tab) || tab < 1 || tab > kGrenadeTab) return cell;

    const engine::Size b = background->getContentSize();
    const int index = (tab - 1) * 3 + row;
    engine::Sprite* icon = screen::frameSprite("LSShopMoney.png");
    icon->setAnchorPoint({0, 0.5f});
    const engine::Size iconSize = icon->getContentSize();
    screen::addSprite(cell, icon, {100, iconSize.height / 2 + 20});
    addLabel(cell, engine::stringf("%d", weaponPrice[index]), 30, {0, 0.5f},
             {icon->getPositionX() + iconSize.width + 10, icon->getPositionY()});

    if (isGunTab(tab)) {
        addLabel(cell, engine::stringf("MAGAZINE CAP.   %d", weaponClipSize[index]), 20, {0, 0.5f},
                 {b.width / 2, b.height - 40});
        addLabel(cell, engine::stringf("RELOAD TIME   %.1f", static_cast<double>(weaponReloadTime[index])), 20,
                 {0, 0.5f}, {b.width / 2, b.height - 70});
        addRowButton(cell, gunButton(tab, row), b);
    } else if (row == 0) {
        if (!screen::savedHasBuy(kSilencerNo)) addRowButton(cell, kBuyTag, b);
    } else {
        addRowButton(cell, kBuyTag, b);
        engine::Label* count = engine::Label::create(engine::stringf("%d", SaveGame::stock(kGrenadeNo)), "Arial", 50);
        count->setPosition(b.width / 2, b.height / 2);
        cell->addChild(count, 0);
        grenadeNumLabel = count;
    }

    engine::Sprite* picture =
        screen::frameSprite(kRowPictures[static_cast<std::size_t>(tab - 1)][static_cast<std::size_t>(row)]);
    picture->setAnchorPoint({0, 0.5f});
    screen::addSprite(cell, picture, {20, b.height / 2});
    return cell;
}

// The chosen gun shows its mark; any other shows buy until bought, then use.
int LSShop::gunButton(int tab, int row) const {
    const int weaponNo = row * 3 + tab;
    if (weaponNo == screen::savedChosenGun(tab)) return kChosenTag;
    return screen::savedHasBuy(weaponNo) ? kUseTag : kBuyTag;
}

void LSShop::addRowButton(engine::Node* cell, int tag, engine::Size cellSize) {
    const char* frame = tag == kChosenTag ? "LSShopWeaponSelected.png"
                        : tag == kUseTag  ? "LSShopUse.png"
                                          : "LSShopBuy.png";
    engine::Sprite* button = screen::frameSprite(frame);
    button->setTag(tag);
    screen::addSprite(cell, button, {cellSize.width * 3 / 4, button->getContentSize().height});
}

void LSShop::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void LSShop::scrollViewDidScroll(engine::TableView*) { routeTableTouches(); }

void LSShop::scrollViewDidZoom(engine::TableView*) {}

// ---- buying and choosing ----

bool LSShop::pressBuyOrUse(engine::Vec2 point) {
    // Rows scrolled beyond the table's window are clipped: their buttons cannot be seen, so they cannot be pressed.
    if (!tableView || !engine::Rect(tableView->getPosition(), tableView->getViewSize()).containsPoint(point))
        return false;
    const int tab = currentTab;
    for (int row = 0; row < rowsOfTab(tab); ++row) {
        engine::TableViewCell* cell = tableView->cellAtIndex(static_cast<unsigned>(row));
        if (!cell) continue;
        const engine::Vec2 inCell = cell->convertToNodeSpace(point);
        if (engine::Node* buy = cell->getChildByTag(kBuyTag); screen::hits(buy, inCell)) {
            if (pressBuyButton(tab, row)) {
                if (isGunTab(tab)) addTagged(cell, "LSShopUse.png", kUseTag, buy->getPosition());
                if (isGunTab(tab) || row == 0) cell->removeChild(buy, true);
            }
            return true;
        }
        if (engine::Node* use = cell->getChildByTag(kUseTag); isGunTab(tab) && screen::hits(use, inCell)) {
            pressUseButton(tab, row);
            return true;
        }
    }
    return false;
}

bool LSShop::pressBuyButton(int tab, int row) {
    // The money and the item land together (see DBHandler::Transaction).
    const DBHandler::Transaction purchase;
    if (isGunTab(tab)) {
        if (row < 0 || row > 2) return false;
        const int index = (tab - 1) * 3 + row;
        if (!spend(weaponPrice[index])) return false;
        screen::execute("update weaponInfo set hasBuy=1,bulletNum=%d where weaponNo == %d", weaponStartBulletNum[index],
                        row * 3 + tab);
    } else if (tab == kGrenadeTab && row == 0) {
        if (!spend(weaponPrice[kSilencerIndex])) return false;
        screen::execute("update weaponInfo set hasBuy == 1 where weaponNo == 10");
    } else if (tab == kGrenadeTab && row == 1) {
        if (!spend(weaponPrice[kGrenadeIndex])) return false;
        updateGrenadeNumlabel(
            SaveGame::addStock(kGrenadeNo, 1, "update weaponInfo set bulletNum == %d where weaponNo == 11"));
    } else {
        return false;
    }
    return true;
}

// From the saved money as it is now, not as the shop found it: another game
// on the same save may have spent or earned meanwhile.
bool LSShop::spend(int price) {
    // Not enough even as the shop last saw it: no need to lock the save.
    const bool spent = SaveGame::money() >= price && SaveGame::spendMoney(price);
    money = SaveGame::money();
    updateBalanceLabel();
    return spent;
}

void LSShop::pressUseButton(int tab, int row) {
    if (!isGunTab(tab) || row < 0 || row > 2 || !tableView) return;
    const int weaponNo = row * 3 + tab;
    const int previous = screen::savedChosenGun(tab);
    engine::TableViewCell* cell = tableView->cellAtIndex(static_cast<unsigned>(row));
    if (cell) cell->removeChildByTag(kUseTag, true);
    if (previous != 0) {
        const int previousRow = previous / 3 - (tab == 3 ? 1 : 0);
        if (engine::TableViewCell* old = tableView->cellAtIndex(static_cast<unsigned>(previousRow))) {
            if (engine::Node* mark = old->getChildByTag(kChosenTag)) {
                addTagged(old, "LSShopUse.png", kUseTag, mark->getPosition());
                old->removeChild(mark, true);
            }
        }
    }
    if (bulletSectionBk)
        updateBuyBulletSection(weaponNo);
    else
        showBuyBulletSection(weaponNo);
    if (cell) addRowButton(cell, kChosenTag, screen::frameSize(kCellBackground));
    screen::execute(chosenGunStatement(tab), weaponNo);
    // Every row is built again from the save, replacing the changes above.
    tableView->reloadData();
}

// ---- ammunition ----

void LSShop::showBuyBulletSection(int weaponNo) {
    const int index = gunIndex(weaponNo);
    if (index < 0) return;
    if (bulletSectionBk) {
        updateBuyBulletSection(weaponNo);
        return;
    }
    bulletSectionBk = screen::frameSprite("LSShopBuyBulletBk.png");
    bulletSectionBk->setAnchorPoint({0, 0});
    screen::addSprite(this, bulletSectionBk, {245, 12});
    const engine::Vec2 at = bulletSectionBk->getPosition();
    bulletStockLabel = addLabel(this, stockText(weaponNo), 20, {0, 0.5f}, {at.x + 256, at.y + 48});
    bulletPriceLabel = addLabel(this, packText(weaponNo), 20, {0, 0.5f}, {at.x + 256, at.y + 23});
    buyBulletButton = screen::addSprite(this, screen::frameSprite("LSShopBuy.png"),
                                        {at.x + 420, at.y + bulletSectionBk->getContentSize().height / 2});
}

void LSShop::updateBuyBulletSection(int weaponNo) {
    if (!bulletSectionBk || gunIndex(weaponNo) < 0) return;
    bulletStockLabel->setString(stockText(weaponNo));
    bulletPriceLabel->setString(packText(weaponNo));
}

void LSShop::removeBuyBulletSection() {
    if (!bulletSectionBk) return;
    for (engine::Node* node :
         {static_cast<engine::Node*>(bulletSectionBk), static_cast<engine::Node*>(bulletStockLabel),
          static_cast<engine::Node*>(bulletPriceLabel), static_cast<engine::Node*>(buyBulletButton)})
        removeChild(node, true);
    bulletSectionBk = nullptr;
    bulletStockLabel = nullptr;
    bulletPriceLabel = nullptr;
    buyBulletButton = nullptr;
}

std::string LSShop::stockText(int weaponNo) {
    return engine::stringf("%d/%d", SaveGame::stock(weaponNo), maxBulletNum[gunIndex(weaponNo)]);
}

std::string LSShop::packText(int weaponNo) {
    const auto index = static_cast<std::size_t>(gunIndex(weaponNo));
    return engine::stringf("%d/%d", gunBulletPrice[index], kPackSize[index]);
}

void LSShop::buyBullet(int weaponNo) {
    const int index = gunIndex(weaponNo);
    if (index < 0) return;
    const int max = maxBulletNum[index];
    const int pack = kPackSize[static_cast<std::size_t>(index)];
    const auto amountFor = [&](int stock) { return std::min(max - stock, pack); };
    const auto costOf = [&](int amount) { return gunBulletPrice[index] * amount / pack; };
    // Nothing to buy, or no money for it, even as the save stands now: the
    // save is not locked for it.
    if (int stock = SaveGame::stock(weaponNo); stock >= max || SaveGame::money() < costOf(amountFor(stock))) return;
    // The stock the pack tops up is the saved one as it is under the lock.
    const DBHandler::Transaction purchase{DBHandler::Transaction::ReadsWhatItWrites{}};
    int stock = SaveGame::stock(weaponNo);
    if (stock >= max) return;
    const int amount = amountFor(stock);
    if (!spend(costOf(amount))) return;
    screen::playEffect("selected.mp3");
    stock = SaveGame::addStock(weaponNo, amount);
    if (bulletStockLabel) bulletStockLabel->setString(engine::stringf("%d/%d", stock, max));
}

void LSShop::updateBalanceLabel() { balanceLabel->setString(engine::stringf("%d", money)); }

void LSShop::updateGrenadeNumlabel(int count) {
    if (grenadeNumLabel) grenadeNumLabel->setString(engine::stringf("%d", count));
}
