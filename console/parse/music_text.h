// The music-macro language turned into tones (pure). Settings persist from
// one call to the next, as the tune player keeps them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/tone_device.h"

namespace zonedial {

struct MusicSettings {
  enum class Articulation { normal, legato, staccato };  // 7/8, 1, 3/4 sounding
  int tempo = 120;   // quarter notes per minute, 32-255
  int octave = 4;    // 0-6; octave 2 holds middle C and A = 440 Hz
  int length = 4;    // default note length, 1-64
  Articulation articulation = Articulation::normal;
  bool background = false;  // "MB": playMusic returns at once
};

struct MusicParse {
  bool valid = true;  // false: a malformed or out-of-range command (Illegal function call)
  std::vector<platform::Tone> tones;
};

// Reads the whole text left to right; letters in either case, blanks ignored.
// On an invalid command, settings and tones up to it are kept and valid is false.
MusicParse parseMusic(std::string_view text, MusicSettings& settings);

// Frequency of a note: semitone 0 (C) to 11 (B) in an octave, A of octave 2 = 440 Hz.
double noteFrequency(int octave, int semitone);

}  // namespace zonedial
