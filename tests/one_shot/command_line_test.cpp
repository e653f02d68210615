// The answers' exit statuses and messages as a script meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

struct Case {
  std::vector<std::string> arguments;
  std::optional<std::string> settings;  // config.zd2's bytes, when there is one
  int status;
  std::string out;         // exact standard output
  std::string errorNames;  // standard error holds this ("" for none at all)
};

RunResult answer(const Case& c) {
  WorkDir dir;
  if (c.settings) dir.write("config.zd2", *c.settings);
  RunOptions options;
  options.arguments = c.arguments;
  return runBuiltProgram(dir, "", options);
}

TEST(OneShotAnswers, StatusAndMessages) {
  const std::vector<Case> cases = {
      {{"--check", "241", "--home", "SA"},
       {},
       0,
       "241 is in Santa Ana: local from Santa Ana (SA)\n",
       ""},
      {{"--check", "255", "--home", "SA"},
       {},
       1,
       "255 is in Brea: not local from Santa Ana (SA)\n",
       ""},
      {{"--check", "555", "--home", "SA"},
       {},
       1,
       "555 is not a prefix of the Greater Brisavale directory\n",
       ""},
      {{"--check", "241", "649"},
       "SA\r\n",
       0,
       "241 is in Santa Ana: local from Santa Ana (SA)\n"
       "649 is in Silverado: local from Santa Ana (SA)\n",
       ""},
      // An odd settings value is taken as the screens take it, and said so.
      {{"--check", "649"},
       "sa\r\n",
       0,
       "649 is in Silverado: local from \"sa\", which counts as Yorba Linda (YL)\n",
       ""},
      {{"--check", "692"},
       "\r\n",
       1,
       "692 is in Yorba Linda: not local from \"\", which counts as Yorba Linda (YL)\n",
       ""},
      // Code page 437 in the settings file comes out as UTF-8.
      {{"--check", "649"},
       "\x82\r\n",
       0,
       "649 is in Silverado: local from \"\xc3\xa9\", which counts as Yorba Linda (YL)\n",
       ""},
      // An editor's byte-order mark before the value is passed over.
      {{"--check", "241"},
       "\xEF\xBB\xBFSA\r\n",
       0,
       "241 is in Santa Ana: local from Santa Ana (SA)\n",
       ""},
      {{"--check", "241"},
       "\xEF\xBB\xBF\"SA\"\r\n",
       0,
       "241 is in Santa Ana: local from Santa Ana (SA)\n",
       ""},
      // A long value is quoted back cut, whatever the file holds.
      {{"--check", "649"},
       std::string(100000, 'q') + "\r\n",
       0,
       "649 is in Silverado: local from \"" + std::string(39, 'q') +
           "\u2026\", which counts as Yorba Linda (YL)\n",
       ""},
      {{"--check", "649", "--json"},
       std::string(100000, 'q') + "\r\n",
       0,
       "[\n{\"prefix\": 649, \"city\": \"Silverado\", \"local\": true, \"home\": \"" +
           std::string(39, 'q') + "\u2026\", \"counts_as\": \"YL\"}\n]\n",
       ""},
      {{"--home=GG", "--check", "241"},
       {},
       0,
       "241 is in Santa Ana: local from Garden Grove (GG)\n",
       ""},
      // --home wins over the settings file.
      {{"--check", "241", "--home", "T"},
       "SA\r\n",
       1,
       "241 is in Santa Ana: not local from Trabuco (T)\n",
       ""},
      // A bad argument is named; the good ones are still answered.
      {{"--check", "12", "241", "--home", "SA"},
       {},
       2,
       "241 is in Santa Ana: local from Santa Ana (SA)\n",
       "'12': not a three-digit prefix"},
      {{"--check", "1000", "--home", "SA"}, {}, 2, "", "'1000': not a three-digit prefix"},
      {{"--check", "abc", "--home", "SA"}, {}, 2, "", "'abc': not a three-digit prefix"},
      {{"--check", "099", "--home", "SA"}, {}, 2, "", "'099': not a three-digit prefix"},
      {{"--check", "-5", "--home", "SA"}, {}, 2, "", "'-5': not a three-digit prefix"},
      {{"--check", "24 1", "--home", "SA"}, {}, 2, "", "'24 1': not a three-digit prefix"},
      {{"--check", std::string(1000, '7'), "--home", "SA"},
       {},
       2,
       "",
       "zonedial: '" + std::string(39, '7') + "\u2026': not a three-digit prefix"},
      {{"--check", std::string(1000, '7'), "--home", "SA", "--json"},
       {},
       2,
       "[\n{\"argument\": \"" + std::string(39, '7') +
           "\u2026\", \"error\": \"not a three-digit prefix\"}\n]\n",
       "\u2026': not a three-digit prefix"},
      {{"--check", "241", "--home", std::string(1000, 'Q')},
       {},
       2,
       "",
       "unknown home area '" + std::string(39, 'Q') + "\u2026' (one of:"},
      {{"--check", "241", "--" + std::string(1000, 'z')},
       {},
       2,
       "",
       "unknown argument '--" + std::string(37, 'z') + "\u2026'"},
      // No home area: both ways are named.
      {{"--check", "241"}, {}, 2, "", "give --home CODE, or write config.zd2"},
      {{"--check", "241"}, "", 2, "", "config.zd2 holds no home area"},
      // Usage errors.
      {{"--check", "--home", "SA"}, {}, 2, "", "--check needs at least one prefix"},
      {{"--check", "241", "--list", "--home", "SA"}, {}, 2, "", "not both"},
      {{"--json"}, {}, 2, "", "--json and --home go with --check or --list"},
      {{"--check", "241", "--interface", "headless"}, {}, 2, "", "'--interface' does not go"},
      {{"--check", "241", "--home"}, {}, 2, "", "--home needs a home-area code"},
      {{"--check", "241", "--json", "--home", "SA"},
       {},
       0,
       "[\n{\"prefix\": 241, \"city\": \"Santa Ana\", \"local\": true, \"home\": \"SA\"}\n]\n",
       ""},
      {{"--check", "555", "x", "--json", "--home", "SA"},
       {},
       2,
       "[\n{\"prefix\": 555, \"city\": null, \"local\": false, \"home\": \"SA\"},\n"
       "{\"argument\": \"x\", \"error\": \"not a three-digit prefix\"}\n]\n",
       "'x': not a three-digit prefix"},
      // JSON escapes what the settings file may hold.
      {{"--check", "241", "--json"},
       "A\\\"B\r\n",
       1,
       "[\n{\"prefix\": 241, \"city\": \"Santa Ana\", \"local\": false, \"home\": "
       "\"A\\\\\\\"B\", \"counts_as\": \"YL\"}\n]\n",
       ""},
      {{"--list", "--home", "NB", "--json"}, {}, 0, "", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    const RunResult result = answer(c);
    EXPECT_EQ(result.exitStatus, c.status) << shown << result.standardError;
    if (!c.out.empty() || c.status == 2) {
      EXPECT_EQ(result.trailing, c.out) << shown;
    }
    if (c.errorNames.empty()) {
      EXPECT_EQ(result.standardError, "") << shown;
    } else {
      EXPECT_NE(result.standardError.find(c.errorNames), std::string::npos)
          << shown << result.standardError;
    }
    EXPECT_TRUE(result.snapshots.empty()) << shown << ": no screen is shown";
    // Values are quoted back cut, so no message grows with what was given.
    EXPECT_LT(result.standardError.size(), 300U) << shown;
  }
}

// Only the fourteen codes of the setup program are taken from --home.
TEST(OneShotAnswers, UnknownHomeOptionRefused) {
  for (const char* code : {"X", "", "YL ", " SA", "Santa Ana", "\"SA\"", "SAX"}) {
    const RunResult result = answer({{"--check", "241", "--home", code}, "SA\r\n", 2, "", ""});
    EXPECT_EQ(result.exitStatus, 2) << code;
    EXPECT_EQ(result.trailing, "") << code;
    EXPECT_NE(result.standardError.find("unknown home area"), std::string::npos) << code;
  }
}

// One rule for every option, and every refusal quotes what was typed and
// points to --help.
TEST(OneShotAnswers, OneOptionRule) {
  const std::string hint = "Try 'zonedial --help'.\n";
  struct Row {
    std::vector<std::string> arguments;
    std::optional<std::string> settings;
    int status;
    std::string out;  // standard output holds this
    std::string err;  // all of standard error
  };
  const std::vector<Row> rows = {
      {{"--check", "--home", "SA"},
       {},
       2,
       "",
       "zonedial: --check needs at least one prefix\n" + hint},
      {{"--check=241", "--home", "SA"},
       {},
       2,
       "",
       "zonedial: option '--check' takes no value (given '241')\n" + hint},
      // After "--" an argument is a prefix even when it looks like an option.
      {{"--home", "SA", "--check", "--", "--json"},
       {},
       2,
       "",
       "zonedial: '--json': not a three-digit prefix (100 to 999)\n" + hint},
      {{"--home=SA", "--", "241", "--check"},
       {},
       2,
       "",
       "zonedial: --json and --home go with --check or --list\n" + hint},
      {{"--list", "241", "--home", "SA"},
       {},
       2,
       "",
       "zonedial: '241' does not go with --list\n" + hint},
      {{"-h"}, {}, 0, "Usage: zonedial ", ""},
      {{"--check", "241", "-h"}, {}, 0, "Usage: zonedial ", ""},
      // Codes in either case, shown in capitals.
      {{"--check", "241", "--home", "sa"}, {}, 0, "local from Santa Ana (SA)\n", ""},
      {{"--list", "--home=gg", "--json"}, {}, 0, "{\"home\": \"GG\", \"cities\"", ""},
      {{"--check", "241", "--home", "SA "},
       {},
       2,
       "",
       "zonedial: unknown home area 'SA ' (one of: A B BP C F GG I NB O P SA S T YL)\n" + hint},
      {{"--check", "241", "--home", "S\x1b[2JA"},
       {},
       2,
       "",
       "zonedial: unknown home area 'S\\x1b[2JA' (one of: A B BP C F GG I NB O P SA S T YL)\n" +
           hint},
      {{"--check", "\xff\xfe", "--json", "--home", "SA"},
       {},
       2,
       "{\"argument\": \"\\ufffd\\ufffd\", \"error\"",
       "zonedial: '\\xff\\xfe': not a three-digit prefix (100 to 999)\n" + hint},
      // A settings value that is none of the fourteen says what it counts as.
      {{"--check", "241", "--json"}, "sa\r\n", 1, "\"home\": \"sa\", \"counts_as\": \"YL\"}", ""},
      {{"--list", "--json"}, "sa\r\n", 0, "{\"home\": \"sa\", \"counts_as\": \"YL\", ", ""},
      {{"--list", "--json"}, "SA\r\n", 0, "{\"home\": \"SA\", \"cities\"", ""},
  };
  for (const Row& row : rows) {
    std::string shown;
    for (const auto& a : row.arguments) shown += a + " ";
    const RunResult result = answer({row.arguments, row.settings, row.status, "", ""});
    EXPECT_EQ(result.exitStatus, row.status) << shown << result.standardError;
    EXPECT_NE(result.trailing.find(row.out), std::string::npos) << shown << result.trailing;
    EXPECT_EQ(result.standardError, row.err) << shown;
    EXPECT_EQ(result.trailing.find('\xff'), std::string::npos) << shown << ": UTF-8 only";
  }
}

// --directory reads the settings of that directory, not of the one started in.
TEST(OneShotAnswers, DirectoryOptionChoosesTheSettings) {
  WorkDir elsewhere;
  elsewhere.write("config.zd2", "T\r\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--directory", elsewhere.path().string(), "--check", "241"},
        std::vector<std::string>{"--check", "241", "--directory=" + elsewhere.path().string()}}) {
    const RunResult result = answer({arguments, "SA\r\n", 1, "", ""});
    EXPECT_EQ(result.exitStatus, 1) << result.standardError;
    EXPECT_EQ(result.trailing, "241 is in Santa Ana: not local from Trabuco (T)\n");
  }
  const RunResult missing = answer(
      {{"--directory", (elsewhere.path() / "none").string(), "--check", "241"}, {}, 2, "", ""});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.standardError.find("cannot enter"), std::string::npos) << missing.standardError;
}

using CityPrefixes = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The --list text: a heading, then a city in the first 18 columns and its
// prefixes, continued on lines that begin with blanks.
CityPrefixes listed(const std::string& text) {
  CityPrefixes cities;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    if (line[0] != ' ') {
      std::string city = line.substr(0, 18);
      city.erase(city.find_last_not_of(' ') + 1);
      cities.push_back({city, {}});
    }
    std::istringstream numbers(line.substr(18));
    for (std::string number; numbers >> number;) cities.back().second.push_back(number);
  }
  return cities;
}

// The cities and prefixes that --check calls local, in the order met.
CityPrefixes checkedLocal(const std::string& text) {
  CityPrefixes cities;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(": local from ");
    if (colon == std::string::npos) continue;
    const std::size_t name = std::string_view("241 is in ").size();
    const std::string city = line.substr(name, colon - name);
    auto known = std::find_if(cities.begin(), cities.end(),
                              [&](const auto& entry) { return entry.first == city; });
    if (known == cities.end()) known = cities.insert(cities.end(), {city, {}});
    known->second.push_back(line.substr(0, 3));
  }
  return cities;
}

// The list holds exactly the prefixes --check calls local, each under its city.
TEST(OneShotAnswers, ListAgreesWithCheck) {
  for (const char* code : {"A", "NB", "SA", "T", "YL"}) {
    const RunResult list = answer({{"--list", "--home", code}, {}, 0, "", ""});
    ASSERT_EQ(list.exitStatus, 0) << code << list.standardError;
    std::vector<std::string> arguments = {"--check", "--home", code};
    for (int n = 100; n <= 999; ++n) arguments.push_back(std::to_string(n));
    const RunResult check = answer({arguments, {}, 1, "", ""});
    auto fromList = listed(list.trailing);
    auto fromCheck = checkedLocal(check.trailing);
    for (auto* cities : {&fromList, &fromCheck}) {
      std::sort(cities->begin(), cities->end());
      for (auto& entry : *cities) std::sort(entry.second.begin(), entry.second.end());
    }
    EXPECT_EQ(fromList, fromCheck) << code;
  }
}

}  // namespace
}  // namespace zonedial::e2e
