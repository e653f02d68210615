#include "console/parse/music_text.h"

#include <cmath>
#include <optional>

namespace zonedial {
namespace {

constexpr int kMaxOctave = 6;
constexpr int kMaxNote = 84;  // N 1-84: C of octave 0 to B of octave 6
// Each dot adds half again; more than a few only make lengths absurd.
constexpr int kMaxDots = 8;

// Semitones of the note letters A-G above C.
constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};

class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return i_ >= text_.size();
  }
  // The next character, upper case; 0 at the end.
  char peek() {
    skipBlanks();
    if (i_ >= text_.size()) return 0;
    const char c = text_[i_];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  char get() {
    const char c = peek();
    if (c != 0) ++i_;
    return c;
  }
  // A decimal number, if one follows; nullopt also for one too large to mean anything.
  std::optional<int> number() {
    if (peek() < '0' || peek() > '9') return std::nullopt;
    long value = 0;
    bool huge = false;
    while (peek() >= '0' && peek() <= '9') {
      value = value * 10 + (get() - '0');
      if (value > 100000) huge = true, value = 100000;
    }
    if (huge) return -1;
    return static_cast<int>(value);
  }
  // The dots after a length; nullopt for more than kMaxDots.
  std::optional<int> dots() {
    int count = 0;
    while (peek() == '.') get(), ++count;
    if (count > kMaxDots) return std::nullopt;
    return count;
  }

 private:
  void skipBlanks() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == ';')) ++i_;
  }
  std::string_view text_;
  std::size_t i_ = 0;
};

double wholeSeconds(const MusicSettings& s) {
  return 240.0 / s.tempo;
}

double noteSeconds(const MusicSettings& s, int length, int dots) {
  return wholeSeconds(s) / length * std::pow(1.5, dots);
}

platform::Tone note(const MusicSettings& s, double frequency, double seconds) {
  switch (s.articulation) {
    case MusicSettings::Articulation::legato:
      return {frequency, seconds, 0};
    case MusicSettings::Articulation::staccato:
      return {frequency, seconds * 3 / 4, seconds / 4};
    case MusicSettings::Articulation::normal:
      break;
  }
  return {frequency, seconds * 7 / 8, seconds / 8};
}

platform::Tone silence(double seconds) {
  return {0, seconds, 0};
}

bool inRange(std::optional<int> value, int low, int high) {
  return value && *value >= low && *value <= high;
}

// A setting's number, kept when it is within [low, high].
bool setNumber(MusicReader& in, int& setting, int low, int high) {
  const auto n = in.number();
  if (!inRange(n, low, high)) return false;
  setting = *n;
  return true;
}

// A-G, an accidental, an optional length and dots.
bool playNote(char letter, MusicReader& in, const MusicSettings& s,
              std::vector<platform::Tone>& tones) {
  int semitone = kSemitone[letter - 'A'];
  const char accidental = in.peek();
  if (accidental == '+' || accidental == '#') in.get(), ++semitone;
  if (accidental == '-') in.get(), --semitone;
  int length = s.length;
  if (const auto n = in.number()) {
    if (!inRange(n, 1, 64)) return false;
    length = *n;
  }
  const auto dots = in.dots();
  if (!dots) return false;
  tones.push_back(note(s, noteFrequency(s.octave, semitone), noteSeconds(s, length, *dots)));
  return true;
}

bool pause(MusicReader& in, const MusicSettings& s, std::vector<platform::Tone>& tones) {
  const auto n = in.number();
  const auto dots = n ? in.dots() : std::nullopt;
  if (!inRange(n, 1, 64) || !dots) return false;
  tones.push_back(silence(noteSeconds(s, *n, *dots)));
  return true;
}

// N n: note n of the whole range at the default length; N0 is a silence.
bool playNumberedNote(MusicReader& in, const MusicSettings& s, std::vector<platform::Tone>& tones) {
  const auto n = in.number();
  if (!inRange(n, 0, kMaxNote)) return false;
  const auto dots = in.dots();
  if (!dots) return false;
  const double seconds = noteSeconds(s, s.length, *dots);
  tones.push_back(*n == 0 ? silence(seconds)
                          : note(s, noteFrequency((*n - 1) / 12, (*n - 1) % 12), seconds));
  return true;
}

// M F/B (foreground, background) and M N/L/S (articulation).
bool setMode(MusicReader& in, MusicSettings& s) {
  using A = MusicSettings::Articulation;
  switch (in.get()) {
    case 'F':
      s.background = false;
      return true;
    case 'B':
      s.background = true;
      return true;
    case 'N':
      s.articulation = A::normal;
      return true;
    case 'L':
      s.articulation = A::legato;
      return true;
    case 'S':
      s.articulation = A::staccato;
      return true;
    default:
      return false;
  }
}

// One command; false for a malformed or out-of-range one.
bool command(MusicReader& in, MusicSettings& s, std::vector<platform::Tone>& tones) {
  const char c = in.get();
  if (c >= 'A' && c <= 'G') return playNote(c, in, s, tones);
  switch (c) {
    case 'T':
      return setNumber(in, s.tempo, 32, 255);
    case 'O':
      return setNumber(in, s.octave, 0, kMaxOctave);
    case 'L':
      return setNumber(in, s.length, 1, 64);
    case 'P':
      return pause(in, s, tones);
    case 'N':
      return playNumberedNote(in, s, tones);
    case '>':
      if (s.octave < kMaxOctave) ++s.octave;
      return true;
    case '<':
      if (s.octave > 0) --s.octave;
      return true;
    case 'M':
      return setMode(in, s);
    default:
      // "X" (a substring by reference) has no meaning here, like any other letter.
      return false;
  }
}

}  // namespace

double noteFrequency(int octave, int semitone) {
  const int fromA = (octave - 2) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA / 12.0);
}

MusicParse parseMusic(std::string_view text, MusicSettings& settings) {
  MusicParse parse;
  MusicReader in(text);
  while (!in.atEnd()) {
    if (!command(in, settings, parse.tones)) {
      parse.valid = false;
      break;
    }
  }
  return parse;
}

}  // namespace zonedial
