#pragma once
// The pistol: single shots; the silencer, once bought, muffles every model.
#include "LSWeapon.h"

class LSWeaponPistol : public LSWeapon {
public:
    static constexpr int kClipSize = 12;
    static LSWeaponPistol* create();
    LSWeaponPistol();
    ~LSWeaponPistol() override;
    void print() override;
    void shoot() override;
    void loadBullet() override;
    void gunIsAlready(float dt);
};
