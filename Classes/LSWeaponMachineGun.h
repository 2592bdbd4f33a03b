#pragma once
// The machine gun: ten bullets a second while the fire button is held; the
// first bullets of a burst climb, the later ones sway.
#include "LSWeapon.h"
#include "tables/WeaponTables.h"

class LSWeaponMachineGun : public LSWeapon {
public:
    static constexpr int kClipSize = 50;
    static LSWeaponMachineGun* create();
    LSWeaponMachineGun();
    ~LSWeaponMachineGun() override;
    void print() override;
    void shoot() override;
    void stopShoot() override;
    void loadBullet() override;
    void continuousShoot(float dt);
    void effectUpdate(float dt);
    int getBurstCount() const { return burstCount; }

private:
    int variant() const { return weaponVariant(weaponNo); }
    void playFireSound();
    unsigned effectId = 0;
    int burstCount = 0;
};
