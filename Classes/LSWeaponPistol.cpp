/*
 * Fires single shots with a cool-down, and picks the sound by model or by silencer. As with the
 * other guns, loading leaves the saved stock alone and a shot lowers both magazine and stock. The
 * caller must see to it that the pistol is ready and loaded, since shoot() checks neither.
 */
#include "LSWeaponPistol.h"

#include <algorithm>

#include "LSGameViewLayer.h"
#include "SaveGame.h"
#include "Switches.h"
#include "tables/WeaponTables.h"

LSWeaponPistol* LSWeaponPistol::create() { return engine::create<LSWeaponPistol>(); }

LSWeaponPistol::LSWeaponPistol() {
    setName("LSWeaponPistol");
    canShoot = true;
    weaponNo = 3;
    recoil = 15.0f;
}

// The node forgets its schedules (the cool-down among them) when it goes.
LSWeaponPistol::~LSWeaponPistol() = default;

void LSWeaponPistol::print() {
    engine::log("LSWeaponPistol::print");
    engine::log("bulletNum = %d;", bulletNum);
}

void LSWeaponPistol::shoot() {
    bulletNum -= 1;
    // Has to come before "BulletNumUpdate", whose listeners may ask for the stock this call leaves
    // behind.
    spendStockBullet();
    LSGameViewLayer::sharedLSGameViewLayer()->setPistolBulletNum(bulletNum);
    post("BulletNumUpdate");
    const int variant = weaponVariant(weaponNo);
    if (switches::effectsOn()) {
        // Looked up inside the effects test, so a muted game skips this read of the save.
        const bool silenced = SaveGame::hasBought(kSilencerNo);
        playEffect(silenced ? std::string("Muffler.mp3") : engine::stringf("Pistol%d.mp3", variant));
    }
    canShoot = false;
    // Variant 2 needs 2 seconds between shots, the others 1.
    schedule(
        "gunIsAlready", [this](float dt) { gunIsAlready(dt); }, variant == 2 ? 2.0f : 1.0f);
    post("Shoot");
}

void LSWeaponPistol::loadBullet() {
    bulletNum = std::min(SaveGame::stock(weaponNo), kClipSize);
    LSGameViewLayer::sharedLSGameViewLayer()->setPistolBulletNum(bulletNum);
    post("BulletNumUpdate");
}

void LSWeaponPistol::gunIsAlready(float) {
    canShoot = true;
    unschedule("gunIsAlready");
}
