// zonedial: the prefix checker. Enters its working directory, answers the
// one-shot options or chooses the front-end and runs the program on it, and
// ends the process the way the program ended: with its exit status, or by
// handing the process over to the setup program.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "app/one_shot.h"
#include "app/prompt_loop.h"
#include "app/working_directory.h"
#include "console/console.h"
#include "frontends/terminal/terminal_report.h"
#include "launch/command_output.h"
#include "launch/frontend_options.h"
#include "launch/hand_over.h"
#include "launch/native_run.h"
#include "launch/session_options.h"
#include "platform/process/standard_descriptors.h"
#include "program/program.h"

namespace {

using zonedial::Interface;
using zonedial::ProgramEnd;

constexpr std::string_view kUsage =
    "Usage: zonedial [--interface terminal|window|teletype|headless] [--help] [--version]\n"
    "       zonedial --check PREFIX... [--home CODE] [--json]\n"
    "       zonedial --list [--home CODE] [--json]\n"
    "Each also takes --directory DIR or --home-directory.\n"
    "Is a call to this dialing prefix local from your home area? Reads\n"
    "Graphics.zd2 and config.zd2 from the current directory.\n";

constexpr std::string_view kWindowKeys =
    "\nIn the window:\n"
    "  Alt+Enter          full screen and back\n"
    "  Ctrl+Shift+C       copy the screen's text to the clipboard\n"
    "  Ctrl+Shift+V       paste one line as typed (also the middle mouse button)\n"
    "  F12                save the screen as zonedial-<date>-<time>.png here\n";

const char* environment(const char* name) {
  return std::getenv(name);
}

ProgramEnd runSession(Interface interface) {
  return zonedial::runOnInterface(
      interface, environment, zonedial::consoleSettings(environment, zonedial::selfExecutable()),
      [](zonedial::Console& console) {
        zonedial::Program program(console);
        zonedial::runZonedial(program);
      });
}

[[noreturn]] void handOver(const std::string& path, const std::string& typedAhead) {
  const int error = zonedial::handOver("zonedial", {path}, typedAhead);
  std::fputs(zonedial::execFailureReport(error).c_str(), stderr);
  std::exit(255);
}

// True when standard error is the very file standard output is (the same terminal).
bool errorsShareOutput() {
  struct stat out {};
  struct stat err {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
         out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

int finishProcess(Interface interface, const ProgramEnd& end) {
  // The copy is for a screen that is gone once the program ends; the
  // teletype's lines stay, so on the same terminal it would say it twice.
  const bool copyShown = interface == Interface::teletype && errorsShareOutput();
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
  if (start.interface == Interface::teletype) ::setenv("ZONEDIAL_INTERFACE", "teletype", 1);
  return finishProcess(start.interface, runSession(start.interface));
}

}  // namespace

int main(int argc, char** argv) {
  zonedial::platform::openClosedStandardDescriptors();
  // The directory first, so the answers and the session both read its settings.
  const zonedial::WorkingDirectoryChoice place = zonedial::takeDirectoryOptions(argc, argv);
  if (!place.complaint.empty()) return zonedial::refuseUsage(stderr, "zonedial", place.complaint);
  if (const std::string problem = zonedial::enterWorkingDirectory(place, environment);
      !problem.empty()) {
    std::fprintf(stderr, "zonedial: %s\n", problem.c_str());
    return 2;
  }
  const int count = static_cast<int>(place.arguments.size());
  const char* const* arguments = place.arguments.data();
  if (const auto oneShot = zonedial::parseOneShot(count, arguments); oneShot.wanted) {
    return zonedial::runOneShot(oneShot);
  }
  const zonedial::CommandLine line = zonedial::parseCommandLine(count, arguments);
  switch (line.action) {
    case zonedial::CommandLine::Action::help:
      return zonedial::printOutput(stdout, stderr, "zonedial",
                                   std::string(kUsage) + std::string(kWindowKeys));
    case zonedial::CommandLine::Action::version:
      return zonedial::printOutput(stdout, stderr, "zonedial", "zonedial 2.0.0\n");
    case zonedial::CommandLine::Action::terminalReport:
      return reportTerminal();
    case zonedial::CommandLine::Action::refuse:
      return zonedial::refuseUsage(stderr, "zonedial", line.complaint);
    case zonedial::CommandLine::Action::run:
      break;
  }
  try {
    return runScreens(line);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial: %s\n", failure.what());
    return 70;
  }
}
