#include "catalogue.h"

#include "effects.h"
#include "music.h"

#include <array>

namespace soundgen {

namespace {

// Weapons and blasts sit just under full scale; interface and background
// sounds lower, and the music well under the effects so shots cut through.
constexpr double kLoud = 0.8;
constexpr double kMedium = 0.65;
constexpr double kSoft = 0.5;
constexpr double kMusic = 0.4;

constexpr auto kCatalogue = std::to_array<SoundRecipe>({
    {"bkMusic.mp3", battleTheme, kMusic, SoundKind::MusicLoop},
    {"bkMusic2.mp3", pursuitTheme, kMusic, SoundKind::MusicLoop},
    {"AWP1.mp3", [](Rng& rng) { return sniperShot(1, rng); }, kLoud, SoundKind::Effect},
    {"AWP2.mp3", [](Rng& rng) { return sniperShot(2, rng); }, kLoud, SoundKind::Effect},
    {"AWP3.mp3", [](Rng& rng) { return sniperShot(3, rng); }, kLoud, SoundKind::Effect},
    {"MachineGun12.mp3", [](Rng& rng) { return machineGunBurst(1, rng); }, kLoud, SoundKind::Effect},
    {"MachineGun22.mp3", [](Rng& rng) { return machineGunBurst(2, rng); }, kLoud, SoundKind::Effect},
    {"MachineGun32.mp3", [](Rng& rng) { return machineGunBurst(3, rng); }, kLoud, SoundKind::Effect},
    {"Pistol1.mp3", [](Rng& rng) { return pistolShot(1, rng); }, kLoud, SoundKind::Effect},
    {"Pistol2.mp3", [](Rng& rng) { return pistolShot(2, rng); }, kLoud, SoundKind::Effect},
    {"Pistol3.mp3", [](Rng& rng) { return pistolShot(3, rng); }, kLoud, SoundKind::Effect},
    {"Muffler.mp3", silencedShot, kMedium, SoundKind::Effect},
    {"throw_gernade.mp3", grenadeThrow, kMedium, SoundKind::Effect},
    {"Grenade.mp3", grenadeExplosion, kLoud, SoundKind::Effect},
    {"Dry Fire.mp3", dryFire, kSoft, SoundKind::Effect},
    {"LoadBullet.mp3", magazineLoad, kMedium, SoundKind::Effect},
    {"SwitchWeapon1.mp3", weaponSwitch, kMedium, SoundKind::Effect},
    {"hide.mp3", takeCover, kMedium, SoundKind::Effect},
    {"enemy_fire.mp3", enemyShot, kMedium, SoundKind::Effect},
    {"player_injured.mp3", playerHurt, 0.75, SoundKind::Effect},
    {"player_killed.mp3", playerDeath, kLoud, SoundKind::Effect},
    {"enemy_cleared.mp3", enemiesCleared, 0.75, SoundKind::Effect},
    {"helicopter.mp3", helicopterPass, 0.75, SoundKind::Effect},
    {"Helicopter_fire.mp3", helicopterGun, kLoud, SoundKind::Effect},
    {"vehicle.mp3", armouredCar, 0.5, SoundKind::Effect},
    {"armored_car_fire.mp3", armouredCarGun, kLoud, SoundKind::Effect},
    {"game_over.mp3", levelLost, 0.75, SoundKind::Effect},
    {"level_up.mp3", levelWon, 0.75, SoundKind::Effect},
    {"clockTick.mp3", bombTicking, kSoft, SoundKind::Effect},
    {"time_boom.mp3", bombExplosion, kLoud, SoundKind::Effect},
    {"type_writer.mp3", typewriter, kSoft, SoundKind::Effect},
    {"selected.mp3", menuSelect, kSoft, SoundKind::Effect},
    {"selectWeapon.mp3", weaponSelect, kMedium, SoundKind::Effect},
});

}  // namespace

std::span<const SoundRecipe> soundCatalogue() { return kCatalogue; }

}  // namespace soundgen
