#include "SaveGame.h"

#include <algorithm>
#include <vector>

#include "DBHandler.h"
#include "engine/Services.h"
#include "tables/LevelCount.h"
#include "tables/WeaponTables.h"

namespace {

constexpr int kGameInfoRow = 0;
constexpr int kIdColumn = 0;
constexpr int kLevelColumn = 1;
constexpr int kCurrentLevelColumn = 2;
constexpr int kMoneyColumn = 3;
constexpr int kWeaponNoColumn = 1;
constexpr int kHasBuyColumn = 2;
constexpr int kBulletNumColumn = 3;

int gameInfo(int column) { return DBHandler::sharedDBHandler()->getInt("gameInfo", kGameInfoRow, column); }

bool weaponRowInPlace(int weaponNo) {
    return DBHandler::sharedDBHandler()->getInt("weaponInfo", weaponNo - 1, kWeaponNoColumn) == weaponNo;
}

int cellOf(const std::vector<int>& row, int column) { return column < std::ssize(row) ? row[column] : 0; }

// One read of the row, as the stock is read on every bullet fired.
int weaponInfo(int weaponNo, int column) {
    if (!isWeaponNumber(weaponNo)) return 0;
    const std::vector<int> row = DBHandler::sharedDBHandler()->getRow("weaponInfo", weaponNo - 1);
    return cellOf(row, kWeaponNoColumn) == weaponNo ? cellOf(row, column) : 0;
}

// The first copy of each weapon's row survives; rows of unknown weapons go;
// missing weapons get their seed row. IDs then equal weapon numbers again.
constexpr const char* kRepairWeaponRows =
    "begin immediate;"
    "create temp table weaponInfoKept as select weaponNo, hasBuy, bulletNum from weaponInfo"
    " where ID in (select min(ID) from weaponInfo where weaponNo between 1 and 11 group by weaponNo);"
    "delete from weaponInfo;"
    "with recursive numbers(w) as (values(1) union all select w + 1 from numbers where w < 11)"
    " insert into weaponInfo (ID, weaponNo, hasBuy, bulletNum)"
    " select w, w, coalesce(k.hasBuy, w = 11), coalesce(k.bulletNum, 0)"
    " from numbers left join weaponInfoKept k on k.weaponNo = numbers.w order by w;"
    "drop table temp.weaponInfoKept;"
    "commit;";

}  // namespace

int SaveGame::highestLevel() {
    const std::vector<int> row = DBHandler::sharedDBHandler()->getRow("gameInfo", kGameInfoRow);
    if (cellOf(row, kIdColumn) == 0) return 0;  // no gameInfo row, as hasGameInfo() tells it
    return std::clamp(cellOf(row, kLevelColumn), 1, kLevelCount + 1);
}

int SaveGame::currentLevel() {
    const int level = gameInfo(kCurrentLevelColumn);
    return level >= 1 && level <= kLevelCount ? level : 1;
}

int SaveGame::money() { return std::clamp(gameInfo(kMoneyColumn), 0, kMaxMoney); }

int SaveGame::chosenGun(int kind) {
    int column = 0;
    switch (kind) {
        case kSniperRifleKind:
            column = 4;
            break;
        case kMachineGunKind:
            column = 5;
            break;
        case kPistolKind:
            column = 6;
            break;
        default:
            return 0;
    }
    const int weaponNo = gameInfo(column);
    return isGun(weaponNo) && weaponKind(weaponNo) == kind ? weaponNo : 0;
}

int SaveGame::stock(int weaponNo) { return std::clamp(weaponInfo(weaponNo, kBulletNumColumn), 0, kMaxStock); }

bool SaveGame::hasBought(int weaponNo) { return weaponInfo(weaponNo, kHasBuyColumn) != 0; }

namespace {

// Both bounds stay well inside an int, so the sum cannot overflow.
int boundedSum(int value, int amount, int max) {
    return static_cast<int>(std::clamp(static_cast<long long>(value) + amount, 0LL, static_cast<long long>(max)));
}

}  // namespace

int SaveGame::addMoney(int amount) {
    const DBHandler::Transaction change{DBHandler::Transaction::ReadsWhatItWrites{}};
    const int total = boundedSum(money(), amount, kMaxMoney);
    DBHandler::sharedDBHandler()->execute("update gameInfo set money=%d", total);
    return total;
}

bool SaveGame::spendMoney(int price) {
    const DBHandler::Transaction change{DBHandler::Transaction::ReadsWhatItWrites{}};
    const int had = money();
    if (price < 0 || had < price) return false;
    DBHandler::sharedDBHandler()->execute("update gameInfo set money=%d", had - price);
    return true;
}

int SaveGame::addStock(int weaponNo, int amount, const char* statement) {
    if (!isWeaponNumber(weaponNo)) return 0;
    const DBHandler::Transaction change{DBHandler::Transaction::ReadsWhatItWrites{}};
    const int total = boundedSum(stock(weaponNo), amount, kMaxStock);
    if (statement)
        DBHandler::sharedDBHandler()->execute(statement, total);
    else
        DBHandler::sharedDBHandler()->execute("update weaponInfo set bulletNum=%d where weaponNo=%d", total, weaponNo);
    return total;
}

// Every real row has a positive ID, so an ID of 0 means no row.
bool SaveGame::hasGameInfo() { return gameInfo(kIdColumn) != 0; }

bool SaveGame::hasWeaponRows() { return DBHandler::sharedDBHandler()->getInt("weaponInfo", 0, kIdColumn) != 0; }

// Exactly the 11 rows, weapon w at position w - 1.
bool SaveGame::weaponRowsInOrder() {
    for (int weaponNo = 1; weaponNo <= kWeaponCount; ++weaponNo)
        if (!weaponRowInPlace(weaponNo)) return false;
    return DBHandler::sharedDBHandler()->getInt("weaponInfo", kWeaponCount, kIdColumn) == 0;
}

bool SaveGame::repairWeaponRows() {
    DBHandler* db = DBHandler::sharedDBHandler();
    if (db->execute(kRepairWeaponRows) == SQLITE_OK) {
        engine::log("User.db: weapon rows put back in order");
        return true;
    }
    db->execute("rollback");
    engine::log("User.db: weapon rows are out of order and cannot be repaired");
    return false;
}
