#pragma once

// The game's sound effects. Lengths follow how the game uses each sound:
// repeated clips match the interval they are replayed at, and one-shot
// sounds that accompany an animation last as long as it does.

#include "Dsp.h"

namespace soundgen {

Samples sniperShot(int model, Rng& rng);
Samples machineGunBurst(int model, Rng& rng);
Samples pistolShot(int model, Rng& rng);
Samples silencedShot(Rng& rng);
Samples grenadeThrow(Rng& rng);
Samples grenadeExplosion(Rng& rng);
Samples dryFire(Rng& rng);
Samples magazineLoad(Rng& rng);
Samples weaponSwitch(Rng& rng);
Samples takeCover(Rng& rng);
Samples enemyShot(Rng& rng);
Samples playerHurt(Rng& rng);
Samples playerDeath(Rng& rng);
Samples enemiesCleared(Rng& rng);
Samples helicopterPass(Rng& rng);
Samples helicopterGun(Rng& rng);
Samples armouredCar(Rng& rng);
Samples armouredCarGun(Rng& rng);
Samples levelLost(Rng& rng);
Samples levelWon(Rng& rng);
Samples bombTicking(Rng& rng);
Samples bombExplosion(Rng& rng);
Samples banditNoticed(Rng& rng);
Samples typewriter(Rng& rng);
Samples menuSelect(Rng& rng);
Samples weaponSelect(Rng& rng);

}  // namespace soundgen
