// The command interpreter's wide, page-by-page directory listing ("dir/w/p"),
// done by the program itself since the host's interpreter has no such
// command: the lines are built here from a list of entries, and the console
// prints them, stopping after each full screen until a key is pressed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial {

struct ListingEntry {
  std::string name;  // code page 437
  bool directory = false;
  uint64_t size = 0;  // bytes; directories count none
};

struct ListingStep {
  enum class Kind { line, pause };
  Kind kind = Kind::line;
  std::string text;  // the line; for a pause, the prompt to show before waiting for a key
  bool operator==(const ListingStep&) const = default;
};

inline constexpr std::string_view kListingPausePrompt = "Press any key to continue . . .";
// Listing lines between two pauses: the screen's scrolling rows less the prompt's.
inline constexpr int kListingPageRows = 23;
inline constexpr int kListingColumnWidth = 16;

// "dir" with the switches /w and /p, in any order, case and spacing.
bool isWideListingCommand(std::string_view command);

// The listing: a header naming `directory` (code page 437), the names sorted
// (case folded), "." and ".." first for any directory but the root,
// directories in brackets, in five columns of 16 characters (a longer name
// takes as many columns as it needs), and a footer with the count of entries,
// their bytes and the bytes free. Lines carry no trailing blanks.
std::vector<std::string> wideListingLines(std::string_view directory,
                                          std::vector<ListingEntry> entries, uint64_t bytesFree);

// The lines with a pause after each kListingPageRows rows, when more follow;
// after a pause a "(continuing DIRECTORY)" line comes first. The console
// writes a pause's prompt, waits for any key and ends the line.
std::vector<ListingStep> pageListing(const std::vector<std::string>& lines,
                                     std::string_view directory);

// 1234567 -> "1,234,567".
std::string groupedNumber(uint64_t value);

}  // namespace zonedial
