/*
 * Turns a list of directory entries into the lines of a wide listing, and cuts such lines into
 * steps with pauses between screenfuls. wideListingLines puts the entries in order, packs their
 * names into rows and frames them with header and footer. pageListing works on finished lines
 * alone, so it counts header and footer rows like the others. Everything is computed from the
 * arguments: no disk is read, nothing is printed and no state is kept between calls.
 */
#include "console/wide_listing.h"

#include <algorithm>
#include <cctype>

namespace zonedial {

namespace {

constexpr int kLineWidth = 80;
constexpr int kColumnsPerRow = kLineWidth / kListingColumnWidth;
// A name never fills the whole row, so a line never reaches column 80.
constexpr std::size_t kLongestShownName = kLineWidth - 1;

std::string lowered(std::string_view text) {
  std::string out(text);
  // Names may hold bytes above 127, which are negative where char is signed; std::tolower is
  // undefined for those without the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string withoutTrailingBlanks(std::string text) {
  // For a text of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool byFoldedName(const ListingEntry& a, const ListingEntry& b) {
  const std::string la = lowered(a.name);
  const std::string lb = lowered(b.name);
  // Names that differ only in case fall back to their exact bytes, so the order doesn't depend on
  // the input order, which std::sort need not keep.
  return la != lb ? la < lb : a.name < b.name;
}

std::string shownName(const ListingEntry& entry) {
  std::string name = entry.directory ? "[" + entry.name + "]" : entry.name;
  // At 79 characters a name spans 79 / 16 + 1 = 5 columns, exactly a row; one of 80 would ask for
  // 6 and fit nowhere.
  if (name.size() > kLongestShownName) name.resize(kLongestShownName);
  return name;
}

// The entries in the order shown: "." and "..", then the rest sorted.
std::vector<ListingEntry> orderedEntries(std::string_view directory,
                                         std::vector<ListingEntry> entries) {
  std::erase_if(entries, [](const ListingEntry& e) { return e.name == "." || e.name == ".."; });
  std::sort(entries.begin(), entries.end(), byFoldedName);
  // Added after the sort, because a name such as "!x" would sort ahead of the dots.
  if (directory != "/") {
    entries.insert(entries.begin(), {ListingEntry{".", true, 0}, ListingEntry{"..", true, 0}});
  }
  return entries;
}

std::vector<std::string> nameRows(const std::vector<ListingEntry>& entries) {
  std::vector<std::string> rows;
  std::string row;
  int used = 0;  // columns of the current row taken
  for (const ListingEntry& entry : entries) {
    const std::string name = shownName(entry);
    // The extra 1 keeps a blank between names: 15 characters take one column, 16 take two.
    const int span = static_cast<int>(name.size()) / kListingColumnWidth + 1;
    // A span is at most 5, so this can't hold while the row is empty, and no empty row is pushed.
    if (used + span > kColumnsPerRow) {
      rows.push_back(withoutTrailingBlanks(row));
      row.clear();
      used = 0;
    }
    row += name;
    row.append(static_cast<std::size_t>(span * kListingColumnWidth) - name.size(), ' ');
    used += span;
  }
  if (used > 0) rows.push_back(withoutTrailingBlanks(row));
  return rows;
}

}  // namespace

std::string groupedNumber(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 1234567, before i = 1 (6
    // left) and i = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

bool isWideListingCommand(std::string_view command) {
  std::string text = lowered(command);
  std::erase(text, ' ');
  if (!text.starts_with("dir")) return false;
  const std::string switches = text.substr(3);
  return switches == "/w/p" || switches == "/p/w";
}

std::vector<std::string> wideListingLines(std::string_view directory,
                                          std::vector<ListingEntry> entries, uint64_t bytesFree) {
  const std::vector<ListingEntry> shown = orderedEntries(directory, std::move(entries));
  uint64_t bytes = 0;
  // Runs over the ordered list, so "." and ".." are in the footer's count but add no bytes.
  for (const ListingEntry& entry : shown) bytes += entry.directory ? 0 : entry.size;
  std::vector<std::string> lines = {"", " Directory of " + std::string(directory), ""};
  for (std::string& row : nameRows(shown)) lines.push_back(std::move(row));
  lines.push_back(padLeft(std::to_string(shown.size()), 9) + " file(s)" +
                  padLeft(groupedNumber(bytes), 15) + " bytes");
  lines.push_back(padLeft(groupedNumber(bytesFree), 32) + " bytes free");
  return lines;
}

std::vector<ListingStep> pageListing(const std::vector<std::string>& lines,
                                     std::string_view directory) {
  std::vector<ListingStep> steps;
  int rows = 0;
  for (const std::string& line : lines) {
    // Tested before a line is added, so a listing that ends exactly on a full screen gets no pause
    // after it.
    if (rows == kListingPageRows) {
      steps.push_back({ListingStep::Kind::pause, std::string(kListingPausePrompt)});
      steps.push_back({ListingStep::Kind::line, "(continuing " + std::string(directory) + ")"});
      rows = 1;
    }
    steps.push_back({ListingStep::Kind::line, line});
    ++rows;
  }
  return steps;
}

}  // namespace zonedial
