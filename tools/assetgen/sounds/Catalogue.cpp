#include "Catalogue.h"

#include "Effects.h"
#include "Music.h"

#include <array>

namespace soundgen {

namespace {

constexpr auto kCatalogue = std::to_array<SoundRecipe>({
    {"bkMusic.mp3", battleTheme, SoundKind::MusicLoop, Category::Music},
    {"bkMusic2.mp3", pursuitTheme, SoundKind::MusicLoop, Category::Music},
    {"AWP1.mp3", [](Rng& rng) { return sniperShot(1, rng); }, SoundKind::Effect, Category::Weapon},
    {"AWP2.mp3", [](Rng& rng) { return sniperShot(2, rng); }, SoundKind::Effect, Category::Weapon},
    {"AWP3.mp3", [](Rng& rng) { return sniperShot(3, rng); }, SoundKind::Effect, Category::Weapon},
    {"MachineGun12.mp3", [](Rng& rng) { return machineGunBurst(1, rng); }, SoundKind::Effect, Category::Weapon},
    {"MachineGun22.mp3", [](Rng& rng) { return machineGunBurst(2, rng); }, SoundKind::Effect, Category::Weapon},
    {"MachineGun32.mp3", [](Rng& rng) { return machineGunBurst(3, rng); }, SoundKind::Effect, Category::Weapon},
    {"Pistol1.mp3", [](Rng& rng) { return pistolShot(1, rng); }, SoundKind::Effect, Category::Weapon},
    {"Pistol2.mp3", [](Rng& rng) { return pistolShot(2, rng); }, SoundKind::Effect, Category::Weapon},
    {"Pistol3.mp3", [](Rng& rng) { return pistolShot(3, rng); }, SoundKind::Effect, Category::Weapon},
    {"Muffler.mp3", silencedShot, SoundKind::Effect, Category::Weapon},
    {"throw_gernade.mp3", grenadeThrow, SoundKind::Effect, Category::Cue},
    {"Grenade.mp3", grenadeExplosion, SoundKind::Effect, Category::Weapon, Urgency::Blast},
    {"Dry Fire.mp3", dryFire, SoundKind::Effect, Category::Cue},
    {"LoadBullet.mp3", magazineLoad, SoundKind::Effect, Category::Cue},
    {"SwitchWeapon1.mp3", weaponSwitch, SoundKind::Effect, Category::Cue},
    {"hide.mp3", takeCover, SoundKind::Effect, Category::Cue},
    {"enemy_fire.mp3", enemyShot, SoundKind::Effect, Category::Weapon},
    {"player_injured.mp3", playerHurt, SoundKind::Effect, Category::HitOrAlarm},
    {"player_killed.mp3", playerDeath, SoundKind::Effect, Category::HitOrAlarm},
    {"enemy_cleared.mp3", enemiesCleared, SoundKind::Effect, Category::Cue},
    {"helicopter.mp3", helicopterPass, SoundKind::Effect, Category::HitOrAlarm, Urgency::Warning},
    {"Helicopter_fire.mp3", helicopterGun, SoundKind::Effect, Category::Weapon},
    {"vehicle.mp3", armouredCar, SoundKind::Effect, Category::HitOrAlarm, Urgency::Warning},
    {"armored_car_fire.mp3", armouredCarGun, SoundKind::Effect, Category::Weapon},
    {"game_over.mp3", levelLost, SoundKind::Effect, Category::HitOrAlarm},
    {"level_up.mp3", levelWon, SoundKind::Effect, Category::HitOrAlarm},
    {"clockTick.mp3", bombTicking, SoundKind::Effect, Category::HitOrAlarm, Urgency::Warning},
    {"bandit_noticed.mp3", banditNoticed, SoundKind::Effect, Category::HitOrAlarm, Urgency::Warning},
    {"time_boom.mp3", bombExplosion, SoundKind::Effect, Category::Weapon, Urgency::Blast},
    {"type_writer.mp3", typewriter, SoundKind::Effect, Category::Cue},
    {"selected.mp3", menuSelect, SoundKind::Effect, Category::Cue},
    {"selectWeapon.mp3", weaponSelect, SoundKind::Effect, Category::Cue},
});

}  // namespace

std::span<const SoundRecipe> soundCatalogue() { return kCatalogue; }

}  // namespace soundgen
