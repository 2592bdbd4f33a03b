#include "LSWeapon.h"

#include <algorithm>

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

int LSWeapon::readStock(int number) { return SaveGame::stock(number); }

void LSWeapon::spendStockBullet() const {
    // An edited save can hold a stock below the magazine; never write a
    // negative stock back.
    const int stock = readStock(weaponNo);
    DBHandler::sharedDBHandler()->execute(
        engine::stringf("update weaponInfo set bulletNum=%d where weaponNo=%d", std::max(stock - 1, 0), weaponNo)
            .c_str());
}

void LSWeapon::playEffect(const std::string& file) {
    if (switches::effectsOn()) engine::AudioEngine::instance().playEffect(file);
}

void LSWeapon::post(const char* name) { engine::NotificationCenter::instance().postNotification(name); }
