// The two settings files as the setup program reads and writes them, in a
// directory (the current one in use): Graphics.zd2 holds the display type,
// config.zd2 the home-area code, each as one line "VALUE" CR LF, which the
// program's readItem gives back as the bare value.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zonedial::setup {

inline constexpr std::string_view kDisplayFile = "Graphics.zd2";
inline constexpr std::string_view kHomeFile = "config.zd2";

struct Settings {
  std::string display;
  std::string home;
  bool operator==(const Settings&) const = default;
};

// The first item of the file as the program would read it; nothing when the
// file is missing, unreadable, no regular file (never waiting on a FIFO or
// device) or holds no item.
std::optional<std::string> readSetting(const std::filesystem::path& file);

struct CurrentSettings {
  std::optional<std::string> display;
  std::optional<std::string> home;
};

CurrentSettings readSettings(const std::filesystem::path& directory);

// Writes both files so that neither is ever seen half written: each value
// goes to a temporary file beside its target, is synced, and is renamed over
// it, keeping the replaced file's permission bits and following symbolic
// links to the file they name. Returns 0, or the errno of the step that
// failed (platform::kNotARegularFile for a FIFO, socket or device), in which
// case no file of the two has changed unless the failure came between the
// two renames.
int writeSettings(const std::filesystem::path& directory, const Settings& settings);

// Writes each of the two files that is not there yet, in the same safe way,
// and leaves an existing one as it is (even one made meanwhile). Returns 0
// or the errno of the step that failed.
int writeMissingSettings(const std::filesystem::path& directory, const Settings& settings);

// The bytes of one settings file for `value`.
std::string settingLine(std::string_view value);

}  // namespace zonedial::setup
