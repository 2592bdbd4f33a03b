/*
 * Fires one bullet, then blocks the rifle until a scheduled callback frees it. The magazine is a
 * window on the saved stock: loading copies from the stock without reducing it, and a shot lowers
 * both. shoot() tests neither canShoot nor the magazine, so both must be right before the call.
 */
#include "LSWeaponAWP.h"

#include <algorithm>

#include "LSGameViewLayer.h"
#include "SaveGame.h"
#include "tables/WeaponTables.h"

LSWeaponAWP* LSWeaponAWP::create() { return engine::create<LSWeaponAWP>(); }

LSWeaponAWP::LSWeaponAWP() {
    setName("LSWeaponAWP");
    canShoot = true;
    weaponNo = 1;
    recoil = 25.0f;
}

// The node forgets its schedules (the cool-down among them) when it goes.
LSWeaponAWP::~LSWeaponAWP() = default;

void LSWeaponAWP::print() {
    engine::log("LSWeaponAWP::print");
    engine::log("bulletNum = %d;", bulletNum);
}

void LSWeaponAWP::shoot() {
    bulletNum -= 1;
    LSGameViewLayer::sharedLSGameViewLayer()->setAwpBulletNum(bulletNum);
    spendStockBullet();
    const int variant = weaponVariant(weaponNo);
    playEffect(engine::stringf("AWP%d.mp3", variant));
    canShoot = false;
    // Variant 3 waits 4 seconds, the others 2.
    schedule(
        "gunIsAlready", [this](float dt) { gunIsAlready(dt); }, variant == 3 ? 4.0f : 2.0f);
    post("Shoot");
    post("BulletNumUpdate");
}

void LSWeaponAWP::loadBullet() {
    // A stock of 45 loads 30, a stock of 7 loads 7.
    bulletNum = std::min(SaveGame::stock(weaponNo), kClipSize);
    LSGameViewLayer::sharedLSGameViewLayer()->setAwpBulletNum(bulletNum);
    post("BulletNumUpdate");
}

void LSWeaponAWP::gunIsAlready(float) {
    canShoot = true;
    // The schedule would otherwise repeat; removing it makes the cool-down end once per shot.
    unschedule("gunIsAlready");
}
