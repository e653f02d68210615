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

struct Outcome {
  Entry entry;
  std::string cityName;
};

class LookupTest : public ::testing::Test {
 protected:
  LookupTest() : console_(frontend_, files_, {}), program_(console_) {
    console_.setDataRecords(directoryStream());
  }

  // One entry as the prompt hands it over: the stream rewound, then the walk.
  Outcome check(float prefix, const std::string& homeCode) {
    program_.prefix = prefix;
    program_.HomeCode = homeCode;
    console_.rewindData();
    Entry entry = findCity(program_);
    if (entry == Entry::checkLocalArea) entry = checkLocalArea(program_);
    return {entry, program_.cityName};
  }

  fakes::ScriptedFrontend frontend_;  // a keyboard with nothing to give
  platform::MemoryFileSystem files_;
  Console console_;
  Program program_;
};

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
        EXPECT_EQ(outcome.entry, local ? Entry::showLocal : Entry::showNotLocal)
            << prefix << " from \"" << code << "\"";
        EXPECT_EQ(outcome.cityName, list.city) << prefix;
      }
    }
  }
}

TEST_F(LookupTest, NumbersInNoListEndWithTheLastCity) {
  for (float prefix : {100.0f, 250.5f, 99.5f, 998.5f, 1000.0f}) {
    const Outcome outcome = check(prefix, "SA");
    EXPECT_EQ(outcome.entry, Entry::showNotLocal) << prefix;
    EXPECT_EQ(outcome.cityName, "Westminster") << prefix;
  }
}

}  // namespace
}  // namespace zonedial
