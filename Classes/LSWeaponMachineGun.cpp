/*
 * Runs a burst on two schedules, one for bullets and one for the sound, which start in shoot() and
 * end together in stopShoot(). A burst ends when stopShoot() is called from outside or when the
 * magazine runs dry; the second case also posts "StopShoot".
 */
#include "LSWeaponMachineGun.h"

#include <algorithm>

#include "LSGameViewLayer.h"
#include "SaveGame.h"
#include "Switches.h"
#include "tables/WeaponTables.h"

LSWeaponMachineGun* LSWeaponMachineGun::create() { return engine::create<LSWeaponMachineGun>(); }

LSWeaponMachineGun::LSWeaponMachineGun() {
    setName("LSWeaponMachineGun");
    canShoot = true;
    weaponNo = 2;
    recoil = machine_gun_recoil[0];
}

// The node forgets its schedules (the fire among them) when it goes.
LSWeaponMachineGun::~LSWeaponMachineGun() = default;

void LSWeaponMachineGun::print() {
    engine::log("LSWeaponMachineGun::print");
    engine::log("bulletNum = %d;", bulletNum);
}

void LSWeaponMachineGun::playFireSound() {
    // The id is kept so that stopShoot() can cut the sound off.
    if (switches::effectsOn())
        effectId = engine::AudioEngine::instance().playEffect(engine::stringf("MachineGun%d2.mp3", variant()));
}

void LSWeaponMachineGun::shoot() {
    playFireSound();
    schedule(
        "effectUpdate", [this](float dt) { effectUpdate(dt); }, variant() == 3 ? 2.0f : 1.0f);
    // The first bullet leaves at once and the rest follow every 0.1 seconds, so a full magazine of
    // 50 lasts about 4.9 seconds.
    continuousShoot(0);
    schedule(
        "continuousShoot", [this](float dt) { continuousShoot(dt); }, 0.1f);
}

void LSWeaponMachineGun::effectUpdate(float) { playFireSound(); }

void LSWeaponMachineGun::continuousShoot(float) {
    // Catches a tick on an empty magazine, as when the direct call in shoot() used the last bullet
    // before the schedule was set.
    if (bulletNum <= 0) {
        stopShoot();
        post("StopShoot");
        return;
    }
    burstCount += 1;
    bulletNum -= 1;
    spendStockBullet();
    LSGameViewLayer::sharedLSGameViewLayer()->setMachineGunBulletNum(bulletNum);
    post("BulletNumUpdate");
    post("Shoot");
    // Set after "Shoot" is posted, so it prepares the next bullet: the first goes out with entry
    // 0, the fourth with entry 3, later ones with 0. The test also keeps the index within 3.
    recoil = burstCount > 3 ? 0.0f : machine_gun_recoil[burstCount];
    if (bulletNum == 0) {
        stopShoot();
        post("StopShoot");
    }
}

void LSWeaponMachineGun::stopShoot() {
    recoil = machine_gun_recoil[0];
    burstCount = 0;
    engine::AudioEngine::instance().stopEffect(effectId);
    unschedule("effectUpdate");
    unschedule("continuousShoot");
}

void LSWeaponMachineGun::loadBullet() {
    bulletNum = std::min(SaveGame::stock(weaponNo), kClipSize);
    LSGameViewLayer::sharedLSGameViewLayer()->setMachineGunBulletNum(bulletNum);
    post("BulletNumUpdate");
}
