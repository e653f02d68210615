/*
 * Compares the tones parseMusic returns, and the settings it leaves behind, with values worked out
 * by hand. The helpers build expected tones in the normal articulation and compare lists within
 * small tolerances. Table rows each start from fresh settings, so they are independent of one
 * another. The tune and persistence tests instead pass one settings object through successive
 * calls, and there the order of the calls matters.
 */
#include "console/parse/music_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zonedial {
namespace {

using platform::Tone;

void expectTones(const std::vector<Tone>& got, const std::vector<Tone>& want) {
  // A size mismatch returns from this helper before the loop can index past the end of got; the
  // calling test itself goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Frequencies get a wider tolerance than durations because many expected values are written to
    // two decimals, such as 261.63.
    EXPECT_NEAR(got[i].frequencyHz, want[i].frequencyHz, 0.01) << "tone " << i;
    EXPECT_NEAR(got[i].soundSeconds, want[i].soundSeconds, 1e-9) << "tone " << i;
    EXPECT_NEAR(got[i].quietSeconds, want[i].quietSeconds, 1e-9) << "tone " << i;
  }
}

// Splits a length as the normal articulation does: 0.5 s becomes 0.4375 s of sound and 0.0625 s of
// quiet.
Tone note(double hz, double seconds) {
  return {hz, seconds * 7 / 8, seconds / 8};
}
// A silence is not split by articulation: its whole length stands in soundSeconds, at frequency 0.
Tone rest(double seconds) {
  return {0, seconds, 0};
}

TEST(MusicTextTest, TheProgramsTune) {
  MusicSettings settings;
  // At T180 a whole note lasts 240 / 180 = 4/3 s, so P2 and L2 give 2/3 s, and P8 and L8 give 1/6
  // s.
  const MusicParse first = parseMusic("mb T180 o2 P2 P8 L8 GGG L2 E-", settings);
  // Sets neither tempo nor octave, so its expected tones hold only if T180 and O2 survive from the
  // first call. P24 is 4/3 / 24 = 1/18 s.
  const MusicParse second = parseMusic("mb P24 P8 L8 FFF L2 D", settings);
  ASSERT_TRUE(first.valid);
  ASSERT_TRUE(second.valid);
  EXPECT_TRUE(settings.background);
  const double g = 392.00, eFlat = 311.13, f = 349.23, d = 293.66;
  expectTones(first.tones, {rest(2.0 / 3), rest(1.0 / 6), note(g, 1.0 / 6), note(g, 1.0 / 6),
                            note(g, 1.0 / 6), note(eFlat, 2.0 / 3)});
  expectTones(second.tones, {rest(1.0 / 18), rest(1.0 / 6), note(f, 1.0 / 6), note(f, 1.0 / 6),
                             note(f, 1.0 / 6), note(d, 2.0 / 3)});
  double total = 0;
  for (const auto* part : {&first, &second}) {
    for (const Tone& t : part->tones) total += t.soundSeconds + t.quietSeconds;
  }
  // The first part lasts 2/3 + 1/6 + 3/6 + 2/3 = 2 s, the second 1/18 + 1/6 + 3/6 + 2/3 = 25/18 s.
  EXPECT_NEAR(total, 2 + 25.0 / 18, 1e-9);
}

TEST(MusicTextTest, Commands) {
  // Each from the initial settings: T120 (a whole note 2 s), O4, L4, normal.
  const double a4 = 1760, quarter = 0.5;
  // The exponents in the rows are semitones from that 440 Hz A. An accidental may leave its
  // octave: "o0 c-" is -2 * 12 - 1 - 9 = -34 and "o6 b+" is 4 * 12 + 12 - 9 = 51. For N the number
  // counts from 1, so n34 is 33 = 2 * 12 + 9, the A of octave 2.
  const struct {
    const char* text;
    std::vector<Tone> tones;
  } cases[] = {
      {"a", {note(a4, quarter)}},
      {" A ", {note(a4, quarter)}},
      {"o2 a", {note(440, quarter)}},
      {"o2 c", {note(261.63, quarter)}},
      {"o2 c# c+ d- b-",
       {note(277.18, quarter), note(277.18, quarter), note(277.18, quarter),
        note(466.16, quarter)}},
      {"o0 c- o6 b+",
       {note(440 * std::pow(2.0, -34.0 / 12), quarter),
        note(440 * std::pow(2.0, 51.0 / 12), quarter)}},
      {"o2 a8 a1 a.", {note(440, 0.25), note(440, 2), note(440, 0.75)}},
      {"o2 a4..", {note(440, 0.5 * 1.5 * 1.5)}},
      {"t60 o2 a", {note(440, 1)}},
      {"o2 l16 a", {note(440, 0.125)}},
      {"o2 > a < < a", {note(880, quarter), note(220, quarter)}},
      {"o6 > a", {note(440 * 16, quarter)}},
      {"o0 < a", {note(440.0 / 4, quarter)}},
      {"n34 n0 n1",
       {note(440, quarter), rest(quarter), note(440 * std::pow(2.0, -33.0 / 12), quarter)}},
      {"p4 p8.", {rest(0.5), rest(0.375)}},
      {"ml o2 a ms a mn a", {{440, 0.5, 0}, {440, 0.375, 0.125}, note(440, 0.5)}},
      {"T120;O2;A", {note(440, quarter)}},
  };
  for (const auto& c : cases) {
    MusicSettings settings;
    const MusicParse parse = parseMusic(c.text, settings);
    EXPECT_TRUE(parse.valid) << c.text;
    // Names the row's text in failures reported from inside expectTones, which does not know it.
    SCOPED_TRACE(c.text);
    expectTones(parse.tones, c.tones);
  }
}

TEST(MusicTextTest, RefusedCommandsKeepWhatCameBefore) {
  const struct {
    const char* text;
    // Tones finished before the refusal. "a65" leaves none because the length is checked before
    // the tone is added, while "a=" leaves one: the A is complete and "=" fails as the next
    // command.
    std::size_t tonesBefore;
  } cases[] = {
      {"a x", 1},
      {"t31", 0},
      {"t256", 0},
      {"o7", 0},
      {"l0", 0},
      {"l65", 0},
      {"p", 0},
      {"p0", 0},
      {"n85", 0},
      {"mq", 0},
      {"m", 0},
      {"a65", 0},
      {"a t", 1},
      {"h", 0},
      {"o", 0},
      {"a=", 1},
      {"t99999999999999", 0},
  };
  for (const auto& c : cases) {
    MusicSettings settings;
    const MusicParse parse = parseMusic(c.text, settings);
    EXPECT_FALSE(parse.valid) << c.text;
    EXPECT_EQ(parse.tones.size(), c.tonesBefore) << c.text;
  }
}

TEST(MusicTextTest, SettingsPersistBetweenCalls) {
  MusicSettings settings;
  ASSERT_TRUE(parseMusic("t240 o1 l8 ms mb", settings).valid);
  EXPECT_EQ(settings.tempo, 240);
  EXPECT_EQ(settings.octave, 1);
  EXPECT_EQ(settings.length, 8);
  EXPECT_EQ(settings.articulation, MusicSettings::Articulation::staccato);
  EXPECT_TRUE(settings.background);
  ASSERT_TRUE(parseMusic("mf", settings).valid);
  EXPECT_FALSE(settings.background);
  // Needs every earlier setting but the mode: T240 makes a whole note 1 s, L8 makes 0.125 s, O1
  // puts A at 220 Hz and staccato sounds 3/4 of the length.
  const MusicParse parse = parseMusic("a", settings);
  expectTones(parse.tones, {{220, 0.125 * 3 / 4, 0.125 / 4}});
}

}  // namespace
}  // namespace zonedial
