// zonedial-setup: writes the two settings files in the current directory,
// by a dialogue or straight from the command line, and after the dialogue
// starts zonedial from beside itself so the user comes back to the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "launch/command_output.h"
#include "launch/hand_over.h"
#include "launch/native_run.h"
#include "launch/session_options.h"
#include "launch/working_directory.h"
#include "platform/files/host_open.h"
#include "platform/process/standard_descriptors.h"
#include "settings/settings_files.h"
#include "setup/setup_dialogue.h"
#include "setup/setup_options.h"

namespace {

using zonedial::Interface;
using zonedial::setup::SetupCommand;

constexpr std::string_view kUsage =
    "Usage: zonedial-setup [--interface NAME] [--directory DIR | --home-directory]\n"
    "  or:  zonedial-setup --display C|E --home CODE\n"
    "                      [--directory DIR | --home-directory]\n"
    "Sets the display type and the home area in Graphics.zd2 and config.zd2 in\n"
    "the working directory. Without --display and --home it asks, then starts\n"
    "zonedial; with them it asks nothing and starts nothing.\n"
    "An option's value may also follow '=' (--home=SA); '--' ends the options.\n"
    "\nOptions:\n";

constexpr std::string_view kDetails =
    "\n--home-directory works in $ZONEDIAL_HOME, else $XDG_DATA_HOME/zonedial, else\n"
    "~/.local/share/zonedial, made with the default settings when missing.\n"
    "\nHome areas (CODE, in capitals or small letters; written in capitals):\n";

constexpr std::string_view kEnvironment =
    "\nEnvironment: ZONEDIAL_INTERFACE, ZONEDIAL_COUNT_US, ZONEDIAL_HOME,\n"
    "XDG_DATA_HOME, ZONEDIAL_PIXELS, NO_COLOR and TERM as for zonedial.\n";

constexpr std::string_view kExitStatus =
    "\nExit status: 0 written (or the dialogue left without saving), 1 the settings\n"
    "or this help cannot be written or zonedial cannot be started, 2 a usage error\n"
    "or a refused variable, 70 the interface cannot start.\n";

// kUsage ends with the heading of the options and kDetails with that of the home areas, so the two
// generated lists have to follow exactly there; another order would put a list under the wrong
// heading.
std::string helpText() {
  return std::string(kUsage) + zonedial::optionHelp(zonedial::setup::kSetupOptions) +
         std::string(kDetails) + zonedial::homeAreaHelp() + std::string(kEnvironment) +
         std::string(kExitStatus);
}

const char* environment(const char* name) {
  return std::getenv(name);
}

// Filled from two sources: the callback in runDialogue sets save and settings, the ProgramEnd
// gives the rest. The defaults count as not saved, so a dialogue that stops before its callback
// finishes writes nothing.
struct DialogueEnd {
  bool save = false;
  zonedial::Settings settings;
  int exitStatus = 0;
  std::string stderrCopy;
  std::string typedAhead;  // keys the dialogue did not take, for zonedial
};

// The dialogue on the console, released before this returns so the
// terminal is the user's again for messages and the exec.
DialogueEnd runDialogue(Interface interface) {
  DialogueEnd end;
  const zonedial::ProgramEnd programEnd = zonedial::runOnInterface(
      interface, environment, zonedial::consoleSettings(environment, zonedial::selfExecutable()),
      [&end](zonedial::Console& console) {
        // main has already entered the chosen directory, so "." is where the current settings are
        // read and where writeOrComplain later puts the new ones.
        const auto result = zonedial::setup::runSetupDialogue(console, zonedial::readSettings("."));
        end.save = result.save;
        end.settings = result.settings;
      });
  end.exitStatus = programEnd.exitStatus;
  end.stderrCopy = programEnd.stderrCopy;
  end.typedAhead = programEnd.typedAhead;
  // Runs after the callback and overrules it: if the dialogue stored save as true but the run then
  // ended for a reason other than normal, nothing is written and zonedial is not started.
  if (programEnd.reason != zonedial::ProgramEnd::Reason::normal) end.save = false;
  return end;
}

// Turns the outcome into an exit status: 0 when written, 1 after a message. kNotARegularFile gets
// its own words; any other error goes to strerror as an errno value.
int writeOrComplain(const zonedial::Settings& settings) {
  if (int error = zonedial::writeSettings(".", settings)) {
    std::fprintf(stderr, "zonedial-setup: cannot write the settings: %s\n",
                 error == zonedial::platform::kNotARegularFile ? "not a regular file"
                                                               : std::strerror(error));
    return 1;
  }
  return 0;
}

// On success the process becomes zonedial and nothing below handOver runs. A return from it is
// treated as failure, and the exit keeps the noreturn promise that runDialogueAndStart relies on
// to end without a return.
[[noreturn]] void startZonedial(const std::string& interfaceOption, const std::string& typedAhead) {
  const std::string path = zonedial::programBeside("zonedial");
  std::vector<std::string> args = {path};
  // The path comes first, as a program's own name does. With --interface teletype the list is the
  // path, --interface, teletype; without the option zonedial chooses for itself. The directory is
  // not passed, as the working directory carries over.
  if (!interfaceOption.empty()) args.insert(args.end(), {"--interface", interfaceOption});
  const int error = zonedial::handOver("zonedial-setup", args, typedAhead);
  std::fprintf(stderr, "zonedial-setup: cannot start %s: %s\n", path.c_str(), std::strerror(error));
  std::exit(1);
}

int runDialogueAndStart(const SetupCommand& command) {
  const zonedial::StartingInterface start = zonedial::startingInterface(
      "zonedial-setup", zonedial::interfaceNamed(command.interface), environment);
  if (start.refusal != 0) return start.refusal;
  const DialogueEnd end = runDialogue(start.interface);
  if (!end.stderrCopy.empty()) std::fputs(end.stderrCopy.c_str(), stderr);
  if (!end.save) return end.exitStatus;
  // The files must be in place before zonedial starts, because it reads them; a failed write
  // returns 1 and leaves it unstarted.
  if (int status = writeOrComplain(end.settings)) return status;
  startZonedial(command.interface, end.typedAhead);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything opens a file: a new file takes the lowest free descriptor, so with
  // standard error closed it could become number 2 and receive the messages.
  zonedial::platform::openClosedStandardDescriptors();
  if (const auto status = zonedial::answerInformation(
          zonedial::informationAsked(argc, argv, zonedial::setup::kSetupOptions), "zonedial-setup",
          helpText))
    return *status;
  const zonedial::WorkingDirectoryChoice place =
      zonedial::takeDirectoryOptions(argc, argv, zonedial::setup::kSetupOptions);
  if (!place.complaint.empty()) {
    return zonedial::refuseUsage(stderr, "zonedial-setup", place.complaint);
  }
  // Parsed before the directory is entered, so a usage error leaves no directory entered or made.
  const SetupCommand command = zonedial::setup::parseSetupCommand(
      static_cast<int>(place.arguments.size()), place.arguments.data());
  if (command.action == SetupCommand::Action::refuse) {
    return zonedial::refuseUsage(stderr, "zonedial-setup", command.complaint);
  }
  if (const std::string problem = zonedial::enterWorkingDirectory(place, environment);
      !problem.empty()) {
    std::fprintf(stderr, "zonedial-setup: %s\n", problem.c_str());
    return 2;
  }
  try {
    switch (command.action) {
      case SetupCommand::Action::write:
        return writeOrComplain(command.settings);
      case SetupCommand::Action::dialogue:
        return runDialogueAndStart(command);
      // These cases write and start nothing; refuse has already returned above, and the break
      // leads to the final 0.
      case SetupCommand::Action::help:
      case SetupCommand::Action::version:
      case SetupCommand::Action::refuse:
        break;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial-setup: %s\n", failure.what());
    return 70;
  }
  return 0;
}
