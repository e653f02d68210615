// zonedial-setup: writes the two settings files in the current directory,
// by a dialogue or straight from the command line, and after the dialogue
// starts zonedial from beside itself so the user comes back to the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "launch/command_output.h"
#include "launch/hand_over.h"
#include "launch/native_run.h"
#include "launch/session_options.h"
#include "platform/files/host_open.h"
#include "platform/process/standard_descriptors.h"
#include "settings/settings_files.h"
#include "setup/setup_dialogue.h"
#include "setup/setup_options.h"

namespace {

using zonedial::Interface;
using zonedial::setup::SetupCommand;

constexpr std::string_view kUsage =
    "Usage: zonedial-setup [--interface terminal|window|teletype|headless]\n"
    "       zonedial-setup --display C|E --home CODE\n"
    "       zonedial-setup --help | --version\n"
    "Sets the display type (C colour text, E graphics) and the home area\n"
    "(A B BP C F GG I NB O P SA S T YL) in Graphics.zd2 and config.zd2 in the\n"
    "current directory. Without --display and --home it asks, then starts\n"
    "zonedial; with them it asks nothing and starts nothing.\n";

const char* environment(const char* name) {
  return std::getenv(name);
}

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
        const auto result = zonedial::setup::runSetupDialogue(console, zonedial::readSettings("."));
        end.save = result.save;
        end.settings = result.settings;
      });
  end.exitStatus = programEnd.exitStatus;
  end.stderrCopy = programEnd.stderrCopy;
  end.typedAhead = programEnd.typedAhead;
  if (programEnd.reason != zonedial::ProgramEnd::Reason::normal) end.save = false;
  return end;
}

int writeOrComplain(const zonedial::Settings& settings) {
  if (int error = zonedial::writeSettings(".", settings)) {
    std::fprintf(stderr, "zonedial-setup: cannot write the settings: %s\n",
                 error == zonedial::platform::kNotARegularFile ? "not a regular file"
                                                               : std::strerror(error));
    return 1;
  }
  return 0;
}

[[noreturn]] void startZonedial(const std::string& interfaceOption, const std::string& typedAhead) {
  const std::string path = zonedial::programBeside("zonedial");
  std::vector<std::string> args = {path};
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
  if (int status = writeOrComplain(end.settings)) return status;
  startZonedial(command.interface, end.typedAhead);
}

}  // namespace

int main(int argc, char** argv) {
  zonedial::platform::openClosedStandardDescriptors();
  const SetupCommand command = zonedial::setup::parseSetupCommand(argc, argv);
  try {
    switch (command.action) {
      case SetupCommand::Action::help:
        return zonedial::printOutput(stdout, stderr, "zonedial-setup", kUsage);
      case SetupCommand::Action::version:
        return zonedial::printOutput(stdout, stderr, "zonedial-setup", "zonedial-setup 2.0.0\n");
      case SetupCommand::Action::refuse:
        return zonedial::refuseUsage(stderr, "zonedial-setup", command.complaint);
      case SetupCommand::Action::write:
        return writeOrComplain(command.settings);
      case SetupCommand::Action::dialogue:
        return runDialogueAndStart(command);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial-setup: %s\n", failure.what());
    return 70;
  }
  return 0;
}
