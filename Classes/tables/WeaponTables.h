#pragma once
// The weapon catalogue.
//
// A weapon number 1..11 names one item and keys its `weaponInfo` row (row
// weapon number - 1): 1, 4, 7 sniper rifles; 2, 5, 8 machine guns; 3, 6, 9
// pistols; 10 the pistol silencer; 11 grenades. 0 in a chosen-gun column means
// none. The constant tables below are ordered by catalogue index instead,
// grouped by kind: 0..2 sniper rifles (variants 1..3), 3..5 machine guns,
// 6..8 pistols, 9 the silencer, 10 one grenade.

// ---- tables by catalogue index ----
inline constexpr int weaponPrice[11] = {5500, 6000, 7000, 2000, 2500, 3000, 1000, 1200, 1500, 800, 300};
inline constexpr int weaponStartBulletNum[9] = {120, 120, 120, 450, 450, 450, 1000, 1000, 1000};
inline constexpr int gunBulletPrice[9] = {140, 160, 180, 80, 100, 120, 20, 40, 60};
// The tenth entry belongs to no gun.
inline constexpr int maxBulletNum[10] = {120, 120, 120, 450, 450, 450, 1000, 1000, 1000, 10};
inline constexpr int weaponClipSize[9] = {30, 30, 30, 50, 50, 50, 12, 12, 12};
inline constexpr float weaponReloadTime[9] = {1.6f, 1.5f, 1.3f, 1.1f, 1.0f, 0.9f, 0.7f, 0.6f, 0.5f};

// Recoil at rest, then after the first, second and third bullet of a burst;
// from the fourth bullet on it is 0.
inline constexpr float machine_gun_recoil[4] = {5.0f, 10.0f, 15.0f, 30.0f};

// ---- weapon numbers ----
// The kind of a gun is its weapon number mod 3.
inline constexpr int kSniperRifleKind = 1;
inline constexpr int kMachineGunKind = 2;
inline constexpr int kPistolKind = 0;

inline constexpr int kSilencerNo = 10;
inline constexpr int kGrenadeNo = 11;
inline constexpr int kWeaponCount = 11;

inline constexpr bool isWeaponNumber(int w) { return w >= 1 && w <= kWeaponCount; }
inline constexpr bool isGun(int w) { return w >= 1 && w <= 9; }

// For a gun: 1 sniper rifle, 2 machine gun, 0 pistol. Code that picks a
// behaviour by weapon number tests w == kGrenadeNo before this.
inline constexpr int weaponKind(int w) { return w % 3; }

// 1..3 within the gun's kind.
inline constexpr int weaponVariant(int w) { return (w - 1) / 3 + 1; }

// Catalogue index 0..10 of weapon number 1..11; -1 for anything else.
inline constexpr int catalogueIndex(int w) {
    if (w == kSilencerNo) return 9;
    if (w == kGrenadeNo) return 10;
    if (!isGun(w)) return -1;
    switch (weaponKind(w)) {
        case kSniperRifleKind:
            return w / 3;
        case kMachineGunKind:
            return w / 3 + 3;
        default:
            return w / 3 + 5;
    }
}

// The shop's tabs: 1 sniper rifles, 2 machine guns, 3 pistols (rows 0..2),
// 4 the silencer (row 0) and grenades (row 1).
inline constexpr int catalogueIndexOfShopRow(int tab, int row) { return (tab - 1) * 3 + row; }
inline constexpr int weaponNumberOfShopRow(int tab, int row) { return tab == 4 ? kSilencerNo + row : row * 3 + tab; }
// The gun kind a shop tab 1..3 lists (its chosen gun is `gameInfo` column tab + 3).
inline constexpr int weaponKindOfShopTab(int tab) { return tab % 3; }
