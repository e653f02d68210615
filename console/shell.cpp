#include "console/shell.h"

#include <cerrno>
#include <vector>

#include "console/errors.h"
#include "platform/child/child_session.h"
#include "platform/child/wide_listing.h"
#include "platform/codes/cp437.h"

namespace zonedial {

namespace {

constexpr std::size_t kMaxCommandLength = 124;

void waitForAnyKey(ShellSession& s) {
  s.frontend.present(s.screen, {platform::ScreenEvent::key});
  while (s.keys.empty()) {
    auto result = s.frontend.wait(s.keys, std::nullopt);
    if (result.terminatingSignal != 0 || (s.keys.empty() && result.inputEnded)) return;
  }
  s.keys.pop_front();
}

void writeLine(ShellSession& s, std::string_view line) {
  s.text.write(line);
  s.text.lineEnd();
}

// The old interpreter's "dir/w/p": the names of the current directory in
// five columns, stopping after each full screen until a key is pressed.
void runWideListing(ShellSession& s) {
  auto listing = s.files.listDirectory();
  std::vector<platform::ListingEntry> entries;
  entries.reserve(listing.entries.size());
  for (const auto& entry : listing.entries) {
    entries.push_back({entry.name, entry.directory, entry.size});
  }
  const auto lines =
      platform::wideListingLines(listing.directory, std::move(entries), listing.bytesFree);
  for (const auto& step : platform::pageListing(lines, listing.directory)) {
    if (step.kind == platform::ListingStep::Kind::line) {
      writeLine(s, step.text);
      continue;
    }
    s.text.write(step.text);
    waitForAnyKey(s);
    s.text.lineEnd();
  }
  s.frontend.present(s.screen, {platform::ScreenEvent::child});
}

int16_t startFailure(int err) {
  return err == ENOMEM || err == EAGAIN ? error::kOutOfMemory : error::kIllegalFunctionCall;
}

}  // namespace

void runShellCommand(ShellSession& s, std::string_view command, const std::string& interpreter) {
  if (command.size() > kMaxCommandLength) throw ConsoleFailure{error::kIllegalFunctionCall};
  if (platform::isWideListingCommand(command)) {
    runWideListing(s);
    return;
  }
  const auto argv = platform::interpreterArgv(interpreter, platform::cp437ToUtf8(command));
  // A front-end with a terminal of its own lends it; the others get the
  // interpreter on the pseudo-terminal screen below.
  if (const auto own = s.frontend.runOnOwnTerminal(argv)) {
    if (own->startError != 0) throw ConsoleFailure{startFailure(own->startError)};
    if (own->terminatingSignal != 0) throw TerminatingSignal{own->terminatingSignal};
    return;
  }
  platform::ChildTerminal child;
  const platform::TextColours colours{static_cast<uint8_t>(s.text.foreground()),
                                      static_cast<uint8_t>(s.text.background())};
  const auto run = platform::runChild(child, s.frontend, s.screen, s.keys, argv, colours);
  if (run.startError != 0) throw ConsoleFailure{startFailure(run.startError)};
  if (run.terminatingSignal != 0) throw TerminatingSignal{run.terminatingSignal};
}

}  // namespace zonedial
