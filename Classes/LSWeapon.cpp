#include "LSWeapon.h"

#include <algorithm>
#include <utility>

#include "DBHandler.h"
#include "SaveGame.h"
#include "Switches.h"

LSWeapon* LSWeapon::create() { return engine::create<LSWeapon>(); }

LSWeapon::LSWeapon() { setName("LSWeapon"); }

void LSWeapon::print() { engine::log("LSWeapon::print"); }
void LSWeapon::shoot() {}
void LSWeapon::stopShoot() {}
void LSWeapon::loadBullet() {}
int LSWeapon::getWeaponNo() { return weaponNo; }
void LSWeapon::setBulletNum(int n) { bulletNum = n; }
int LSWeapon::getBulletNum() { return bulletNum; }
float LSWeapon::getRecoil() { return recoil; }

int LSWeapon::takeStockAfterShot() { return std::exchange(stockAfterShot, -1); }

void LSWeapon::spendStockBullet() {
    // An edited save can hold a stock below the magazine; the stock never
    // goes below 0.
    stockAfterShot = SaveGame::addStock(weaponNo, -1);
}

void LSWeapon::playEffect(const std::string& file) {
    if (switches::effectsOn()) engine::AudioEngine::instance().playEffect(file);
}

void LSWeapon::post(const char* name) { engine::NotificationCenter::instance().postNotification(name); }
