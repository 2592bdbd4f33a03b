#pragma once
// Grenades: no magazine, no cool-down; the count is the saved stock.
#include "LSWeapon.h"

class LSWeaponGrenade : public LSWeapon {
public:
    static LSWeaponGrenade* create();
    LSWeaponGrenade();
    ~LSWeaponGrenade() override;
    void print() override;
    void shoot() override;
    int getBulletNum() override;
    void gunIsAlready(float dt);
};
