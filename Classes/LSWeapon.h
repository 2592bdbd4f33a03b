#pragma once
// The weapon in the player's hand: an invisible node that owns its number,
// its magazine, its readiness to fire and its firing sound. Each shot takes a
// bullet from the magazine and from the saved stock and announces itself with
// the "Shoot" and "BulletNumUpdate" notifications; aiming and hitting belong
// to the battle layer.
#include "engine/Engine.h"

class LSWeapon : public engine::Node {
public:
    static LSWeapon* create();
    LSWeapon();

    virtual void print();
    virtual void shoot();
    virtual void stopShoot();
    virtual void loadBullet();
    virtual int getWeaponNo();
    virtual void setBulletNum(int n);
    virtual int getBulletNum();
    virtual float getRecoil();
    void setWeaponNo(int n) { weaponNo = n; }
    // The saved stock the last shot left, for the ammunition label that the
    // shot's "BulletNumUpdate" refreshes, so that a shot reads the save once;
    // -1 once taken, or when no shot came since.
    int takeStockAfterShot();
    bool getCanShoot() const { return canShoot; }

protected:
    // Takes one bullet off the saved stock of this weapon.
    void spendStockBullet();
    static void playEffect(const std::string& file);
    static void post(const char* name);

    bool canShoot = false;
    int weaponNo = 0;
    float recoil = 0;
    int bulletNum = 0;
    int stockAfterShot = -1;
};
