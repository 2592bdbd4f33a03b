// How many levels the game has. Everything that counts levels takes the
// number from here: the lobby's list, the save's bounds, the runner's
// --level, the last level's result screen, the asset generator's pictures
// and the autopilot. Every per-level table in LevelTables.h holds one row
// per level, in level order.
#pragma once

inline constexpr int kLevelCount = 20;
