#pragma once
// The sniper rifle: single shots with a long cool-down, seen through the scope.
#include "LSWeapon.h"

class LSWeaponAWP : public LSWeapon {
public:
    static constexpr int kClipSize = 30;
    static LSWeaponAWP* create();
    LSWeaponAWP();
    ~LSWeaponAWP() override;
    void print() override;
    void shoot() override;
    void loadBullet() override;
    void gunIsAlready(float dt);
};
