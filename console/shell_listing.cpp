/*
 * Prints the current directory on the program's own screen and stops for a key between pages. The
 * whole listing is turned into lines first, then into steps, each either a line to print or a
 * prompt to pause at.
 */
#include "console/shell_listing.h"

#include <vector>

#include "console/wide_listing.h"

namespace zonedial {

namespace {

void writeLine(ShellSession& s, std::string_view line) {
  s.text.write(line);
  s.text.lineEnd();
}

}  // namespace

void waitForAnyKey(ShellSession& s) {
  platform::presentSettled(s.frontend, s.screen, {platform::ScreenEvent::key});
  while (s.keys.empty()) {
    // One wait may both deliver a key and report the end of input, so that end counts only while
    // the queue is empty.
    auto result = s.frontend.wait(s.keys, std::nullopt);
    if (result.endsProgram() || (s.keys.empty() && result.inputEnded)) return;
  }
  s.keys.pop_front();
}

void runWideListing(ShellSession& s) {
  auto listing = s.files.listDirectory();
  std::vector<ListingEntry> entries;
  entries.reserve(listing.entries.size());
  for (const auto& entry : listing.entries) {
    entries.push_back({entry.name, entry.directory, entry.size});
  }
  const auto lines =
      wideListingLines(listing.directory, std::move(entries), listing.bytesFree);
  for (const auto& step : pageListing(lines, listing.directory)) {
    if (step.kind == ListingStep::Kind::line) {
      writeLine(s, step.text);
      continue;
    }
    s.text.write(step.text);
    waitForAnyKey(s);
    // The prompt is written without a line end, so the cursor leaves its row only now.
    s.text.lineEnd();
  }
  platform::presentSettled(s.frontend, s.screen, {platform::ScreenEvent::child});
}

}  // namespace zonedial
