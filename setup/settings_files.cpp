/*
 * Reads a setting from the first bytes of its file and writes settings through temporaries in the
 * same directory. writeSettings completes both temporaries before it renames either, and
 * writeMissingSettings links each into place only where no file stands. Both finish by syncing the
 * directory, since syncing a file does not by itself make its name last. Errors travel as errno
 * values, with 0 for success.
 */
#include "setup/settings_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

#include "console/parse/file_item.h"

namespace zonedial::setup {

namespace {

// A settings file is one short line; more than this is not one of ours.
constexpr std::size_t kMostBytesRead = 4096;

using StringSource = StringByteSource;

// A descriptor closed on every path.
class Descriptor {
 public:
  // Takes over the descriptor. A negative one from a failed open is accepted, and the destructor
  // then leaves it alone.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so a failure to close (a delayed write error) is seen.
  int closeNow() {
    // The member becomes -1 before the close, so the destructor cannot close the number again
    // after it has perhaps been given to another file.
    const int result = close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Goes on after a short write with the bytes that remain and repeats an interrupted call.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Keeping to the target's directory keeps to its file system, which rename and link both require.
// The process number keeps two running copies apart.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(getpid()) + ".tmp");
}

// The value, complete and on the disk, in a temporary file beside `target`.
int writeTemporary(const std::filesystem::path& temporary, std::string_view value) {
  // Clears a leftover of the same name, which O_EXCL would otherwise refuse.
  unlink(temporary.c_str());
  Descriptor fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return errno;
  if (int error = writeAll(fd.get(), settingLine(value))) return error;
  // The bytes must be on the disk before the caller gives them the final name; otherwise a crash
  // could leave that name on an empty file.
  if (fsync(fd.get()) != 0) return errno;
  return fd.closeNow();
}

int syncDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path name = directory.empty() ? "." : directory;
  Descriptor fd(open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  return fsync(fd.get()) == 0 ? 0 : errno;
}

}  // namespace

std::string settingLine(std::string_view value) {
  return std::string(value) + "\r\n";
}

std::optional<std::string> readSetting(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kMostBytesRead, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the stream's fail bit, but gcount still tells what
  // arrived: "SA" with its line end keeps 4 of the 4096 bytes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  StringSource source(std::move(bytes));
  return readFileItem(source);
}

CurrentSettings readSettings(const std::filesystem::path& directory) {
  return {readSetting(directory / kDisplayFile), readSetting(directory / kHomeFile)};
}

int writeSettings(const std::filesystem::path& directory, const Settings& settings) {
  const std::filesystem::path targets[] = {directory / kDisplayFile, directory / kHomeFile};
  const std::string_view values[] = {settings.display, settings.home};
  std::filesystem::path temporaries[2];
  int error = 0;
  // A failure ends this loop and keeps the next from starting, so no target has changed by then.
  for (int i = 0; i < 2 && error == 0; ++i) {
    temporaries[i] = temporaryBeside(targets[i]);
    error = writeTemporary(temporaries[i], values[i]);
  }
  for (int i = 0; i < 2 && error == 0; ++i) {
    if (rename(temporaries[i].c_str(), targets[i].c_str()) != 0) error = errno;
  }
  if (error != 0) {
    // An empty path was never reached by the first loop. A temporary already renamed is gone under
    // its old name, so its unlink fails without effect.
    for (const auto& temporary : temporaries) {
      if (!temporary.empty()) unlink(temporary.c_str());
    }
    return error;
  }
  return syncDirectory(directory);
}

int writeMissingSettings(const std::filesystem::path& directory, const Settings& settings) {
  const std::filesystem::path targets[] = {directory / kDisplayFile, directory / kHomeFile};
  const std::string_view values[] = {settings.display, settings.home};
  bool wrote = false;
  for (int i = 0; i < 2; ++i) {
    if (access(targets[i].c_str(), F_OK) == 0) continue;
    const std::filesystem::path temporary = temporaryBeside(targets[i]);
    int error = writeTemporary(temporary, values[i]);
    // A link, unlike a rename, never replaces a file that appeared meanwhile.
    if (error == 0 && link(temporary.c_str(), targets[i].c_str()) != 0 && errno != EEXIST) {
      // EEXIST does not come here: a file made since the access test is kept and counts as
      // success.
      error = errno;
    }
    // Needed on both outcomes: after a link the target still holds the file, and after a failure
    // nothing should stay behind.
    unlink(temporary.c_str());
    if (error != 0) return error;
    wrote = true;
  }
  // With both files already there nothing was changed, so there is no directory entry to sync.
  return wrote ? syncDirectory(directory) : 0;
}

}  // namespace zonedial::setup
