/*
 * Answers prefix questions from the command line in three stages. parseOneShot turns the arguments
 * into a request or a complaint, answerOneShot turns a request and a home code into output text,
 * error text and a status, and runOneShot writes these out. A code given with --home has been
 * checked, but one from the settings file can be any text, so the helpers that print a code allow
 * for an unknown one. Text and JSON answers come from the same lookups and differ only in how they
 * are put together.
 */
#include "app/one_shot.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "console/errors.h"
#include "directory/directory_stream.h"
#include "directory/prefix_lookup.h"
#include "launch/command_output.h"
#include "launch/option_table.h"
#include "launch/session_options.h"
#include "platform/codes/cp437.h"
#include "platform/codes/message_value.h"
#include "platform/files/file_system.h"
#include "settings/setting_choices.h"
#include "settings/settings_files.h"

namespace zonedial {

namespace {

constexpr std::string_view kNoHome =
    "zonedial: no home area: give --home CODE, or write config.zd2 in the working directory "
    "(zonedial-setup does)\n";
constexpr std::string_view kUsageHint = "Try 'zonedial --help'.\n";
constexpr std::size_t kListWidth = 78;
constexpr std::size_t kCityColumn = 18;  // the longest city name and a blank

std::string codeList() {
  std::string list;
  for (std::string_view code : homeCodes()) {
    if (!list.empty()) list += ' ';
    list += code;
  }
  return list;
}

// Compares exactly, so small letters do not match. A --home code already has the table's spelling
// when it gets here; a settings-file code is compared just as it was read.
bool isHomeCode(std::string_view code) {
  const auto codes = homeCodes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// --- the command line -----------------------------------------------------------------

// The value of --home, checked against the fourteen codes.
bool takeHome(const Argument& arg, OneShotCommand& command) {
  // parseOneShot lets a --home without a value through to here, so that this complaint can list
  // the codes.
  if (arg.kind == Argument::Kind::missingValue) {
    command.complaint = "--home needs a home-area code (one of: " + codeList() + ")";
    return false;
  }
  const auto choice = findCode(arg.value, kHomeAreas);
  if (!choice) {
    command.complaint =
        "unknown home area " + platform::quotedValue(arg.value) + " (one of: " + codeList() + ")";
    return false;
  }
  // Stores the table's spelling, not the typed one, because later comparisons are exact. If --home
  // is given twice, the last one wins.
  command.request.home = std::string(choice->code);
  return true;
}

// Malformed uses count too: a --home without a value or a --json with one still marks the line as
// one-shot, so the complaint comes from parseOneShot.
bool oneShotOption(const Argument& arg) {
  const bool option = arg.kind == Argument::Kind::option ||
                      arg.kind == Argument::Kind::missingValue ||
                      arg.kind == Argument::Kind::valueNotTaken;
  return option && (arg.name == "--check" || arg.name == "--list" || arg.name == "--json" ||
                    arg.name == "--home");
}

// What is wrong with the options together, or empty.
std::string combinationComplaint(bool check, bool list, const std::vector<std::string>& prefixes) {
  // After the first two tests exactly one of check and list is true, and the later tests rely on
  // that.
  if (check && list) return "give either --check or --list, not both";
  if (!check && !list) return "--json and --home go with --check or --list";
  if (list && !prefixes.empty()) {
    return platform::quotedValue(prefixes.front()) + " does not go with --list";
  }
  if (check && prefixes.empty()) return "--check needs at least one prefix";
  return {};
}

// --- the answers ----------------------------------------------------------------------

// A prefix as the prompt would hand it to the lookup: three digits, 100 to 999.
std::optional<int> prefixNumber(std::string_view typed) {
  // The length test comes first, so the indexing below stays in range even for an empty argument.
  // "714" gives 700 + 10 + 4; "099", "71" and "7140" give nothing.
  if (typed.size() != 3 || typed[0] < '1' || typed[0] > '9') return std::nullopt;
  if (!std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return (typed[0] - '0') * 100 + (typed[1] - '0') * 10 + (typed[2] - '0');
}

// The home code as text to show: the settings file holds code page 437 bytes,
// one character each, so more than a message shows need not be converted.
std::string shownCode(std::string_view code) {
  // Keeps one byte more than the limit, so a code that is too long still reaches messageValue as
  // too long.
  return platform::messageValue(
      platform::cp437ToUtf8(code.substr(0, platform::kMessageValueLength + 1)));
}

// "Santa Ana (SA)"; a code that is none of the fourteen selects the last list.
std::string homeDescription(std::string_view code) {
  const auto codes = homeCodes();
  const auto known = std::find(codes.begin(), codes.end(), code);
  // prefixListCity counts from 1, hence the + 1 below: the first code has index 0 and takes list
  // 1, while an unknown code has index 13 of the fourteen and takes list 14.
  const auto index = known == codes.end() ? codes.size() - 1 : known - codes.begin();
  const std::string city(prefixListCity(static_cast<int>(index) + 1));
  if (known != codes.end()) return city + " (" + std::string(code) + ")";
  std::string text = "\"";
  text.append(shownCode(code)).append("\", which counts as ").append(city);
  return text.append(" (").append(codes.back()).append(")");
}

// A JSON string of any bytes: a malformed UTF-8 byte becomes U+FFFD, so the
// output is valid JSON whatever the argument or the settings file held.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (std::string_view rest = text; !rest.empty();) {
    // The loop moves on by step.size, so it needs a size of at least 1 for text that is not empty.
    const platform::Utf8Step step = platform::decodeUtf8(rest);
    const char c = rest[0];
    // Testing the raw byte is enough: in UTF-8 the bytes of a longer character are all 0x80 or
    // above, so none can look like a quote or a backslash.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (step.point < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(step.point));
      out += escaped;
    } else if (step.point == 0xFFFD) {
      out += "\\ufffd";
    } else {
      out.append(rest.substr(0, step.size));
    }
    rest.remove_prefix(step.size);
  }
  return out + "\"";
}

// ", \"counts_as\": \"YL\"" for a home code that is none of the fourteen: the
// list the screens take for it.
std::string countsAs(std::string_view code) {
  if (isHomeCode(code)) return {};
  return ", \"counts_as\": " + jsonString(homeCodes().back());
}

// About what a line of --check takes, to make room for all of them at once.
constexpr std::size_t kCheckLineBytes = 64;

// Appended to `out`: a long answer is one string that grows, not a string a line.
void appendCheckLine(std::string& out, int prefix, const PrefixAnswer& answer,
                     const std::string& home) {
  out += std::to_string(prefix);
  if (!answer.found) {
    out += " is not a prefix of the Greater Brisavale directory\n";
    return;
  }
  for (std::string_view part : {std::string_view(" is in "), std::string_view(answer.city),
                                std::string_view(answer.local ? ": local" : ": not local"),
                                std::string_view(" from "), std::string_view(home),
                                std::string_view("\n")}) {
    out += part;
  }
}

// An unknown prefix keeps the same keys as a known one, with null for the city, so a reader of the
// JSON need not test whether a key is there.
std::string checkObject(int prefix, const PrefixAnswer& answer, std::string_view code) {
  return "{\"prefix\": " + std::to_string(prefix) +
         ", \"city\": " + (answer.found ? jsonString(answer.city) : std::string("null")) +
         ", \"local\": " + (answer.local ? "true" : "false") +
         ", \"home\": " + jsonString(shownCode(code)) + countsAs(code) + "}";
}

// Goes through all the prefixes even after a bad one, so one run reports every bad argument and
// still answers the good ones. Text lines go straight into result.out; JSON objects are collected
// first, because the commas depend on which one is last.
OneShotResult answerCheck(const OneShotRequest& request, const std::string& code) {
  OneShotResult result;
  // parseOneShot refuses this case already, but a request can be built without it. With no
  // prefixes the loop would leave allLocal true and the status would be 0.
  if (request.prefixes.empty()) {
    result.err = "zonedial: --check needs at least one prefix\n";
    result.status = 2;
    return result;
  }
  const std::string home = homeDescription(code);
  bool allLocal = true, badArgument = false;
  std::vector<std::string> objects;
  result.out.reserve(request.prefixes.size() * kCheckLineBytes);
  for (const std::string& typed : request.prefixes) {
    const std::optional<int> prefix = prefixNumber(typed);
    if (!prefix) {
      badArgument = true;
      result.err +=
          "zonedial: " + platform::quotedValue(typed) + ": not a three-digit prefix (100 to 999)\n";
      // Takes the bad argument's place in the array, so the JSON has one entry per argument in the
      // order typed.
      objects.push_back("{\"argument\": " + jsonString(platform::messageValue(typed)) +
                        ", \"error\": \"not a three-digit prefix\"}");
      continue;
    }
    const PrefixAnswer answer = lookUpPrefix(static_cast<float>(*prefix), code);
    allLocal = allLocal && answer.local;
    if (request.json) {
      objects.push_back(checkObject(*prefix, answer, code));
    } else {
      appendCheckLine(result.out, *prefix, answer, home);
    }
  }
  if (request.json) {
    result.out = "[\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
      result.out += objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
    }
    result.out += "]\n";
  }
  if (badArgument) result.err += std::string(kUsageHint);
  // A bad argument outweighs the answers: a local prefix together with "12" gives 2, not 0. Only
  // when all arguments are well formed do the answers choose between 0 and 1.
  result.status = badArgument ? 2 : allLocal ? 0 : 1;
  return result;
}

std::string listText(const std::vector<CityPrefixes>& cities, const std::string& home) {
  std::string out = "Local calls from " + home + ":\n";
  for (const CityPrefixes& city : cities) {
    std::string line = city.city;
    // Pads the name so that the prefixes line up. A longer name would be cut here, so kCityColumn
    // has to stay above the longest one.
    line.resize(kCityColumn, ' ');
    std::size_t width = kCityColumn;
    for (std::size_t i = 0; i < city.prefixes.size(); ++i) {
      // Each further prefix needs four columns, a blank and three digits. The first ends at column
      // 21 and the fifteenth at 77; a sixteenth would reach 81, past 78, so it starts a new line
      // under the first.
      if (i > 0 && width + 4 > kListWidth) {
        out += line + "\n";
        line = std::string(kCityColumn, ' ');
        width = kCityColumn;
      } else if (i > 0) {
        line += ' ';
        ++width;
      }
      line += std::to_string(city.prefixes[i]);
      width += 3;
    }
    // Writes the last line, which the loop leaves pending; a city without prefixes still gets its
    // name here.
    out += line + "\n";
  }
  return out;
}

// Gives the home code and the list it counts as under separate keys, where listText has one
// phrase. Each city takes one line, however many prefixes it has.
std::string listJson(const std::vector<CityPrefixes>& cities, std::string_view code) {
  std::string out =
      "{\"home\": " + jsonString(shownCode(code)) + countsAs(code) + ", \"cities\": [\n";
  for (std::size_t c = 0; c < cities.size(); ++c) {
    out += "{\"city\": " + jsonString(cities[c].city) + ", \"prefixes\": [";
    for (std::size_t i = 0; i < cities[c].prefixes.size(); ++i) {
      out += (i > 0 ? ", " : "") + std::to_string(cities[c].prefixes[i]);
    }
    out += c + 1 < cities.size() ? "]},\n" : "]}\n";
  }
  return out + "]}\n";
}

}  // namespace

OneShotCommand parseOneShot(int argc, const char* const* argv) {
  OneShotCommand command;
  const std::vector<Argument> arguments = splitArguments(kZonedialOptions, argc, argv);
  // Looks at the whole line before any complaint is made, so a line without these options goes
  // back untouched for the session's own parser to judge.
  command.wanted = std::any_of(arguments.begin(), arguments.end(), oneShotOption);
  if (!command.wanted) return command;
  bool check = false, list = false;
  command.request.prefixes.reserve(arguments.size());
  for (const Argument& arg : arguments) {
    if (std::string complaint = splitComplaint(arg); !complaint.empty() && arg.name != "--home") {
      command.complaint = std::move(complaint);
      return command;
    }
    // An option that belongs to the session is refused here, quoted from argv as the user typed
    // it.
    if (!oneShotOption(arg) && arg.kind != Argument::Kind::operand) {
      command.complaint =
          platform::quotedValue(argv[arg.first]) + " does not go with --check or --list";
      return command;
    }
    if (arg.kind == Argument::Kind::operand) {
      // Collected even when --list is given, so that combinationComplaint can name the first one
      // that does not belong.
      command.request.prefixes.emplace_back(arg.value);
    } else if (arg.name == "--check") {
      check = true;
    } else if (arg.name == "--list") {
      list = true;
    } else if (arg.name == "--json") {
      command.request.json = true;
    } else if (!takeHome(arg, command)) {
      return command;
    }
  }
  command.complaint = combinationComplaint(check, list, command.request.prefixes);
  // With neither --check nor --list this says list, but the complaint is then set and runOneShot
  // stops before using the kind.
  command.request.kind = check ? OneShotRequest::Kind::check : OneShotRequest::Kind::list;
  return command;
}

OneShotResult answerOneShot(const OneShotRequest& request, const SettingsHome& settings) {
  const std::optional<std::string> code = request.home ? request.home : settings.code;
  // The settings problem matters only when no code was found; it is then reported ahead of the
  // general advice.
  if (!code && !settings.problem.empty()) {
    return {.out = {},
            .err = "zonedial: " + settings.problem + "\n" + std::string(kNoHome),
            .status = 2};
  }
  if (!code) return {.out = {}, .err = std::string(kNoHome), .status = 2};
  if (request.kind == OneShotRequest::Kind::check) return answerCheck(request, *code);
  const std::vector<CityPrefixes> cities = localPrefixes(*code);
  return {.out = request.json ? listJson(cities, *code) : listText(cities, homeDescription(*code)),
          .err = {},
          .status = 0};
}

SettingsHome readSettingsHome() {
  platform::PosixFileSystem files;
  const SettingRead read = readSettingFile(files, kHomeFile);
  // A missing file is no problem in itself: both fields stay empty and answerOneShot gives only
  // the advice. Other read errors are named in the problem text.
  if (read.value || read.error == error::kFileNotFound) return {.code = read.value, .problem = {}};
  return {
      .code = std::nullopt,
      .problem = "config.zd2 holds no home area (" + std::string(errorMessage(read.error)) + ")"};
}

int runOneShot(const OneShotCommand& command) {
  if (!command.complaint.empty()) return refuseUsage(stderr, "zonedial", command.complaint);
  // With --home the settings file is not opened, so a damaged one cannot affect the answer.
  const SettingsHome settings = command.request.home ? SettingsHome{} : readSettingsHome();
  const OneShotResult result = answerOneShot(command.request, settings);
  // An answer that did not arrive is trouble, never "not local".
  const bool written = writeOutput(stdout, stderr, "zonedial", result.out);
  std::fputs(result.err.c_str(), stderr);
  return written ? result.status : 2;
}

}  // namespace zonedial
