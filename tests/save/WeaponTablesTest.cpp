// The weapon catalogue: weapon numbers, kinds, catalogue indices, shop rows,
// save rows and the per-item tables, as one table.
#include <gtest/gtest.h>

#include <iterator>
#include <type_traits>

#include "tables/WeaponTables.h"

namespace {

// `is_same_v` on the bare names compares extent and constness, so adding an entry or dropping
// `const` stops the build. The sizes follow the catalogue index: prices cover all eleven items (0
// to 10), the gun tables cover indices 0 to 8, and `maxBulletNum` has a tenth entry for index 9.
static_assert(std::is_same_v<decltype(weaponPrice), const int[11]>);
static_assert(std::is_same_v<decltype(weaponStartBulletNum), const int[9]>);
static_assert(std::is_same_v<decltype(gunBulletPrice), const int[9]>);
static_assert(std::is_same_v<decltype(maxBulletNum), const int[10]>);
static_assert(std::is_same_v<decltype(weaponClipSize), const int[9]>);
static_assert(std::is_same_v<decltype(weaponReloadTime), const float[9]>);
static_assert(std::is_same_v<decltype(machine_gun_recoil), const float[4]>);

// The rows below fill this by position, so a field moved here must move in every row too.
struct Item {
    int weaponNo, kind, variant, index, tab, row, price, startStock, packPrice, maxStock, clip;
    float reload;
};

// Marks a column that does not apply to an item, and is also the value `catalogueIndex` must
// return for a number that is no weapon.
constexpr int kNone = -1;

TEST(WeaponTablesTest, EveryItemByWeaponNumber) {
    // Weapon numbers run across the kinds while indices run tab by tab, three rows to a tab: index
    // = (tab - 1) * 3 + row. Weapon 8 sits in tab 2, row 2, which gives 3 + 2 = 5.
    const Item items[] = {
        // w  kind var idx tab row price start pack  max  clip reload
        {1, 1, 1, 0, 1, 0, 5500, 120, 140, 120, 30, 1.6f},
        {2, 2, 1, 3, 2, 0, 2000, 450, 80, 450, 50, 1.1f},
        {3, 0, 1, 6, 3, 0, 1000, 1000, 20, 1000, 12, 0.7f},
        {4, 1, 2, 1, 1, 1, 6000, 120, 160, 120, 30, 1.5f},
        {5, 2, 2, 4, 2, 1, 2500, 450, 100, 450, 50, 1.0f},
        {6, 0, 2, 7, 3, 1, 1200, 1000, 40, 1000, 12, 0.6f},
        {7, 1, 3, 2, 1, 2, 7000, 120, 180, 120, 30, 1.3f},
        {8, 2, 3, 5, 2, 2, 3000, 450, 120, 450, 50, 0.9f},
        {9, 0, 3, 8, 3, 2, 1500, 1000, 60, 1000, 12, 0.5f},
        {10, kNone, kNone, 9, 4, 0, 800, kNone, kNone, 10, kNone, 0},
        {11, kNone, kNone, 10, 4, 1, 300, kNone, kNone, kNone, kNone, 0},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.weaponNo);
        EXPECT_TRUE(isWeaponNumber(it.weaponNo));
        EXPECT_EQ(isGun(it.weaponNo), it.kind != kNone);
        EXPECT_EQ(catalogueIndex(it.weaponNo), it.index);
        EXPECT_EQ(catalogueIndexOfShopRow(it.tab, it.row), it.index);
        EXPECT_EQ(weaponNumberOfShopRow(it.tab, it.row), it.weaponNo);
        EXPECT_EQ(weaponPrice[it.index], it.price);
        // Must come before the reads below: items 10 and 11 have indices 9 and 10, past the end of
        // the nine-entry gun tables.
        if (it.kind == kNone) continue;
        EXPECT_EQ(weaponKind(it.weaponNo), it.kind);
        EXPECT_EQ(weaponKindOfShopTab(it.tab), it.kind);
        EXPECT_EQ(weaponVariant(it.weaponNo), it.variant);
        EXPECT_EQ(weaponStartBulletNum[it.index], it.startStock);
        EXPECT_EQ(weaponStartBulletNum[it.index], maxBulletNum[it.index]);
        EXPECT_EQ(gunBulletPrice[it.index], it.packPrice);
        EXPECT_EQ(maxBulletNum[it.index], it.maxStock);
        EXPECT_EQ(weaponClipSize[it.index], it.clip);
        EXPECT_FLOAT_EQ(weaponReloadTime[it.index], it.reload);
    }
    // The loop skips item 10 before it reaches the stock tables, so its limit is checked here.
    EXPECT_EQ(maxBulletNum[9], 10);
    // 0 and 12 lie just outside the valid range of 1 to 11.
    for (const int notAWeapon : {0, 12, -1, -3}) {
        EXPECT_FALSE(isWeaponNumber(notAWeapon));
        EXPECT_FALSE(isGun(notAWeapon));
        EXPECT_EQ(catalogueIndex(notAWeapon), kNone);
    }
    const float recoil[] = {5.0f, 10.0f, 15.0f, 30.0f};
    for (std::size_t i = 0; i < std::size(recoil); ++i) EXPECT_FLOAT_EQ(machine_gun_recoil[i], recoil[i]);
}

}  // namespace
