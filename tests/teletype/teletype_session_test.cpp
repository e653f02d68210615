// Whole sessions of the teletype interface, through a pipe and through a
// pseudo-terminal in cooked mode, compared line for line with the expected
// transcript; and the same transcript read by a speech synthesiser.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e_options/headless_run.h"
#include "tests/teletype/pty_session.h"

namespace zonedial::e2e {
namespace {

// One line typed, and the text that must be on the terminal before it is.
struct Step {
  std::string_view after;
  std::string_view typed;
};

constexpr std::string_view kPrefixPrompt = "menu)\n\n? ";
constexpr std::string_view kChoice = "choice: ";
constexpr std::string_view kMenu = "want to do? ";
constexpr std::string_view kPressEnter = "(press Enter)";

// Start-up, a local and a not-local prefix, both complaints, the options
// menu with a refused answer, help, the notepad writing and reading a
// message, the missing-file apology with the file written in the second
// notepad, and an empty file name, which ends in the error report.
const std::vector<Step>& wholeSession() {
  static const std::vector<Step> steps = {
      {kPrefixPrompt, "241"},
      {kPrefixPrompt, "714"},
      {kPrefixPrompt, "12a"},
      {"Redo from start\n? ", "55"},
      {kPrefixPrompt, "99"},
      {kMenu, "x"},
      {kMenu, "H"},
      {kPressEnter, ""},
      {kPressEnter, ""},
      {kMenu, "N"},
      {kChoice, "1"},
      {"maximum): ", "MSG"},
      {"> ", "hello, world"},
      {"> ", "END"},
      {kChoice, "2"},
      {"a list: ", "MSG"},
      {"continue...", ""},
      {kChoice, "2"},
      {"a list: ", "NOPE"},
      {"continue...", ""},
      {kChoice, "1"},
      {"maximum): ", "NOPE"},
      {"> ", "now it exists"},
      {"> ", "END"},
      {kChoice, "4"},
      {"continue...", ""},
      {kChoice, "1"},
      {"maximum): ", ""},
  };
  return steps;
}

std::string typedAll(const std::vector<Step>& steps) {
  std::string keys;
  for (const Step& step : steps) keys += std::string(step.typed) + "\n";
  return keys;
}

std::string golden(const std::string& name) {
  std::ifstream in(std::string(ZONEDIAL_SOURCE_DIR) + "/tests/teletype/golden/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bytes of the code points a reader would name as symbols: block
// elements and shades (U+2580-U+259F) and braille patterns (U+2800-U+28FF).
bool holdsSymbols(std::string_view utf8) {
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    if (b0 == 0xE2 && (b1 == 0x96 || (b1 >= 0xA0 && b1 <= 0xA3))) return true;
  }
  return false;
}

RunOptions teletype() {
  RunOptions options;
  options.environment = {{"ZONEDIAL_INTERFACE", "teletype"}, {"ZONEDIAL_COUNT_US", "0"}};
  return options;
}

std::map<std::string, std::string> ptyEnvironment(const WorkDir& dir,
                                                  const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> environment = {
      {"PATH", "/usr/bin:/bin"}, {"HOME", dir.path().string()}, {"LANG", "C.UTF-8"},
      {"COMSPEC", "/bin/sh"},    {"ZONEDIAL_AUDIO", "off"},     {"ZONEDIAL_COUNT_US", "0"},
      {"TERM", "dumb"}};
  for (const auto& [name, value] : extra) environment[name] = value;
  return environment;
}

// Types each step's line once its text is on the terminal.
void play(PtySession& session, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    ASSERT_TRUE(session.waitFor(step.after))
        << "never saw '" << step.after << "' before '" << step.typed << "':\n"
        << session.shown();
    session.type(std::string(step.typed) + "\n");
  }
}

TEST(TeletypeSession, ThroughAPipeAsExpected) {
  WorkDir dir;
  dir.writeSettings("C");
  const RunResult run = runBuiltProgram(dir, typedAll(wholeSession()), teletype());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;  // the error report
  EXPECT_TRUE(run.snapshots.empty());
  EXPECT_EQ(run.trailing, golden("whole_session.txt"));
  EXPECT_EQ(run.trailing.find('\x1B'), std::string::npos);
  EXPECT_FALSE(holdsSymbols(run.trailing));
  EXPECT_EQ(run.standardError,
            "Bad file name or number in line 1468 of module ZDIAL20  at address 1F34:2824\n");
  EXPECT_EQ(dir.read("MSG"), "\"hello, world\"\r\n");
  EXPECT_EQ(dir.read("NOPE"), "\"now it exists\"\r\n");
}

TEST(TeletypeSession, OnATerminalInCookedModeAsExpected) {
  WorkDir dir;
  dir.writeSettings("C");
  PtySession session(builtProgram(), {"--interface", "teletype"}, dir.path(),
                     ptyEnvironment(dir, {}));
  play(session, wholeSession());
  // On a terminal the error report waits for a key before the program ends.
  ASSERT_TRUE(session.waitFor("Hit any key to return to system\n(press Enter)")) << session.shown();
  session.type("\n");
  EXPECT_EQ(session.finish(), 1);
  // The report's step number counts the polls of the waits for a key, which
  // on a terminal depend on how fast the keys come: it is left out here.
  const std::string expected = golden("whole_session.txt");
  const std::string report = "Bad file name or number in line ";
  const std::string shown = session.shown();
  const auto cut = expected.rfind(report);
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(shown.substr(0, cut + report.size()), expected.substr(0, cut + report.size()));
  // After the report: the wait for a key, and not the report's copy for
  // standard error, which would say it twice on the same terminal.
  const std::regex tail(
      "\\d+ of module ZDIAL20  at address 1F34:[0-9A-F]{4}\n\n"
      "Hit any key to return to system\n\\(press Enter\\)\n");
  EXPECT_TRUE(std::regex_match(shown.substr(cut + report.size()), tail))
      << shown.substr(cut + report.size());
  EXPECT_EQ(session.output().find('\x1B'), std::string::npos);
}

TEST(TeletypeSession, ChosenByItselfOnADumbTerminal) {
  // TERM dumb, empty or unset, and no interface asked for.
  const std::vector<std::map<std::string, std::string>> terms = {
      {{"TERM", "dumb"}}, {{"TERM", ""}}, {{"TERM", "(unset)"}}};
  for (const auto& term : terms) {
    WorkDir dir;
    dir.writeSettings("C");
    auto environment = ptyEnvironment(dir, term);
    if (environment["TERM"] == "(unset)") environment.erase("TERM");
    PtySession session(builtProgram(), {}, dir.path(), environment);
    ASSERT_TRUE(session.waitFor("ZONEDIAL 2.0 title: ZONE DIAL in large letters"))
        << term.begin()->second << ":\n"
        << session.shown();
    ASSERT_TRUE(session.waitFor(kPrefixPrompt)) << session.shown();
    session.type("0\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_EQ(session.output().find('\x1B'), std::string::npos) << term.begin()->second;
  }
}

// A TERM the terminal database does not know: the lines, with a note, as
// editors fall back to a plain terminal; the terminal interface asked for
// by name cannot run. Either way nothing is sent to the terminal to ask it.
TEST(TeletypeSession, ChosenWithANoteWhenTermIsUnknown) {
  const std::string note = "zonedial: TERM=garbage is not a terminal description here; ";
  WorkDir dir;
  dir.writeSettings("C");
  PtySession session(builtProgram(), {}, dir.path(), ptyEnvironment(dir, {{"TERM", "garbage"}}));
  ASSERT_TRUE(session.waitFor(note + "using the teletype interface\n")) << session.shown();
  ASSERT_TRUE(session.waitFor("ZONEDIAL 2.0 title: ZONE DIAL in large letters")) << session.shown();
  ASSERT_TRUE(session.waitFor(kPrefixPrompt)) << session.shown();
  session.type("0\n");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_EQ(session.output().find('\x1B'), std::string::npos);

  for (const auto& [args, environment] :
       std::vector<std::pair<std::vector<std::string>, std::map<std::string, std::string>>>{
           {{"--interface", "terminal"}, {{"TERM", "garbage"}}},
           {{}, {{"TERM", "garbage"}, {"ZONEDIAL_INTERFACE", "terminal"}}}}) {
    PtySession asked(builtProgram(), args, dir.path(), ptyEnvironment(dir, environment));
    EXPECT_EQ(asked.finish(), 70);
    EXPECT_EQ(asked.shown(), note + "the terminal interface cannot be used\n");
  }
}

TEST(TeletypeSession, CtrlCIsCtrlBreak) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string_view after;  // what is on the terminal when the key is typed
    std::string_view key;
  };
  const std::vector<Case> cases = {
      {"Ctrl-C at the prefix prompt", {}, kPrefixPrompt, "\x03"},
      {"Ctrl-\\ at the prefix prompt", {}, kPrefixPrompt, "\x1C"},
      // A long pause: the credits' 1500 counts take 30 s.
      {"Ctrl-C during a pause", {{"ZONEDIAL_COUNT_US", "20000"}}, "TALMOREX\n", "\x03"},
      {"Ctrl-C at a wait for a key", {}, kPressEnter, "\x03"},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    dir.writeSettings("C");
    PtySession session(builtProgram(), {"--interface", "teletype"}, dir.path(),
                       ptyEnvironment(dir, c.environment));
    if (c.after == kPressEnter) {
      play(session, {{kPrefixPrompt, "99"}, {kMenu, "H"}});
    }
    ASSERT_TRUE(session.waitFor(c.after, 20000)) << c.name << ":\n" << session.shown();
    session.type(c.key);
    EXPECT_EQ(session.finish(), 0) << c.name;
    const std::string shown = session.shown();
    EXPECT_TRUE(shown.ends_with("\n*Break*\n")) << c.name << ":\n" << shown;
    EXPECT_EQ(shown.find("*Break*"), shown.rfind("*Break*")) << c.name << ": said twice";
  }
}

TEST(TeletypeSession, SignalsFromAnotherProgramEndWithTheirStatus) {
  // Sent by kill, the signals of Ctrl-C and Ctrl-\ are not keys.
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1}) {
    WorkDir dir;
    dir.writeSettings("C");
    PtySession session(builtProgram(), {"--interface", "teletype"}, dir.path(),
                       ptyEnvironment(dir, {}));
    ASSERT_TRUE(session.waitFor(kPrefixPrompt)) << session.shown();
    ::kill(session.pid(), signal);
    EXPECT_EQ(session.finish(), 128 + signal) << strsignal(signal);
    EXPECT_EQ(session.shown().find("*Break*"), std::string::npos) << strsignal(signal);
  }
}

TEST(TeletypeSession, EndOfInputEndsAsCtrlBreakDoes) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"at the prefix prompt", ""},
      {"in the middle of a line", "24"},
      {"at a wait for a key", "99\nH\n"},
      {"a Ctrl-C byte at a prompt", "\x03\n999\n"},
  };
  for (const auto& [name, keys] : cases) {
    WorkDir dir;
    dir.writeSettings("C");
    const RunResult run = runBuiltProgram(dir, keys, teletype());
    EXPECT_EQ(run.exitStatus, 0) << name;
    EXPECT_TRUE(run.trailing.ends_with("*Break*\n")) << name << ":\n" << run.trailing;
    EXPECT_EQ(run.standardError, "*Break*\n") << name;
  }
}

TEST(TeletypeSession, TheLineEditorsBeepIsOneBell) {
  WorkDir dir;
  dir.writeSettings("C");
  // 300 characters where the line editor holds 255: it beeps for each one
  // more, and the terminal hears one bell for the line.
  const RunResult run = runBuiltProgram(dir, std::string(300, '1') + "\n0\n", teletype());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(std::count(run.trailing.begin(), run.trailing.end(), '\a'), 1) << run.trailing;
  EXPECT_NE(run.trailing.find("Redo from start"), std::string::npos);
}

TEST(TeletypeSession, ReconfigureHandsTheLinesOnToSetupAndBack) {
  WorkDir dir;
  dir.writeSettings("C");
  // The lines after R answer the setup program, which starts zonedial again
  // on the same lines; the rest are that one's.
  const RunResult run = runBuiltProgram(dir, "99\nR\nE\nB\nY\n0\n", teletype());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(dir.read("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(dir.read("config.zd2"), "B\r\n");
  EXPECT_NE(run.trailing.find("Graphics title: ZONE DIAL in coloured letters"), std::string::npos)
      << run.trailing;
  EXPECT_TRUE(run.trailing.ends_with("? 0\n\n")) << run.trailing;
  EXPECT_EQ(run.trailing.find('\x1B'), std::string::npos);
}

TEST(TeletypeSession, TheTunePlaysAsItIsSaid) {
  WorkDir dir;
  dir.writeSettings("C");
  const auto wav = dir.path() / "tune.wav";
  PtySession session(builtProgram(), {"--interface", "teletype"}, dir.path(),
                     ptyEnvironment(dir, {{"ZONEDIAL_AUDIO_FILE", wav.string()}}));
  play(session, {{kPrefixPrompt, "241"}});
  ASSERT_TRUE(session.waitFor("241\n(a short tune plays)\n")) << session.shown();
  ASSERT_TRUE(session.waitFor(kPrefixPrompt)) << session.shown();
  // The tune lasts about 3.4 s; the program may end only once it is over.
  std::this_thread::sleep_for(std::chrono::milliseconds(3600));
  session.type("0\n");
  EXPECT_EQ(session.finish(), 0);
  // 16-bit samples after a 44-byte header: at least 3.3 s of them at any
  // rate of 22050 Hz or more.
  ASSERT_TRUE(std::filesystem::exists(wav));
  EXPECT_GT(std::filesystem::file_size(wav), 44 + 2 * 22050 * 33 / 10);
}

TEST(TeletypeSession, GraphicsScreensAreSaidInWords) {
  WorkDir dir;
  dir.writeSettings("E");
  const RunResult run = runBuiltProgram(dir, "241\n0\n", teletype());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.trailing, golden("graphics_session.txt"));
}

TEST(TeletypeSession, ShellRunsOnTheSameLines) {
  WorkDir dir;
  dir.writeSettings("C");
  // Through a pipe the interpreter is given the lines one at a time: those
  // after its "exit" stay for the program.
  const RunResult run = runBuiltProgram(dir, "99\nS\nyes\necho in the shell\nEXIT\nQ\n", teletype());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_NE(run.trailing.find("Type EXIT to return\necho in the shell\nin the shell\nexit\n\n"
                              "                                    Options\n"),
            std::string::npos)
      << run.trailing;
  EXPECT_TRUE(
      run.trailing.ends_with("Thank you for using ZONEDIAL 2.0; Greater Brisavale "
                             "Edition\n"))
      << run.trailing;
}

TEST(TeletypeSession, ShellOnTheTerminalKeepsCtrlCForItself) {
  WorkDir dir;
  dir.writeSettings("C");
  PtySession session(builtProgram(), {"--interface", "teletype"}, dir.path(),
                     ptyEnvironment(dir, {{"PS1", "shell> "}}));
  play(session, {{kPrefixPrompt, "99"}, {kMenu, "S"}, {"? ", "y"}});
  ASSERT_TRUE(session.waitFor("shell> ")) << session.shown();
  session.type("\x03");  // the interpreter's, not the program's
  ASSERT_TRUE(session.waitFor("shell> ")) << session.shown();
  session.type("echo in the shell\n");
  ASSERT_TRUE(session.waitFor("in the shell\nshell> ")) << session.shown();
  session.type("exit\n");
  ASSERT_TRUE(session.waitFor(kMenu)) << session.shown();
  session.type("Q\n");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_TRUE(session.shown().ends_with("Greater Brisavale Edition\n"));
}

// The synthesiser printing phonemes of `input` (shell words). It opens the
// sound server all the same: without a runtime directory the sound library
// would make one in /tmp and link it from ~/.config, so it gets one in `dir`.
std::string phonemesCommand(const WorkDir& dir, const std::string& input) {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR") != nullptr
                                  ? ""
                                  : "XDG_RUNTIME_DIR='" + dir.path().string() + "' ";
  return runtime + "espeak-ng -q -x " + input + " 2>&1";
}

// What a screen reader says: the synthesiser's phonemes for the whole
// session hold no "block" and no "braille", and it reads to the end.
TEST(TeletypeSession, ReadsThroughInASpeechSynthesiser) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "espeak-ng is not installed (scripts/install-deps installs it)";
  }
  WorkDir dir;
  dir.writeSettings("C");
  const RunResult run = runBuiltProgram(dir, typedAll(wholeSession()), teletype());
  dir.write("session.txt", run.trailing);
  const std::string command =
      phonemesCommand(dir, "-f '" + (dir.path() / "session.txt").string() + "'");
  FILE* speech = ::popen(command.c_str(), "r");
  ASSERT_NE(speech, nullptr);
  std::string phonemes;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, speech)) phonemes.append(buffer, n);
  EXPECT_EQ(::pclose(speech), 0);
  EXPECT_EQ(phonemes.find("bl'0k"), std::string::npos) << phonemes;   // "block"
  EXPECT_EQ(phonemes.find("br'eIl"), std::string::npos) << phonemes;  // "braille"
  // It reached the last words: "... at address ..." of the error report.
  EXPECT_NE(phonemes.find("a#dr'Es"), std::string::npos) << phonemes;
  EXPECT_NE(phonemes.find("l'oUk@L"), std::string::npos) << phonemes;  // "LOCAL", said
}

// The check above would pass on an empty transcript: the same reading of the
// terminal interface's graphics screen, drawn in braille, must name them.
TEST(TeletypeSession, SpeechCheckSeesBrailleWhereItIs) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) GTEST_SKIP();
  WorkDir dir;
  FILE* speech = ::popen(("echo 'a \xE2\xA3\xBF b' | " + phonemesCommand(dir, "")).c_str(), "r");
  ASSERT_NE(speech, nullptr);
  std::string phonemes;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, speech)) phonemes.append(buffer, n);
  ::pclose(speech);
  EXPECT_NE(phonemes.find("br'eIl"), std::string::npos) << phonemes;
}

}  // namespace
}  // namespace zonedial::e2e
