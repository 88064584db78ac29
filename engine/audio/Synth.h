// The game's own sounds, synthesised in code: no recorded assets.
//
// Every function is deterministic (fixed seeds, no platform randomness), so the
// same build always makes the same samples, and returns a clip at 44100 Hz.
// Clips are made once and then shared (later calls return the same clip).
// Loops are seamless: their last frame runs straight into their first.
// Main thread.
#pragma once

#include "engine/audio/AudioClip.h"

namespace sb::audio::synth {

inline constexpr int kRate = 44100;

// Background music: 8 bars at 120 beats per minute (16 s, stereo, a loop) of a
// gentle tune in C major over I-V-vi-IV: pad chords, a plucked bass, a mallet
// melody with a soft echo, an arpeggio in the second half and light drums.
AudioClip music();

// A short, bright button click (about 60 ms, mono).
AudioClip buttonClick();

// Engine loop (0.5 s, mono): a harmonic-rich 60 Hz firing note with a half-order
// rumble, heard as idle at pitch 1; the game raises the pitch with engine speed.
AudioClip engineLoop();

// A crash: a noise burst with a low thump, decaying; strength 0..1 (clamped) makes
// it longer, brighter and, near 1, metallic. variant (any integer) picks one of
// many takes, so several clips of one strength do not sound the same.
AudioClip impact(float strength, int variant);

// Tyre skid (1 s loop, mono): band-passed noise with a wavering squeal.
AudioClip skidLoop();

// Turbine whine (1 s loop, mono): a 1800 Hz whine with overtones, a slow vibrato
// and a little air noise; the game sets its pitch from the turbine speed.
AudioClip turbineLoop();

}  // namespace sb::audio::synth
