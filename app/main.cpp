// zonedial: the prefix checker. Chooses the front-end, builds the console
// over it, runs the program, and ends the process the way the program ended:
// with its exit status, or by handing the process over to another program.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_output.h"
#include "app/one_shot.h"
#include "app/prompt_loop.h"
#include "app/session_options.h"
#include "app/working_directory.h"
#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/teletype/teletype_frontend.h"
#include "frontends/terminal/terminal_description.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "launch/frontend_options.h"
#include "platform/child/input_relay.h"
#include "platform/files/file_system.h"
#include "platform/process/standard_descriptors.h"
#include "platform/sound/make_tone_device.h"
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

std::unique_ptr<zonedial::platform::Frontend> makeFrontend(Interface interface,
                                                           zonedial::platform::ToneDevice& tone) {
  switch (interface) {
    case Interface::terminal:
      return std::make_unique<zonedial::platform::TerminalFrontend>(
          tone, zonedial::terminalOptions(environment));
    case Interface::window:
      return std::make_unique<zonedial::platform::WindowFrontend>(
          tone, zonedial::windowOptions(environment));
    case Interface::teletype:
      return std::make_unique<zonedial::platform::TeletypeFrontend>(STDIN_FILENO, STDOUT_FILENO,
                                                                    tone);
    case Interface::headless:
      return std::make_unique<zonedial::platform::HeadlessFrontend>(
          STDIN_FILENO, STDOUT_FILENO, tone, zonedial::headlessOptions(environment));
  }
  return nullptr;
}

// Runs the program to its end. Everything it holds (front-end, console,
// files, sound) is released before this returns, so the caller may write to
// the restored terminal or exec another program.
ProgramEnd runSession(Interface interface) {
  const bool realTime = interface != Interface::headless;
  auto tone = zonedial::platform::makeToneDevice(realTime);
  auto frontend = makeFrontend(interface, *tone);
  zonedial::platform::PosixFileSystem files;
  zonedial::Console console(*frontend, files,
                            zonedial::consoleSettings(environment, zonedial::selfExecutable()));
  zonedial::Program program(console);
  try {
    zonedial::runZonedial(program);
  } catch (const ProgramEnd& end) {
    return end;
  }
}

[[noreturn]] void handOver(const std::string& path, const std::string& typedAhead) {
  // Keys typed ahead belong to the next program; without a feed they would be lost.
  if (!zonedial::platform::handInputOn(typedAhead)) std::perror("zonedial: typed-ahead keys");
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv);
  const std::string report = zonedial::execFailureReport(errno);
  std::fputs(report.c_str(), stderr);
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
  if (end.reason == ProgramEnd::Reason::handOver) {
    std::fflush(nullptr);
    handOver(end.program, end.typedAhead);
  }
  return end.exitStatus;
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
  argc = static_cast<int>(place.arguments.size());
  const char* const* arguments = place.arguments.data();
  if (const auto oneShot = zonedial::parseOneShot(argc, arguments); oneShot.wanted) {
    return zonedial::runOneShot(oneShot);
  }
  const zonedial::CommandLine line = zonedial::parseCommandLine(argc, arguments);
  switch (line.action) {
    case zonedial::CommandLine::Action::help:
      return zonedial::printOutput(stdout, stderr, "zonedial",
                                   std::string(kUsage) + std::string(kWindowKeys));
    case zonedial::CommandLine::Action::version:
      return zonedial::printOutput(stdout, stderr, "zonedial", "zonedial 2.0.0\n");
    case zonedial::CommandLine::Action::refuse:
      return zonedial::refuseUsage(stderr, "zonedial", line.complaint);
    case zonedial::CommandLine::Action::run:
      break;
  }
  if (const std::string complaint = zonedial::environmentComplaint(environment);
      !complaint.empty()) {
    return zonedial::refuseUsage(stderr, "zonedial", complaint);
  }
  const zonedial::InterfaceChoice choice = zonedial::chooseUsableInterface(
      line.interface, environment("ZONEDIAL_INTERFACE"), ::isatty(0) && ::isatty(1),
      ::isatty(1) != 0, environment("TERM"), zonedial::platform::terminalDescribed);
  if (!choice.note.empty()) std::fprintf(stderr, "zonedial: %s\n", choice.note.c_str());
  if (choice.failed) return 70;
  const Interface interface = choice.interface;
  // The setup program this one hands over to would otherwise choose by the
  // terminals, and leave the window or the lines for a screen or for none.
  if (interface == Interface::window) ::setenv("ZONEDIAL_INTERFACE", "window", 1);
  if (interface == Interface::teletype) ::setenv("ZONEDIAL_INTERFACE", "teletype", 1);
  try {
    return finishProcess(interface, runSession(interface));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial: %s\n", failure.what());
    return 70;
  }
}
