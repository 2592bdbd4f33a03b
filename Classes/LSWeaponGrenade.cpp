#include "LSWeaponGrenade.h"

#include <algorithm>

#include "DBHandler.h"
#include "SaveGame.h"
#include "tables/WeaponTables.h"

LSWeaponGrenade* LSWeaponGrenade::create() { return engine::create<LSWeaponGrenade>(); }

LSWeaponGrenade::LSWeaponGrenade() {
    setName("LSWeaponGrenade");
    canShoot = true;
    weaponNo = kGrenadeNo;
    recoil = 0.0f;
    bulletNum = SaveGame::stock(kGrenadeNo);
}

// The node forgets its schedules (the cool-down among them) when it goes.
LSWeaponGrenade::~LSWeaponGrenade() = default;

void LSWeaponGrenade::print() {
    engine::log("LSWeaponGrenade::print");
    engine::log("bulletNum = %d;", bulletNum);
}

int LSWeaponGrenade::getBulletNum() {
    bulletNum = SaveGame::stock(kGrenadeNo);
    return bulletNum;
}

void LSWeaponGrenade::shoot() {
    bulletNum -= 1;
    stockAfterShot = SaveGame::addStock(kGrenadeNo, -1, "update weaponInfo set bulletNum=%d where weaponNo==11");
    playEffect("throw_gernade.mp3");
    post("Shoot");
    post("BulletNumUpdate");
}

void LSWeaponGrenade::gunIsAlready(float) {
    canShoot = true;
    unschedule("gunIsAlready");
}
