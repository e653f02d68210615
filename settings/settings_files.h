// The two settings files of a working directory: Graphics.zd2 holds the
// display type, config.zd2 the home-area code, each as one line "VALUE"
// CR LF. Every reader of them (the screens' start-up, the one-shot answers,
// the setup program) reads a value here, as the program's readItem does:
// the first item, after an editor's byte-order mark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zonedial {

class Console;

namespace platform {
class FileSystem;
}

inline constexpr std::string_view kDisplayFile = "Graphics.zd2";
inline constexpr std::string_view kHomeFile = "config.zd2";

struct Settings {
  std::string display;
  std::string home;
  bool operator==(const Settings&) const = default;
};

// What a directory with no settings yet starts with: colour text, home area Santa Ana.
inline const Settings kDefaultSettings = {"C", "SA"};

struct SettingRead {
  std::optional<std::string> value;  // the first item
  int16_t error = 0;                 // else the console's error number (53: no such file)
};

// The first item of the file `name` in `files`, opened and read as the
// program reads its files (a FIFO or device is refused, never waited on).
SettingRead readSettingFile(platform::FileSystem& files, std::string_view name);

// readSettingFile's value for a file on the host; nothing when it is
// missing, unreadable, no regular file or holds no item.
std::optional<std::string> readSetting(const std::filesystem::path& file);

// The same through the console, for the screens' start-up: a failure goes
// to its error trap (a missing file brings the apology), the file opened
// as file number 1 and closed again.
std::string readSetting(Console& console, std::string_view fileName);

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

}  // namespace zonedial
