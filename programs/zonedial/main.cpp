// zonedial: the prefix checker. Enters its working directory, answers the
// one-shot options or chooses the front-end and runs the program on it, and
// ends the process the way the program ended: with its exit status, or by
// handing the process over to the setup program.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/one_shot.h"
#include "app/prompt_loop.h"
#include "console/console.h"
#include "frontends/terminal/terminal_report.h"
#include "launch/command_output.h"
#include "launch/frontend_options.h"
#include "launch/hand_over.h"
#include "launch/native_run.h"
#include "launch/session_options.h"
#include "launch/working_directory.h"
#include "platform/process/standard_descriptors.h"
#include "program/session_state.h"

namespace {

using zonedial::Interface;
using zonedial::ProgramEnd;

constexpr std::string_view kUsage =
    "Usage: zonedial [--interface terminal|window|teletype|headless]\n"
    "                [--directory DIR | --home-directory]\n"
    "  or:  zonedial --check PREFIX... [--home CODE] [--json]\n"
    "  or:  zonedial --list [--home CODE] [--json]\n"
    "Is a call to this dialing prefix local from your home area? Without --check\n"
    "or --list, asks on the screen of the interface; reads Graphics.zd2 and\n"
    "config.zd2 from the working directory (zonedial-setup writes them).\n"
    "An option's value may also follow '=' (--home=SA); '--' ends the options.\n"
    "\nOptions:\n";

constexpr std::string_view kDetails =
    "\n--home-directory works in $ZONEDIAL_HOME, else $XDG_DATA_HOME/zonedial, else\n"
    "~/.local/share/zonedial, made with the default settings when missing.\n"
    "\nHome areas (CODE, in capitals or small letters):\n";

constexpr std::string_view kWindowKeys =
    "\nIn the window:\n"
    "  Alt+Enter          full screen and back\n"
    "  Ctrl+Shift+C       copy the screen's text to the clipboard\n"
    "  Ctrl+Shift+V       paste one line as typed (also the middle mouse button)\n"
    "  F12                save the screen as zonedial-<date>-<time>.png here\n";

constexpr std::string_view kEnvironment =
    "\nEnvironment:\n"
    "  ZONEDIAL_INTERFACE       the interface when --interface is not given\n"
    "  ZONEDIAL_COUNT_US        microseconds of one pause count (default 1000)\n"
    "  ZONEDIAL_HOME            the directory of --home-directory\n"
    "  XDG_DATA_HOME            where --home-directory looks without ZONEDIAL_HOME\n"
    "  ZONEDIAL_PIXELS          a terminal's graphics: auto kitty sixel cells blocks\n"
    "  ZONEDIAL_AUDIO           off for no sound\n"
    "  ZONEDIAL_AUDIO_FILE      also record the sound to this WAV file\n"
    "  ZONEDIAL_SNAPSHOT_ATTRS  1 adds the colours to the headless snapshots\n"
    "  ZONEDIAL_SNAPSHOT_DIR    where the headless interface writes graphics as PNG\n"
    "  COMSPEC, SHELL           the command interpreter of the shell (else /bin/sh)\n"
    "  NO_COLOR                 a monochrome terminal screen\n"
    "  TERM                     the terminal type (dumb or unknown: the teletype)\n";

constexpr std::string_view kExitStatus =
    "\nExit status of --check and --list: 0 every prefix local, 1 some prefix not\n"
    "local or no prefix, 2 a usage error, a bad argument, no home area or output\n"
    "that cannot be written.\n"
    "Of a session: 0 an ordinary end (also *Break*), 1 after an error report or\n"
    "when help or version cannot be written, 2 a usage error or a refused\n"
    "variable, 70 the interface cannot start, 128+N ended by signal N, 255 the\n"
    "hand-over to zonedial-setup failed.\n";

// Each generated list follows the constant that ends in its heading: the options after kUsage, the
// home areas after kDetails.
std::string helpText() {
  return std::string(kUsage) + zonedial::optionHelp(zonedial::kZonedialOptions) +
         std::string(kDetails) + zonedial::homeAreaHelp() + std::string(kWindowKeys) +
         std::string(kEnvironment) + std::string(kExitStatus);
}

// Null for an unset variable. The pointer leads into the process environment, so a value needed
// after a setenv of the same name, such as those in runScreens, has to be copied first.
const char* environment(const char* name) {
  return std::getenv(name);
}

// The session refers to the console that runOnInterface hands to the callback, so it is created
// and destroyed inside it and must not outlive the call. Only the ProgramEnd comes out.
ProgramEnd runSession(Interface interface) {
  return zonedial::runOnInterface(
      interface, environment, zonedial::consoleSettings(environment, zonedial::selfExecutable()),
      [](zonedial::Console& console) {
        zonedial::SessionState session(console);
        zonedial::runPromptLoop(session);
      });
}

// Passes the path alone: the interface travels in ZONEDIAL_INTERFACE, which runScreens sets for
// the window and the teletype. A return from zonedial::handOver means the setup program did not
// start, and the process ends with 255.
[[noreturn]] void handOver(const std::string& path, const std::string& typedAhead) {
  const int error = zonedial::handOver("zonedial", {path}, typedAhead);
  std::fputs(zonedial::execFailureReport(error).c_str(), stderr);
  std::exit(255);
}

// True when standard error is the very file standard output is (the same terminal).
bool errorsShareOutput() {
  struct stat out {};
  struct stat err {};
  // Device and inode together identify a file. With both streams on one terminal they match; with
  // 2>errors.txt they do not. If either fstat fails the answer is false, so finishProcess prints
  // the message rather than lose it.
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
         out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

int finishProcess(Interface interface, const ProgramEnd& end) {
  // The copy is for a screen that is gone once the program ends; the
  // teletype's lines stay, so on the same terminal it would say it twice.
  const bool copyShown = interface == Interface::teletype && errorsShareOutput();
  // Must come before handOver, which does not return. A teletype session with its errors sent to a
  // file still gets the copy, since copyShown is false there.
  if (!end.stderrCopy.empty() && !copyShown) std::fputs(end.stderrCopy.c_str(), stderr);
  if (end.reason == ProgramEnd::Reason::handOver) handOver(end.program, end.typedAhead);
  return end.exitStatus;
}

// What the terminal front-end would find on this terminal, as one line.
int reportTerminal() {
  const auto line = zonedial::platform::terminalReport(zonedial::terminalOptions(environment));
  if (!line) {
    std::fputs("zonedial: --terminal-report needs a terminal on standard input and output\n",
               stderr);
    return 1;
  }
  return zonedial::printOutput(stdout, stderr, "zonedial", *line);
}

int runScreens(const zonedial::CommandLine& line) {
  const zonedial::StartingInterface start =
      zonedial::startingInterface("zonedial", line.interface, environment);
  if (start.refusal != 0) return start.refusal;
  // The setup program this one hands over to would otherwise choose by the
  // terminals, and leave the window or the lines for a screen or for none.
  if (start.interface == Interface::window) ::setenv("ZONEDIAL_INTERFACE", "window", 1);
  // The final 1 replaces a value already set, so with ZONEDIAL_INTERFACE=window and --interface
  // teletype the setup program gets teletype. The zonedial it starts afterwards inherits the same
  // value, and so keeps the interface across the round trip.
  if (start.interface == Interface::teletype) ::setenv("ZONEDIAL_INTERFACE", "teletype", 1);
  // The session is over before finishProcess is entered, as its argument is evaluated first, so
  // the messages and the hand-over come after the interface has been released.
  return finishProcess(start.interface, runSession(start.interface));
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be first, or the next file opened could take a closed number from 0 to 2 and program
  // output would be written into it.
  zonedial::platform::openClosedStandardDescriptors();
  // The directory first, so the answers and the session both read its settings.
  const zonedial::WorkingDirectoryChoice place =
      zonedial::takeDirectoryOptions(argc, argv, zonedial::kZonedialOptions);
  const int count = static_cast<int>(place.arguments.size());
  // Points into place, which therefore has to live, unchanged, until both parsers are done. The
  // directory options are already taken out, so neither parser meets them.
  const char* const* arguments = place.arguments.data();
  // Reads the full argc and argv and comes before the directory is entered, so asking for help
  // neither changes the directory nor makes one.
  if (const auto status = zonedial::answerInformation(
          zonedial::informationAsked(argc, argv, zonedial::kZonedialOptions), "zonedial", helpText))
    return *status;
  if (!place.complaint.empty()) return zonedial::refuseUsage(stderr, "zonedial", place.complaint);
  if (const std::string problem = zonedial::enterWorkingDirectory(place, environment);
      !problem.empty()) {
    std::fprintf(stderr, "zonedial: %s\n", problem.c_str());
    return 2;
  }
  // Tried before parseCommandLine, which sees the arguments only when no one-shot answer is
  // wanted. This path starts no front-end and runs outside the try below.
  if (const auto oneShot = zonedial::parseOneShot(count, arguments); oneShot.wanted) {
    zonedial::reportClosedPipes();
    return zonedial::runOneShot(oneShot);
  }
  const zonedial::CommandLine line = zonedial::parseCommandLine(count, arguments);
  switch (line.action) {
    case zonedial::CommandLine::Action::terminalReport:
      return reportTerminal();
    case zonedial::CommandLine::Action::refuse:
      return zonedial::refuseUsage(stderr, "zonedial", line.complaint);
    default:
      break;
  }
  try {
    return runScreens(line);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial: %s\n", failure.what());
    // The status the help gives for an interface that cannot start; here a std::exception that
    // leaves runScreens gets it too.
    return 70;
  }
}
