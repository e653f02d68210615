/*
 * Works out how a session runs from the command line and the environment. parseCommandLine gives
 * an explicit interface or an action, chooseUsableInterface weighs that interface against the
 * environment and the terminal, and consoleSettings fills in the console's settings. Bad variables
 * are worded by environmentComplaint, while the functions that use them fall back quietly, so a
 * caller that wants a refusal must ask for the complaint first.
 */
#include "launch/session_options.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/codes/message_value.h"

namespace zonedial {

namespace {

constexpr long kDefaultCountMicroseconds = 1000;
// One second a count already holds the disclaimer two hours; beyond it the
// pauses would overflow the clocks they are measured on.
constexpr long kMaxCountMicroseconds = 1000000;

CommandLine refuse(std::string complaint) {
  return {CommandLine::Action::refuse, std::nullopt, std::move(complaint)};
}

// Digits only, as many as a long holds.
std::optional<long> wholeNumber(std::string_view text) {
  long number = 0;
  // from_chars takes no leading space or plus sign and reports empty text or overflow in status.
  // It stops at the first odd character, so "12x" leaves end short of the text and is refused;
  // "-5" parses but fails the last test.
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (status != std::errc{} || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

const char* nonEmpty(const char* text) {
  return text != nullptr && *text != '\0' ? text : nullptr;
}

long countMicroseconds(const char* text) {
  if (nonEmpty(text) == nullptr) return kDefaultCountMicroseconds;
  const auto count = wholeNumber(text);
  // 1000000 is still accepted; 1000001 gives the default 1000.
  return count && *count <= kMaxCountMicroseconds ? *count : kDefaultCountMicroseconds;
}

}  // namespace

std::optional<Interface> interfaceNamed(std::string_view name) {
  if (name == "terminal") return Interface::terminal;
  if (name == "window") return Interface::window;
  if (name == "teletype") return Interface::teletype;
  if (name == "headless") return Interface::headless;
  return std::nullopt;
}

Information informationAsked(int argc, const char* const* argv, std::span<const OptionRule> table) {
  // The first of the two wins, and other arguments are passed over even when the table does not
  // know them. After an option that takes a value, --help is that value and asks for nothing.
  for (const Argument& arg : splitArguments(table, argc, argv)) {
    if (arg.kind != Argument::Kind::option) continue;
    if (arg.name == "--help") return Information::help;
    if (arg.name == "--version") return Information::version;
  }
  return Information::none;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // The first argument that settles the outcome ends the loop, so --help before an unknown
  // argument gives help and after it a refusal. A repeated --interface overwrites the earlier one.
  for (const Argument& arg : splitArguments(kZonedialOptions, argc, argv)) {
    const bool option = arg.kind == Argument::Kind::option;
    if (option && arg.name == "--help") return {CommandLine::Action::help, std::nullopt, {}};
    if (option && arg.name == "--version") return {CommandLine::Action::version, std::nullopt, {}};
    if (option && arg.name == "--terminal-report") {
      return {CommandLine::Action::terminalReport, std::nullopt, {}};
    }
    // Tested before splitComplaint so that this message can name the choices.
    if (arg.kind == Argument::Kind::missingValue && arg.name == "--interface") {
      return refuse("--interface needs terminal, window, teletype or headless");
    }
    if (std::string complaint = splitComplaint(arg); !complaint.empty()) return refuse(complaint);
    if (!option || arg.name != "--interface") {
      // An operand has an empty name, so the text is taken from argv.
      return refuse("unknown argument " + platform::quotedValue(argv[arg.first]));
    }
    line.interface = interfaceNamed(arg.value);
    if (!line.interface) return refuse("unknown interface " + platform::quotedValue(arg.value));
  }
  return line;
}

Interface chooseInterface(std::optional<Interface> option, const char* environmentValue,
                          bool onTerminals, bool dumbOutput) {
  // The option beats the environment, and an unknown name there falls through to the terminal
  // tests.
  if (option) return *option;
  if (environmentValue != nullptr) {
    if (auto named = interfaceNamed(environmentValue)) return *named;
  }
  if (dumbOutput) return Interface::teletype;
  return onTerminals ? Interface::terminal : Interface::headless;
}

bool dumbTerminal(const char* term) {
  // The null test must come first, as a string_view cannot be built from null.
  return term == nullptr || std::string_view(term).empty() || std::string_view(term) == "dumb";
}

InterfaceChoice chooseUsableInterface(std::optional<Interface> option, const char* environmentValue,
                                      bool onTerminals, bool outputTerminal, const char* term,
                                      const std::function<bool(const char*)>& described) {
  const bool dumb = dumbTerminal(term);
  InterfaceChoice choice;
  // A dumb TERM leads to the teletype only when output is a terminal; piped output with no TERM
  // gives headless unless an interface was named.
  choice.interface = chooseInterface(option, environmentValue, onTerminals, outputTerminal && dumb);
  // A dumb terminal is drawn as a plain vt100, which every system knows.
  if (choice.interface != Interface::terminal || dumb || described(term)) return choice;
  // term is non-null from here on, since a null one counts as dumb. A terminal interface that was
  // named fails rather than being swapped; one picked by default becomes teletype.
  const bool asked = option.has_value() || (nonEmpty(environmentValue) != nullptr &&
                                            interfaceNamed(environmentValue).has_value());
  choice.note = "TERM=" + platform::messageValue(term) + " is not a terminal description here; ";
  if (asked) {
    choice.note += "the terminal interface cannot be used";
    choice.failed = true;
  } else {
    choice.note += "using the teletype interface";
    choice.interface = Interface::teletype;
  }
  return choice;
}

std::string environmentComplaint(const EnvironmentLookup& lookup) {
  if (const char* name = nonEmpty(lookup("ZONEDIAL_INTERFACE")); name && !interfaceNamed(name)) {
    return "unknown interface " + platform::quotedValue(name) + " in ZONEDIAL_INTERFACE";
  }
  if (const char* text = nonEmpty(lookup("ZONEDIAL_COUNT_US"))) {
    const auto count = wholeNumber(text);
    if (!count) {
      return "ZONEDIAL_COUNT_US " + platform::quotedValue(text) +
             " is not a whole number of microseconds";
    }
    if (*count > kMaxCountMicroseconds) {
      return "ZONEDIAL_COUNT_US " + platform::quotedValue(text) + " is more than " +
             std::to_string(kMaxCountMicroseconds) + " microseconds";
    }
  }
  return {};
}

ConsoleSettings consoleSettings(const EnvironmentLookup& lookup, const std::string& executable) {
  ConsoleSettings settings;
  settings.countMicroseconds = countMicroseconds(lookup("ZONEDIAL_COUNT_US"));
  // COMSPEC beats SHELL, and an empty one counts as unset.
  const char* interpreter = nonEmpty(lookup("COMSPEC"));
  if (interpreter == nullptr) interpreter = nonEmpty(lookup("SHELL"));
  settings.interpreter = interpreter != nullptr ? interpreter : "/bin/sh";
  // selfExecutable gives an empty path when it fails, and setupProgram then keeps its default.
  if (!executable.empty()) {
    settings.setupProgram =
        (std::filesystem::path(executable).parent_path() / "zonedial-setup").string();
  }
  return settings;
}

std::string selfExecutable() {
  std::error_code error;
  // /proc/self/exe is Linux's link to the running binary; passing error makes a failed read give
  // an empty string instead of an exception.
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string{} : path.string();
}

}  // namespace zonedial
