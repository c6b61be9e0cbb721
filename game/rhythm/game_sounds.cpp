/*
 * Turns game events into short MIDI notes, each asked for by channel, instrument, key, loudness,
 * length and delay. Melodies are not timed here: a method queues its whole phrase at once and the
 * delays, in seconds from the call, spread the notes out.
 */
#include "game/rhythm/game_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace {

// Effects channels, so each sound keeps its own instrument (General MIDI program numbers).
enum GameSoundChannel {
    // Grab and Release share this channel.
    kGrabChannel = 0,
    kAreaChannel = 1,
    kPraiseChannel = 2,
    kBlameChannel = 3,
    kTapChannel = 4,
    kBoomChannel = 5,
    kVictoryChannel = 6,
    // General MIDI percussion channel, counting from 0: the key picks the drum, so the program
    // passed with it is 0.
    kDrumChannel = 9
};
// Program numbers count from 0, one below the numbers in printed General MIDI tables.
constexpr int kXylophone = 13, kGlockenspiel = 9, kTrumpet = 56, kTuba = 58, kMarimba = 12, kGunshot = 127,
              kBrassSection = 61;

void GameSoundNote(int channel, int program, int key, int velocity, double seconds, double delay = 0) {
    if (auto* audio = engine::AudioSystem::Active())
        audio->PlayEffectNote(channel, program, key, velocity, seconds, delay);
}

}  // namespace

void GameSounds::Grab() {
    GameSoundNote(kGrabChannel, kXylophone, 79, 120, 0.15);
}

void GameSounds::Release() {
    GameSoundNote(kGrabChannel, kXylophone, 72, 110, 0.2);
}

void GameSounds::TargetAreaGreen() {
    GameSoundNote(kAreaChannel, kGlockenspiel, 84, 100, 0.3);
    GameSoundNote(kAreaChannel, kGlockenspiel, 91, 100, 0.4, 0.08);
}

void GameSounds::Praise() {
    const int keys[] = {72, 76, 79, 84};
    // Notes start at 0, 0.1, 0.2 and 0.3 s; the last is held for 0.5 s.
    for (int i = 0; i < 4; ++i)
        GameSoundNote(kPraiseChannel, kTrumpet, keys[i], 110, i == 3 ? 0.5 : 0.12, 0.1 * i);
}

void GameSounds::Blame() {
    // Three falling semitones, each starting 0.03 s after the one before ends.
    GameSoundNote(kBlameChannel, kTuba, 43, 110, 0.3);
    GameSoundNote(kBlameChannel, kTuba, 42, 110, 0.3, 0.33);
    GameSoundNote(kBlameChannel, kTuba, 41, 110, 0.7, 0.66);
}

void GameSounds::FinaleTap(float barFraction) {
    // NaN passes through clamp unchanged and has no usable rounding, so a non-finite fraction
    // counts as an empty bar.
    const float f = std::isfinite(barFraction) ? std::clamp(barFraction, 0.f, 1.f) : 0.f;
    // Two octaves over the bar: 0 gives key 60, 0.5 gives 72 and 1 gives 84.
    GameSoundNote(kTapChannel, kMarimba, 60 + static_cast<int>(std::lround(f * 24.f)), 115, 0.15);
}

void GameSounds::Explosion() {
    GameSoundNote(kBoomChannel, kGunshot, 30, 127, 1.2);
    GameSoundNote(kDrumChannel, 0, 35, 127, 0.5);
    GameSoundNote(kDrumChannel, 0, 49, 127, 1.5);
    GameSoundNote(kDrumChannel, 0, 57, 120, 1.5, 0.05);
}

void GameSounds::Victory() {
    const int keys[] = {67, 72, 76, 79};
    // The fanfare waits for the explosion's crack, which the victory opens with, to fade.
    const double lead = 0.4;
    const double at[] = {0, 0.15, 0.3, 0.45};
    for (int i = 0; i < 4; ++i)
        GameSoundNote(kVictoryChannel, kBrassSection, keys[i], 115, i == 3 ? 1.2 : 0.14, lead + at[i]);
    // The cymbal lands with the last, long note, 0.85 s after the call.
    GameSoundNote(kDrumChannel, 0, 49, 110, 1.5, lead + 0.45);
}
