// zonedial-setup: writes the two settings files in the current directory,
// by a dialogue or straight from the command line, and after the dialogue
// starts zonedial from beside itself so the user comes back to the program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_output.h"
#include "app/session_options.h"
#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/teletype/teletype_frontend.h"
#include "frontends/terminal/terminal_description.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "launch/frontend_options.h"
#include "platform/child/input_relay.h"
#include "platform/files/file_system.h"
#include "platform/files/host_open.h"
#include "platform/process/standard_descriptors.h"
#include "platform/sound/make_tone_device.h"
#include "setup/settings_files.h"
#include "setup/setup_dialogue.h"
#include "setup/setup_options.h"

namespace {

using zonedial::Interface;
using zonedial::setup::SetupCommand;

// The area codes are a copy by hand of the kHomeAreas table, in its order; a change to one needs
// the same change here.
constexpr std::string_view kUsage =
    "Usage: zonedial-setup [--interface terminal|window|teletype|headless]\n"
    "       zonedial-setup --display C|E --home CODE\n"
    "       zonedial-setup --help | --version\n"
    "Sets the display type (C colour text, E graphics) and the home area\n"
    "(A B BP C F GG I NB O P SA S T YL) in Graphics.zd2 and config.zd2 in the\n"
    "current directory. Without --display and --home it asks, then starts\n"
    "zonedial; with them it asks nothing and starts nothing.\n";

// Headless is what remains after the three tests, so a new interface without a branch of its own
// would end up there. The tone device is passed by reference and has to outlive the front end.
std::unique_ptr<zonedial::platform::Frontend> makeFrontend(Interface interface,
                                                           zonedial::platform::ToneDevice& tone) {
  if (interface == Interface::terminal) {
    return std::make_unique<zonedial::platform::TerminalFrontend>(
        tone, zonedial::terminalOptions(std::getenv));
  }
  if (interface == Interface::window) {
    return std::make_unique<zonedial::platform::WindowFrontend>(
        tone, zonedial::windowOptions(std::getenv));
  }
  if (interface == Interface::teletype) {
    return std::make_unique<zonedial::platform::TeletypeFrontend>(STDIN_FILENO, STDOUT_FILENO,
                                                                  tone);
  }
  return std::make_unique<zonedial::platform::HeadlessFrontend>(
      STDIN_FILENO, STDOUT_FILENO, tone, zonedial::headlessOptions(std::getenv));
}

// What is left of the dialogue once its console is gone. The settings count only when save is
// true; otherwise exitStatus becomes the program's own status.
struct DialogueEnd {
  bool save = false;
  zonedial::setup::Settings settings;
  int exitStatus = 0;
  std::string stderrCopy;
  std::string typedAhead;  // keys the dialogue did not take, for zonedial
};

// The dialogue on the console, released before this returns so the
// terminal is the user's again for messages and the exec.
DialogueEnd runDialogue(Interface interface) {
  // The order of these declarations matters: locals are destroyed in reverse, so the console goes
  // before the files and front end it refers to, and the tone device goes last. The flag is false
  // for headless alone.
  auto tone = zonedial::platform::makeToneDevice(interface != Interface::headless);
  auto frontend = makeFrontend(interface, *tone);
  zonedial::platform::PosixFileSystem files;
  zonedial::Console console(
      *frontend, files,
      zonedial::consoleSettings([](const char* name) { return std::getenv(name); },
                                zonedial::selfExecutable()));
  DialogueEnd end;
  try {
    const auto result = zonedial::setup::runSetupDialogue(
        console, zonedial::setup::readSettings(std::filesystem::current_path()));
    // Copied out before endProgram, because a ProgramEnd thrown there skips whatever follows in
    // the try block.
    end.save = result.save;
    end.settings = result.settings;
    console.endProgram();
  } catch (const zonedial::ProgramEnd& programEnd) {
    end.exitStatus = programEnd.exitStatus;
    end.stderrCopy = programEnd.stderrCopy;
    end.typedAhead = programEnd.typedAhead;
    // Any end but a normal one cancels the save, even when the dialogue had already asked for it.
    if (programEnd.reason != zonedial::ProgramEnd::Reason::normal) end.save = false;
  }
  return end;
}

// Writes to the current directory, the same one the dialogue's starting values are read from.
// Gives an exit status, not an errno: 0 when written, 1 after a message.
int writeOrComplain(const zonedial::setup::Settings& settings) {
  if (int error = zonedial::setup::writeSettings(".", settings)) {
    std::fprintf(stderr, "zonedial-setup: cannot write the settings: %s\n",
                 error == zonedial::platform::kNotARegularFile ? "not a regular file"
                                                               : std::strerror(error));
    return 1;
  }
  return 0;
}

// zonedial from the directory this program was started from, never one on PATH.
[[noreturn]] void startZonedial(const std::string& interfaceOption, const std::string& typedAhead) {
  const std::string self = zonedial::selfExecutable();
  // Started as /opt/bin/zonedial-setup, this gives /opt/bin/zonedial.
  const std::string path = (std::filesystem::path(self).parent_path() / "zonedial").string();
  std::vector<std::string> args = {path};
  if (!interfaceOption.empty()) args.insert(args.end(), {"--interface", interfaceOption});
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of args, so args must be complete by now: a later insertion
  // could move the strings and leave the pointers dangling.
  for (auto& arg : args) argv.push_back(arg.data());
  // execv finds the end of the list by this null.
  argv.push_back(nullptr);
  // execv replaces the process without flushing the stdio buffers, so text still in them would be
  // lost.
  std::fflush(nullptr);
  // Failing to pass the keys on is reported but does not stop the start.
  if (!zonedial::platform::handInputOn(typedAhead)) std::perror("zonedial-setup: typed-ahead keys");
  // Returns only on failure, so the lines after it are the error path.
  execv(path.c_str(), argv.data());
  std::fprintf(stderr, "zonedial-setup: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  std::exit(1);
}

int runDialogueAndStart(const SetupCommand& command) {
  const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
  // Checked before a front end exists, so the complaint goes to an ordinary stderr.
  if (const std::string complaint = zonedial::environmentComplaint(environment);
      !complaint.empty()) {
    return zonedial::refuseUsage(stderr, "zonedial-setup", complaint);
  }
  const zonedial::InterfaceChoice choice = zonedial::chooseUsableInterface(
      zonedial::interfaceNamed(command.interface), std::getenv("ZONEDIAL_INTERFACE"),
      isatty(STDIN_FILENO) && isatty(STDOUT_FILENO), isatty(STDOUT_FILENO) != 0,
      std::getenv("TERM"), zonedial::platform::terminalDescribed);
  if (!choice.note.empty()) std::fprintf(stderr, "zonedial-setup: %s\n", choice.note.c_str());
  // The same status main gives for an exception.
  if (choice.failed) return 70;
  const Interface interface = choice.interface;
  const DialogueEnd end = runDialogue(interface);
  if (!end.stderrCopy.empty()) std::fputs(end.stderrCopy.c_str(), stderr);
  // Without a save neither file is touched and zonedial is not started.
  if (!end.save) return end.exitStatus;
  if (int status = writeOrComplain(end.settings)) return status;
  // Passes the option as it was typed, not the interface chosen here; with no option, zonedial is
  // started without one and chooses for itself. The call does not return, so no return statement
  // follows.
  startZonedial(command.interface, end.typedAhead);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before anything opens a file: with descriptor 0, 1 or 2 closed, the next open
  // would take that number and receive output meant for the user.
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
  // Each action above returns, so this is reached only by a value outside the enumeration's cases.
  return 0;
}
