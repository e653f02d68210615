/*
 * Reads each setting as the first item of its file and writes it by way of a complete temporary.
 * Host reads go through a file table of their own that turns a failure into an error number, while
 * the Console overload lets the failure travel on to its caller. writeSettings prepares both
 * replacements before it commits either. writeMissingSettings works file by file instead, linking
 * a synced temporary into place and syncing the directory at the end.
 */
#include "settings/settings_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "console/console.h"
#include "console/errors.h"
#include "console/files/file_table.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/files/host_open.h"

namespace zonedial {

namespace {

// A write may take only part of the bytes, so the loop drops what was taken and goes on; an
// interrupted call is repeated. Returns 0 or the errno.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// For config.zd2 in process 42 this gives .config.zd2.42.tmp. It must share the target's directory
// because a hard link cannot cross file systems.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  std::string name = ".";
  name.append(target.filename().string()).append(".").append(std::to_string(getpid()));
  return target.parent_path() / name.append(".tmp");
}

// The value, complete and on the disk, in a temporary file beside `target`.
int writeTemporary(const std::filesystem::path& temporary, std::string_view value) {
  // A leftover of the same name would make the O_EXCL open fail.
  unlink(temporary.c_str());
  platform::Descriptor fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return errno;
  if (int error = writeAll(fd.get(), settingLine(value))) return error;
  // Synced before the caller links it, so the final name never stands for bytes still on their way
  // to the disk.
  if (fsync(fd.get()) != 0) return errno;
  return fd.close();
}

int syncDirectory(const std::filesystem::path& directory) {
  // An empty path, as parent_path gives for a bare file name, cannot be opened; it means the
  // current directory.
  const std::filesystem::path name = directory.empty() ? "." : directory;
  platform::Descriptor fd(open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  return fsync(fd.get()) == 0 ? 0 : errno;
}

}  // namespace

std::string settingLine(std::string_view value) {
  return std::string(value) + "\r\n";
}

SettingRead readSettingFile(platform::FileSystem& files, std::string_view name) {
  FileTable table(files);
  try {
    table.open(name, 1, FileMode::input);
    SettingRead read{.value = table.readItem(1), .error = 0};
    table.close(1);
    return read;
  } catch (const ConsoleFailure& failure) {
    // Carries the console's number for the failure, so a caller can tell why there is no value.
    return {.value = std::nullopt, .error = failure.code};
  }
}

std::optional<std::string> readSetting(const std::filesystem::path& file) {
  platform::PosixFileSystem files;
  return readSettingFile(files, file.string()).value;
}

std::string readSetting(Console& console, std::string_view fileName) {
  console.openFile(fileName, 1, FileMode::input);
  std::string value = console.readItem(1);
  console.closeFile(1);
  return value;
}

CurrentSettings readSettings(const std::filesystem::path& directory) {
  return {readSetting(directory / kDisplayFile), readSetting(directory / kHomeFile)};
}

int writeSettings(const std::filesystem::path& directory, const Settings& settings) {
  const std::filesystem::path targets[] = {directory / kDisplayFile, directory / kHomeFile};
  const std::string_view values[] = {settings.display, settings.home};
  // Both values are whole in their temporaries before either file changes;
  // a replacement not committed removes its temporary when it goes.
  platform::FileReplacement replacements[2];
  for (int i = 0; i < 2; ++i) {
    platform::StartedReplacement started = platform::beginReplacement(targets[i].string());
    if (started.error != 0) return started.error;
    replacements[i] = std::move(started.replacement);
    if (int error = writeAll(replacements[i].fd(), settingLine(values[i]))) return error;
  }
  // The display file is committed first; if the home file then fails, the display file keeps its
  // new value.
  for (auto& replacement : replacements) {
    if (int error = replacement.commit()) return error;
  }
  return 0;
}

int writeMissingSettings(const std::filesystem::path& directory, const Settings& settings) {
  const std::filesystem::path targets[] = {directory / kDisplayFile, directory / kHomeFile};
  const std::string_view values[] = {settings.display, settings.home};
  bool wrote = false;
  for (int i = 0; i < 2; ++i) {
    // access follows symbolic links, so a dangling one counts as absent here; link then finds the
    // name taken and leaves it alone.
    if (access(targets[i].c_str(), F_OK) == 0) continue;
    const std::filesystem::path temporary = temporaryBeside(targets[i]);
    int error = writeTemporary(temporary, values[i]);
    // A link, unlike a rename, never replaces a file that appeared meanwhile.
    if (error == 0 && link(temporary.c_str(), targets[i].c_str()) != 0 && errno != EEXIST) {
      error = errno;
    }
    // After a successful link the target is a second name for the same file, so only the temporary
    // name goes.
    unlink(temporary.c_str());
    if (error != 0) return error;
    wrote = true;
  }
  return wrote ? syncDirectory(directory) : 0;
}

}  // namespace zonedial
