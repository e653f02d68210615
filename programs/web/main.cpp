// zonedial in a web page: the program and its setup program in one module.
// The page has mounted the working directory on IndexedDB and read it back
// before this starts. What the program writes reaches IndexedDB through the
// file seam's fsync, which Emscripten turns into a copy of the mount: the
// seam syncs every line written and every file put in place, so the page
// keeps what the native program would keep on a crash. Reconfigure hands
// over to the setup dialogue here, in the same page, and the program starts
// again with the new settings. When the program has ended, the page's
// "Start again" runs it anew in the same module, the files as they are.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/prompt_loop.h"
#include "console/console.h"
#include "frontends/web/browser/web_frontend.h"
#include "frontends/web/browser/web_tone_device.h"
#include "launch/run_to_end.h"
#include "launch/session_options.h"
#include "platform/files/file_system.h"
#include "program/session_state.h"
#include "settings/settings_files.h"
#include "setup/setup_dialogue.h"

namespace {

using zonedial::ProgramEnd;

// Where the page mounts its lasting files; the programs' own place is beside.
constexpr const char* kWorkingDirectory = "/home/web/zonedial";
constexpr const char* kProgram = "/zonedial/zonedial";
constexpr const char* kSetupProgram = "/zonedial/zonedial-setup";

EM_JS(void, zdProgramEnded, (int status), { Module.zdPage.programEnded(status); });

// Resolves when the page asks for the program again.
EM_ASYNC_JS(void, zdWaitForStartAgain, (), {
  await new Promise(function(resolve) { Module.zdPage.startAgain = resolve; });
  Module.zdPage.startAgain = null;
  Module.zdPage.programStarted();
});

const char* environment(const char* name) {
  return std::getenv(name);
}

zonedial::ConsoleSettings settings() {
  return zonedial::consoleSettings(environment, kProgram);
}

// The host's files, where the setup program is the dialogue below: the
// console's runProgram may start it though no such file exists.
class PageFileSystem final : public zonedial::platform::FileSystem {
 public:
  zonedial::platform::OpenResult open(std::string_view name,
                                      zonedial::platform::OpenMode mode) override {
    return host_.open(name, mode);
  }
  zonedial::platform::DirectoryListing listDirectory() override { return host_.listDirectory(); }
  bool canRun(const std::string& hostPath) override {
    return hostPath == kSetupProgram || host_.canRun(hostPath);
  }

 private:
  zonedial::platform::PosixFileSystem host_;
};

// A first visit starts with the defaults: colour text, home area Santa Ana.
void writeDefaultSettings() {
  const auto current = zonedial::readSettings(".");
  if (current.display && current.home) return;
  zonedial::writeSettings(".", {current.display.value_or(zonedial::kDefaultSettings.display),
                                current.home.value_or(zonedial::kDefaultSettings.home)});
}

ProgramEnd runProgram() {
  zonedial::platform::WebToneDevice tone;
  zonedial::platform::WebFrontend frontend(tone);
  PageFileSystem files;
  return zonedial::runToEnd(frontend, files, settings(), [](zonedial::Console& console) {
    zonedial::SessionState session(console);
    zonedial::runPromptLoop(session);
  });
}

// The setup dialogue; true when it chose settings and they were written.
bool runSetup() {
  zonedial::platform::WebToneDevice tone;
  zonedial::platform::WebFrontend frontend(tone);
  PageFileSystem files;
  zonedial::setup::DialogueResult result;
  zonedial::runToEnd(frontend, files, settings(), [&result](zonedial::Console& console) {
    result = zonedial::setup::runSetupDialogue(console, zonedial::readSettings("."));
  });
  if (!result.save) return false;
  return zonedial::writeSettings(".", result.settings) == 0;
}

int runPage() {
  if (::chdir(kWorkingDirectory) != 0) {
    std::perror("zonedial: working directory");
    return 70;
  }
  writeDefaultSettings();
  for (;;) {
    const ProgramEnd end = runProgram();
    if (!end.stderrCopy.empty()) std::fputs(end.stderrCopy.c_str(), stderr);
    if (end.reason != ProgramEnd::Reason::handOver) return end.exitStatus;
    if (!runSetup()) return 0;
  }
}

int runPageOnce() {
  try {
    return runPage();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zonedial: %s\n", failure.what());
  }
  return 70;
}

}  // namespace

int main() {
  for (;;) {
    zdProgramEnded(runPageOnce());
    zdWaitForStartAgain();
  }
}
