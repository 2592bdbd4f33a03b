// The picture groups of the game, one function per atlas or file family.
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <vector>

namespace assetgen {

// Shared palette of the art style: bold near-black outlines, flat fills.
namespace ink {
inline const Color outline = hex(0x15110f);
inline const Color blood = hex(0x9c0d0d);
inline const Color bloodDark = hex(0x560606);
inline const Color flash = hex(0xfff3a0);
inline const Color flashHot = hex(0xffa21f);
inline const Color uiDark = hex(0x1d2024);
inline const Color uiMid = hex(0x3a3f45);
inline const Color uiRed = hex(0xa3161a);
inline const Color uiRedLight = hex(0xe2452b);
inline const Color uiGreen = hex(0x7fbf3a);
inline const Color uiText = hex(0xf4efe4);
inline const Color gold = hex(0xf2c230);
}  // namespace ink

std::vector<Frame> npcFrames();         // "NPC": enemies, deaths, room enemies, hostage, bomb
std::vector<Frame> gameMenuFrames();    // "GameMenu": battle HUD and pause menu
std::vector<Frame> weaponFrames();      // "Weapon": held guns and shop pictures
std::vector<Frame> helicopterFrames();  // "helicopter": helicopter and armoured vehicle
std::vector<Frame> frontEndFrames();    // "coordinates1": opening, lobby and result buttons
std::vector<Frame> shopFrames();        // "coordinates2": shop tabs, rows and buttons

// Full-screen and overlay pictures loaded as image files.
void writeScreenImages(const std::filesystem::path& dir, Manifest& manifest);

// "GameBk%d.png" and "Cover%d.png" for every level, plus the lobby cells built
// from them ("TableCell1" holds levels 1..10, "TableCell2" levels 11..20).
// Throws when a slot or door of the level tables has no believable place.
void writeLevelImages(const std::filesystem::path& dir, Manifest& manifest, Atlas& cells1, Atlas& cells2);
// Writes every level picture with its slots, covers and doors marked, for checking by eye.
void writeLevelDebugImages(const std::filesystem::path& dir);

// A button plate with an outlined caption, the look every menu button shares.
Image buttonImage(int width, int height, const std::string& text, Color top, Color bottom, double textSize);

}  // namespace assetgen
