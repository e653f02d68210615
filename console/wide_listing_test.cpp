/*
 * Checks the wide listing from recognising the command to placing the pauses. Whole lines are
 * compared, so a change to padding, column width or footer layout shows up here. The paging test
 * feeds in plain numbered lines instead of a real listing, which lets it count what is shown
 * before each pause.
 */
#include "console/wide_listing.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(WideListingTest, RecognisesTheCommandInItsSpellings) {
  struct Case {
    const char* command;
    bool wide;
  };
  // A switch missing, a switch too many or a letter after "dir" must all be refused, as must an
  // empty command.
  const Case cases[] = {
      {"dir/w/p", true}, {"DIR /W /P", true}, {"dir /p/w", true},   {" dir/w/p ", true},
      {"dir", false},    {"dir/w", false},    {"dir/w/p/s", false}, {"dirx/w/p", false},
      {"ls", false},     {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWideListingCommand(c.command), c.wide) << c.command;
}

TEST(WideListingTest, NamesInFiveColumnsWithHeaderAndFooter) {
  // The footer follows from these: 6 entries and the two dots make 8, and 1200 + 34 + 4 + 0 + 3 =
  // 1,241 bytes, with the 4096 of the directory left out.
  const std::vector<ListingEntry> entries = {
      {"notes.txt", false, 1200}, {"Archive", true, 4096}, {"b.TXT", false, 34},
      {"config.zd2", false, 4},   {"a", false, 0},         {"Graphics.zd2", false, 3},
  };
  const std::vector<std::string> expected = {
      "",
      " Directory of /home/user",
      "",
      "[.]             [..]            a               [Archive]       b.TXT",
      "config.zd2      Graphics.zd2    notes.txt",
      "        8 file(s)          1,241 bytes",
      "                     123,456,789 bytes free",
  };
  EXPECT_EQ(wideListingLines("/home/user", entries, 123456789), expected);
}

TEST(WideListingTest, TheRootHasNoParentAndDotsAreNotRepeated) {
  // The dots are passed in on purpose: the root must drop them, and any other directory must show
  // them once.
  const std::vector<ListingEntry> entries = {{"..", true, 0}, {"etc", true, 0}, {".", true, 0}};
  const auto lines = wideListingLines("/", entries, 0);
  // Index 3 is the first row of names, after a blank line, the header and another blank line.
  EXPECT_EQ(lines[3], "[etc]");
  EXPECT_EQ(lines[4], "        1 file(s)              0 bytes");
  EXPECT_EQ(wideListingLines("/x", entries, 0)[3], "[.]             [..]            [etc]");
}

TEST(WideListingTest, LongNamesTakeTheColumnsTheyNeed) {
  const std::string sixteen(16, 'b');
  const std::string huge(200, 'c');
  // The four short names use 4 columns; the 16 letters need 2 and start a new row. The huge name,
  // cut to 79, needs all 5, so it stands alone and pushes "z" on.
  const std::vector<ListingEntry> entries = {
      {"a1", false, 0},    {"a2", false, 0}, {"a3", false, 0}, {"a4", false, 0},
      {sixteen, false, 0}, {huge, false, 0}, {"z", false, 0},
  };
  const auto lines = wideListingLines("/", entries, 0);
  EXPECT_EQ(lines[3], "a1              a2              a3              a4");
  EXPECT_EQ(lines[4], sixteen);
  EXPECT_EQ(lines[5], huge.substr(0, 79));
  EXPECT_EQ(lines[6], "z");
}

TEST(WideListingTest, GroupedNumbers) {
  EXPECT_EQ(groupedNumber(0), "0");
  EXPECT_EQ(groupedNumber(999), "999");
  EXPECT_EQ(groupedNumber(1000), "1,000");
  // The largest uint64_t, whose 20 digits leave a first group of two.
  EXPECT_EQ(groupedNumber(18446744073709551615ull), "18,446,744,073,709,551,615");
}

std::vector<std::string> numberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i));
  return lines;
}

TEST(WideListingTest, PausesAfterEachFullScreenWhenMoreFollows) {
  struct Case {
    int lines;
    std::vector<int> pausesAfter;  // the listing lines shown before each pause
  };
  // The edges are 23 and 45 (23 + 22), which fill a screen exactly and add no pause; one line more
  // does.
  const Case cases[] = {
      {5, {}}, {23, {}}, {24, {23}}, {45, {23}}, {46, {23, 45}}, {70, {23, 45, 67}},
  };
  for (const Case& c : cases) {
    const auto steps = pageListing(numberedLines(c.lines), "/d");
    std::vector<int> pauses;
    int shown = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].kind == ListingStep::Kind::pause) {
        EXPECT_EQ(steps[i].text, "Press any key to continue . . .");
        // Stops the test before the next line reads past the end, should a pause come last.
        ASSERT_LT(i + 1, steps.size());
        EXPECT_EQ(steps[i + 1].text, "(continuing /d)");
        pauses.push_back(shown);
        // Steps over the "(continuing /d)" line, which isn't one of the numbered lines and must
        // not be counted.
        ++i;
      } else {
        EXPECT_EQ(steps[i].text, std::to_string(++shown));
      }
    }
    EXPECT_EQ(shown, c.lines);
    EXPECT_EQ(pauses, c.pausesAfter) << c.lines;
  }
}

}  // namespace
}  // namespace zonedial::platform
