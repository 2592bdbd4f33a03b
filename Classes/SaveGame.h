#pragma once
// Validated reads of the save database. A save is outside input: players edit,
// truncate and break "User.db". Read these cells through SaveGame rather than
// raw DBHandler::getInt, so that every value comes back inside the range the
// game's tables and labels can take:
//
//   gameInfo level        highestLevel()   1..21; 0 only when there is no gameInfo row
//   gameInfo currentLevel currentLevel()   1..20; 1 for anything else (missing included)
//   gameInfo money        money()          0..kMaxMoney (negative reads 0, huge reads kMaxMoney)
//   gameInfo awpNo,       chosenGun(kind)  a gun 1..9 of that kind, else 0 (none chosen)
//     machineGunNo, pistolNo
//   weaponInfo bulletNum  stock(w)         0..kMaxStock; 0 for w outside 1..11
//   weaponInfo hasBuy     hasBought(w)     any non-zero value is owned; false for w outside 1..11
//
// A weaponInfo row counts only when it sits at its place (row w - 1 holds
// weapon number w); the launch puts the rows back in place when they are not.
// Money and stock are changed through the functions below; other writes stay
// plain DBHandler::execute statements. Caps leave room for awards and
// purchases to be added without overflowing an int.
class SaveGame {
public:
    static constexpr int kMaxMoney = 999'999'999;
    static constexpr int kMaxStock = 999'999'999;

    static int highestLevel();
    static int currentLevel();
    static int money();
    // kind: kSniperRifleKind (1, awpNo), kMachineGunKind (2, machineGunNo),
    // kPistolKind (0, pistolNo); the shop's tab t is kind t % 3.
    static int chosenGun(int kind);
    static int stock(int weaponNo);
    static bool hasBought(int weaponNo);

    // Changes made from the saved value, read and written in one transaction
    // that holds the write lock from the read on: a second game on the same
    // save cannot write between them, so neither game's change is written
    // over. The result stays inside the bounds the reads use.
    //   addMoney    money + amount (amount may be negative); the new money
    //   spendMoney  money - price when there is that much; false otherwise
    //   addStock    stock + amount of weapon w; the new stock (0 for w outside 1..11)
    //               `statement`, when given, writes it: a printf-style text whose
    //               only conversion is the one %d of the stock (the grenades' own)
    static int addMoney(int amount);
    static bool spendMoney(int price);
    static int addStock(int weaponNo, int amount, const char* statement = nullptr);

    // For the launch: whether the tables hold any row at all, whether the 11
    // weapon rows are in place, and putting them in place, keeping the values
    // of every weapon that has a row and seeding the others. The repair is
    // one transaction: it happens whole or not at all.
    static bool hasGameInfo();
    static bool hasWeaponRows();
    static bool weaponRowsInOrder();
    static bool repairWeaponRows();
};
