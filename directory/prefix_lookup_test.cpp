/*
 * Checks the local-call lookup against the fixture's tables along two routes: the console's steps,
 * findCity and then checkLocalArea, and the plain reader behind lookUpPrefix and localPrefixes.
 * check() drives the console route and keeps the step and city it ends with. The sweeps set those
 * results against the tables first, and then against the plain reader's answers for the same
 * numbers and codes.
 */
#include "directory/prefix_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing/scripted_frontend.h"
#include "directory/directory_stream.h"
#include "directory/exchange_tables_test_fixture.h"
#include "platform/files/memory_file_system.h"

namespace zonedial {
namespace {

using testing::localAreaFor;
using testing::prefixTable;

// The step the walk ended on, and the city it left in the session even when the call is not local.
struct Outcome {
  Step entry;
  std::string cityName;
};

class LookupTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the front-end and files exist before the
  // console, and the console before the session made from it.
  LookupTest() : console_(frontend_, files_, {}), program_(console_) {
    console_.setDataRecords(directoryStream());
  }

  // One entry as the prompt hands it over: the stream rewound, then the walk.
  Outcome check(float prefix, const std::string& homeCode) {
    // findCity and checkLocalArea take their input from the session, so both fields are set before
    // the walk starts.
    program_.prefix = prefix;
    program_.HomeCode = homeCode;
    // The walk is a single forward pass; without this the second check would start where the first
    // one stopped.
    console_.rewindData();
    Step entry = findCity(program_);
    // checkLocalArea reads on from the position findCity left just behind the matched prefix, so
    // it runs straight after a match and not at all without one.
    if (entry == Step::checkLocalArea) entry = checkLocalArea(program_);
    return {entry, program_.cityName};
  }

  fakes::ScriptedFrontend frontend_;  // a keyboard with nothing to give
  platform::MemoryFileSystem files_;
  Console console_;
  SessionState program_;
};

// The fourteen codes of homeCodes() in their order, then some outside that list, such as "sa",
// which differs from "SA" only in case.
const std::vector<std::string> kHomeCodes = {"A", "B",  "BP", "C", "F",  "GG", "I",  "NB", "O",
                                             "P", "SA", "S",  "T", "YL", "X",  "sa", ""};

// Every prefix with every home code, against the tables' own answer.
TEST_F(LookupTest, EveryPrefixWithEveryHomeCode) {
  for (const auto& list : prefixTable()) {
    for (int prefix : list.prefixes) {
      if (prefix <= 99) continue;  // the prompt never hands these over
      for (const std::string& code : kHomeCodes) {
        const auto& names = localAreaFor(code).names;
        const bool local = std::find(names.begin(), names.end(), list.city) != names.end();
        const Outcome outcome = check(static_cast<float>(prefix), code);
        EXPECT_EQ(outcome.entry, local ? Step::showLocal : Step::showNotLocal)
            << prefix << " from \"" << code << "\"";
        // The city is set before the local areas are read, so it must be right for both outcomes.
        // It also means no prefix checked here may stand in the lists of two cities, as the walk
        // stops at the first.
        EXPECT_EQ(outcome.cityName, list.city) << prefix;
      }
    }
  }
}

// None of these numbers is in a list, so the walk runs through to the last one and leaves its city
// behind. The fractions must match no neighbouring whole number.
TEST_F(LookupTest, NumbersInNoListEndWithTheLastCity) {
  for (float prefix : {100.0f, 250.5f, 99.5f, 998.5f, 1000.0f}) {
    const Outcome outcome = check(prefix, "SA");
    EXPECT_EQ(outcome.entry, Step::showNotLocal) << prefix;
    EXPECT_EQ(outcome.cityName, "Westminster") << prefix;
  }
}

// The plain reader the command line uses walks to the same outcome as the
// console, for every number the prompt hands over and a fraction.
TEST_F(LookupTest, PlainWalkAgreesWithConsoleWalk) {
  // Two fractions and the 900 whole numbers from 100 to 999: 902 numbers, each tried with all 17
  // codes.
  std::vector<float> numbers = {250.5F, 99.5F};
  for (int n = 100; n <= 999; ++n) numbers.push_back(static_cast<float>(n));
  for (const std::string& code : kHomeCodes) {
    for (float prefix : numbers) {
      const Outcome screens = check(prefix, code);
      const PrefixAnswer answer = lookUpPrefix(prefix, code);
      EXPECT_EQ(answer.local, screens.entry == Step::showLocal) << prefix << " " << code;
      // For a number in no list the console leaves the last list's city in cityName, while the
      // plain answer has a city only when found, so the two are compared only then.
      if (answer.found) {
        EXPECT_EQ(answer.city, screens.cityName) << prefix << " " << code;
      }
    }
  }
  // The loop passes over the city when nothing is found, so a missing match is asserted here
  // directly.
  EXPECT_FALSE(lookUpPrefix(100, "SA").found);
  EXPECT_FALSE(lookUpPrefix(250.5F, "I").found);
}

// The local list of each home code against the tables written out by hand.
TEST(LocalPrefixes, EveryHomeCode) {
  for (const std::string& code : kHomeCodes) {
    const auto& names = localAreaFor(code).names;
    std::vector<CityPrefixes> expected;
    for (const auto& list : prefixTable()) {
      if (std::find(names.begin(), names.end(), list.city) == names.end()) continue;
      CityPrefixes city{std::string(list.city), {}};
      for (int prefix : list.prefixes) {
        if (prefix >= 100) city.prefixes.push_back(prefix);
      }
      // A city is added even if no prefix passed the test above, whereas localPrefixes leaves such
      // cities out. The comparison therefore counts on each local city having a prefix of at least
      // 100.
      expected.push_back(city);
    }
    const std::vector<CityPrefixes> found = localPrefixes(code);
    // Fatal, because the loop below indexes expected by the size of found.
    ASSERT_EQ(found.size(), expected.size()) << code;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].city, expected[i].city) << code;
      EXPECT_EQ(found[i].prefixes, expected[i].prefixes) << code << " " << found[i].city;
    }
  }
}

TEST(HomeCodes, TheFourteenInTheirOrder) {
  // begin() and end() come from two separate calls, which form one range only because both spans
  // view the same storage.
  const std::vector<std::string_view> codes(homeCodes().begin(), homeCodes().end());
  EXPECT_EQ(codes, (std::vector<std::string_view>{"A", "B", "BP", "C", "F", "GG", "I", "NB", "O",
                                                  "P", "SA", "S", "T", "YL"}));
}

}  // namespace
}  // namespace zonedial
