#pragma once
// Recipes of the sound effects. Each returns the dry sound at its natural level; the
// generator normalises loudness afterwards.

#include <cstdint>
#include <string>

#include "item_table.h"
#include "synth.h"

namespace snd {

Buffer buttonClick();
Buffer craftSuccess();
Buffer kitchenOpen();
Buffer backButton();

Buffer zombieGrowl(int variant);  // 1..3
Buffer zombieHit(int variant);    // 1..7
Buffer zombieDeath(int variant);  // 1..6

enum class Weapon { Sling, Blowgun, Bow, Crossbow, Air, Pistol, Shotgun, Smg, Rifle, Rail, Flame, Rocket, Melee };

// By the words of the weapon's name, else by its numbers (cooldown, damage, melee need).
Weapon weaponKind(const gen::Item& weapon);
const char* weaponKindName(Weapon w);
// `size` in [0, 1] grows with the weapon's damage: lower, heavier, longer tail.
Buffer weaponShot(Weapon kind, double size, uint64_t seed);

}  // namespace snd
