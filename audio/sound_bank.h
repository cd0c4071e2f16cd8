#pragma once
// The game's sounds made in code: the interface sounds, the two speed loops and every effect
// (the music is rendered apart, through the SoundFont). Several clips where a sound is drawn at
// random, so repeats vary. Made once a process, and only when they are to be heard.
#include <array>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace skyswing {

struct SoundBank {
    // Big button, small button, toggle, shop purchase, shop refusal, countdown.
    std::array<platform::ClipRef, 6> ui;
    platform::ClipRef wind;  // the low-speed loop
    platform::ClipRef rush;  // the high-speed loop

    std::vector<platform::ClipRef> flips;
    std::vector<platform::ClipRef> grapples;  // [0] the whip's crack, then the rope's zips
    std::vector<platform::ClipRef> deaths;    // [0] the street, [1] a wall
    std::vector<platform::ClipRef> steps;

    platform::ClipRef droneHum;  // 15 s, looped: a drone may start it up to 14.8 s in
    platform::ClipRef droneAlert;
    platform::ClipRef droneBeep;
    platform::ClipRef droneExplosion;
    std::vector<platform::ClipRef> droneDebris;

    platform::ClipRef coinPickup;
    platform::ClipRef coinBank;
    std::vector<platform::ClipRef> multiplier;  // reaching steps 1 to 5, then the combo
    platform::ClipRef glassSmash;
    std::vector<platform::ClipRef> glassShards;  // [0] is never drawn
    std::vector<platform::ClipRef> shop;         // an owned box chosen, a purchase, a refusal
};

// The bank; unheard (a headless run nobody listens to), every clip is a silent stand-in of the
// same name, made at no cost, in the same places.
const SoundBank& GameSounds(bool heard = true);

}  // namespace skyswing
