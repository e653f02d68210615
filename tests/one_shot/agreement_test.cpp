// --check must say what the screens say: for every number from 100 to 999
// and every home area, one headless session typing them all is set against
// one --check run asking for them all.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

struct Verdict {
  bool local = false;
  std::string city;  // the screens name the city only when it is local
  bool operator==(const Verdict&) const = default;
};

using Verdicts = std::map<int, Verdict>;

constexpr int kLowest = 100, kHighest = 999;

const std::vector<std::string> kHomeCodes = {"A",  "B", "BP", "C",  "F", "GG", "I",
                                             "NB", "O", "P",  "SA", "S", "T",  "YL"};

int pairsCompared = 0, pairsDiffering = 0;

std::string everyNumberTyped() {
  std::string keys;
  for (int n = kLowest; n <= kHighest; ++n) keys += std::to_string(n) + "\n";
  return keys + "0\n";
}

// The outcome screens: " 241 is in Santa Ana" over LOCAL, or the not-local line.
Verdicts sessionVerdicts(const RunResult& session) {
  static const std::regex local(R"(^ (\d+) is in (.+)$)");
  static const std::regex notLocal(R"(^ (\d+) is not in your calling district!$)");
  Verdicts verdicts;
  for (const Snapshot& snapshot : session.snapshots) {
    if (snapshot.event != "pause=2000") continue;
    for (const std::string& row : snapshot.rows) {
      std::smatch match;
      if (std::regex_match(row, match, local)) {
        verdicts[std::stoi(match[1])] = {true, match[2]};
      } else if (std::regex_match(row, match, notLocal)) {
        verdicts[std::stoi(match[1])] = {false, ""};
      }
    }
  }
  return verdicts;
}

// "241 is in Santa Ana: local from ...", "... not local from ...", or not a prefix.
Verdicts checkVerdicts(const std::string& out) {
  static const std::regex line(R"((\d+) is in (.+): (local|not local) from .*)");
  Verdicts verdicts;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string text = out.substr(start, end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    std::smatch match;
    if (std::regex_match(text, match, line)) {
      const bool isLocal = match[3] == "local";
      verdicts[std::stoi(match[1])] = {isLocal, isLocal ? std::string(match[2]) : ""};
    } else if (const auto space = text.find(' '); space != std::string::npos) {
      verdicts[std::stoi(text.substr(0, space))] = {false, ""};
    }
  }
  return verdicts;
}

RunResult session(const std::string& settingsLine) {
  WorkDir dir;
  dir.write("Graphics.zd2", "C\r\n");
  dir.write("config.zd2", settingsLine);
  RunOptions options;
  options.timeoutSeconds = 120;
  return runBuiltProgram(dir, everyNumberTyped(), options);
}

RunResult check(const WorkDir& dir, const std::vector<std::string>& extra) {
  RunOptions options;
  options.arguments = {"--check"};
  for (int n = kLowest; n <= kHighest; ++n) options.arguments.push_back(std::to_string(n));
  options.arguments.insert(options.arguments.end(), extra.begin(), extra.end());
  return runBuiltProgram(dir, "", options);
}

void expectAgreement(const RunResult& screens, const RunResult& answers, const std::string& how) {
  ASSERT_EQ(screens.exitStatus, 0) << how << screens.standardError;
  ASSERT_EQ(answers.exitStatus, 1) << how << answers.standardError;  // some are never local
  const Verdicts fromScreens = sessionVerdicts(screens);
  const Verdicts fromCheck = checkVerdicts(answers.trailing);
  for (int n = kLowest; n <= kHighest; ++n) {
    ++pairsCompared;
    const auto screen = fromScreens.find(n);
    const auto answer = fromCheck.find(n);
    const bool same = screen != fromScreens.end() && answer != fromCheck.end() &&
                      screen->second == answer->second;
    if (same) continue;
    ++pairsDiffering;
    ADD_FAILURE() << how << ": " << n << " differs";
  }
}

// config.zd2 as the screens read it, odd values included: small letters,
// an unknown code, the empty item, quotes and blanks around the value.
TEST(CheckAgreesWithScreens, HomeFromSettingsFile) {
  std::vector<std::string> lines = {"sa\r\n",     "X\r\n",      "\r\n",
                                    "\"SA\"\r\n", "  GG  \r\n", "T,SA\r\n"};
  lines.reserve(lines.size() + kHomeCodes.size());
  for (const std::string& code : kHomeCodes) lines.push_back(code + "\r\n");
  for (const std::string& line : lines) {
    WorkDir dir;
    dir.write("config.zd2", line);
    expectAgreement(session(line), check(dir, {}), "config.zd2 " + line);
  }
}

// --home wins over config.zd2, which here holds a code the screens would
// take for the last list.
TEST(CheckAgreesWithScreens, HomeFromOption) {
  for (const std::string& code : kHomeCodes) {
    WorkDir dir;
    dir.write("config.zd2", "X\r\n");
    expectAgreement(session(code + "\r\n"), check(dir, {"--home", code}), "--home " + code);
  }
}

class AgreementFigure : public ::testing::Environment {
 public:
  void TearDown() override {
    if (pairsCompared == 0) return;
    std::cout << "--check against the screens: " << pairsCompared << " pairs compared, "
              << pairsDiffering << " differing\n";
  }
};
const auto* const kFigure = ::testing::AddGlobalTestEnvironment(new AgreementFigure);

}  // namespace
}  // namespace zonedial::e2e
