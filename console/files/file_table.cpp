#include "console/files/file_table.h"

#include <array>
#include <cerrno>
#include <optional>

#include "console/errors.h"
#include "console/parse/file_item.h"

namespace zonedial {
namespace {

constexpr int kHighestNumber = 255;
constexpr uint64_t kCtrlZWindow = 128;
constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr std::string_view kRefusedInNames = "\"+,:;=[]|*?<>";

[[noreturn]] void fail(int16_t code) {
  throw ConsoleFailure{code};
}

bool refusedName(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || kRefusedInNames.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Reads a file through a small buffer, so that any size of file reads in
// little memory. A read error counts as the end of the file. A byte-order
// mark is passed over in the first read, which holds the first bytes of any
// regular file that has them.
class BufferedSource : public ByteSource {
 public:
  explicit BufferedSource(platform::OpenFile& file) : file_(file) {}

  int peek() override {
    // A loop: a first read that holds only a byte-order mark leaves nothing.
    while (next_ == filled_) {
      if (!refill()) return -1;
    }
    return static_cast<unsigned char>(buffer_[next_]);
  }
  int get() override {
    const int byte = peek();
    if (byte >= 0) ++next_;
    return byte;
  }
  std::string_view ahead() override {
    if (peek() < 0) return {};
    return std::string_view(buffer_.data() + next_, filled_ - next_);
  }
  void skip(std::size_t count) override { next_ += count; }

 private:
  bool refill() {
    if (ended_) return false;
    const platform::IoResult result = file_.read(buffer_);
    next_ = 0;
    filled_ = result.error == 0 ? static_cast<std::size_t>(result.value) : 0;
    ended_ = filled_ == 0;
    if (atStart_) next_ = byteOrderMarkLength(std::string_view(buffer_.data(), filled_));
    atStart_ = false;
    return !ended_;
  }

  platform::OpenFile& file_;
  std::array<char, kReadBuffer> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool atStart_ = true;
};

struct OpenEntry {
  FileMode mode;
  std::unique_ptr<platform::OpenFile> file;
  std::unique_ptr<BufferedSource> source;  // input files only
  bool placed = false;    // the first line is committed: the file is in its place
  bool unsynced = false;  // lines written since the last commit
};

// Where appended data starts: at a byte 26 among the last 128 bytes, which
// ends the file's data, else at the end.
uint64_t appendPosition(platform::OpenFile& file, uint64_t size) {
  const uint64_t start = size > kCtrlZWindow ? size - kCtrlZWindow : 0;
  const auto length = static_cast<std::size_t>(size - start);
  std::array<char, kCtrlZWindow> tail{};
  if (length == 0 || file.seek(start) != 0) return size;
  std::size_t have = 0;
  while (have < length) {
    const platform::IoResult got = file.read(std::span(tail).subspan(have, length - have));
    if (got.error != 0 || got.value == 0) break;
    have += static_cast<std::size_t>(got.value);
  }
  for (std::size_t i = 0; i < have; ++i) {
    if (tail[i] == 26) return start + i;
  }
  return size;
}

// Cuts the file at its append position and goes there; errno or 0.
int goToAppendPosition(platform::OpenFile& file) {
  const platform::IoResult size = file.size();
  if (size.error != 0) return size.error;
  const uint64_t keep = appendPosition(file, size.value);
  if (keep < size.value) {
    if (const int problem = file.truncate(keep)) return problem;
  }
  return file.seek(keep);
}

}  // namespace

struct FileTable::Impl {
  platform::FileSystem& fs;
  std::array<std::optional<OpenEntry>, kHighestNumber + 1> entries;

  OpenEntry& entry(int number) {
    if (number < 1 || number > kHighestNumber || !entries[static_cast<std::size_t>(number)]) {
      fail(error::kBadFileNameOrNumber);
    }
    return *entries[static_cast<std::size_t>(number)];
  }

  bool openElsewhere(const platform::FileIdentity& identity) const {
    for (const auto& other : entries) {
      if (other && other->file->identity().sameFileAs(identity)) return true;
    }
    return false;
  }

  // Whether a file that the file system refused as locked is locked by this
  // table itself: that is a file already open, not another's lock.
  bool lockedHere(std::string_view name) {
    const platform::OpenResult seen = fs.open(name, platform::OpenMode::read);
    return seen.file && openElsewhere(seen.file->identity());
  }

  void free(int number) { entries[static_cast<std::size_t>(number)].reset(); }
};

FileTable::FileTable(platform::FileSystem& fs) : impl_(std::make_unique<Impl>(Impl{fs, {}})) {}

FileTable::~FileTable() {
  closeAll();
}

void FileTable::open(std::string_view name, int number, FileMode mode) {
  if (name.empty() || number < 1 || number > kHighestNumber) fail(error::kBadFileNameOrNumber);
  if (refusedName(name)) fail(error::kBadFileName);
  if (impl_->entries[static_cast<std::size_t>(number)]) fail(error::kFileAlreadyOpen);

  const bool input = mode == FileMode::input;
  // Output writes a new file beside the old one, which it replaces only with
  // whole lines: the old file stays until the first line or the close.
  const platform::OpenMode how = input                      ? platform::OpenMode::read
                                 : mode == FileMode::output ? platform::OpenMode::replace
                                                            : platform::OpenMode::append;
  platform::OpenResult opened = impl_->fs.open(name, how);
  if (!opened.file) {
    if (opened.error == EWOULDBLOCK && impl_->lockedHere(name)) fail(error::kFileAlreadyOpen);
    fail(errorFromErrno(opened.error, input ? ErrnoContext::openInput : ErrnoContext::openOutput));
  }
  platform::OpenFile& file = *opened.file;
  if (!input && impl_->openElsewhere(file.identity())) fail(error::kFileAlreadyOpen);

  if (mode == FileMode::append) {
    if (const int problem = goToAppendPosition(file)) {
      fail(errorFromErrno(problem, ErrnoContext::openOutput));
    }
  }

  OpenEntry entry{mode, std::move(opened.file), nullptr};
  if (input) entry.source = std::make_unique<BufferedSource>(*entry.file);
  impl_->entries[static_cast<std::size_t>(number)] = std::move(entry);
}

void FileTable::close(int number) {
  if (number < 1 || number > kHighestNumber) return;
  auto& slot = impl_->entries[static_cast<std::size_t>(number)];
  if (!slot) return;
  // The close puts an output file in place even when no line was written,
  // so a message of no lines leaves an empty file.
  const int problem = slot->mode == FileMode::input ? 0 : slot->file->commit();
  slot->file->close();
  slot.reset();
  if (problem != 0) fail(errorFromErrno(problem, ErrnoContext::write));
}

std::string FileTable::readItem(int number, const std::function<void()>& whileLong) {
  OpenEntry& entry = impl_->entry(number);
  if (entry.mode != FileMode::input) fail(error::kInputPastEnd);
  std::optional<std::string> item = readFileItem(*entry.source, whileLong);
  if (!item) fail(error::kInputPastEnd);
  return std::move(*item);
}

bool FileTable::atEndOfFile(int number) {
  OpenEntry& entry = impl_->entry(number);
  if (entry.mode != FileMode::input) fail(error::kBadFileMode);
  return atEndOfData(*entry.source);
}

void FileTable::writeLine(int number, std::string_view text) {
  OpenEntry& entry = impl_->entry(number);
  if (entry.mode == FileMode::input) fail(error::kBadFileMode);
  std::string line;
  line.reserve(text.size() + 4);
  line += '"';
  line += text;
  line += "\"\r\n";
  // A line goes to the file whole or not at all: what part of it was
  // written is cut off again, so the file never ends in half a line. An
  // append file does that itself, as others may add to it at the same time.
  platform::OpenFile& file = *entry.file;
  const bool output = entry.mode == FileMode::output;
  const platform::IoResult before = output ? file.size() : platform::IoResult{};
  int problem = before.error != 0 ? before.error : file.write(line);
  // The first line puts the file in its place at once; later ones are
  // written through and synced together by syncLines.
  if (problem == 0 && !entry.placed) problem = file.commit();
  if (problem != 0) {
    if (output && before.error == 0) file.truncate(before.value);
    file.close();
    impl_->free(number);
    fail(errorFromErrno(problem, ErrnoContext::write));
  }
  entry.unsynced = entry.placed;
  entry.placed = true;
}

bool FileTable::hasUnsyncedLines() const {
  for (const auto& slot : impl_->entries) {
    if (slot && slot->unsynced) return true;
  }
  return false;
}

void FileTable::syncLines() {
  for (std::size_t number = 0; number < impl_->entries.size(); ++number) {
    auto& slot = impl_->entries[number];
    if (!slot || !slot->unsynced) continue;
    slot->unsynced = false;
    if (const int problem = slot->file->commit()) {
      slot->file->close();
      impl_->free(static_cast<int>(number));
      fail(errorFromErrno(problem, ErrnoContext::write));
    }
  }
}

void FileTable::closeAll() {
  // Lines not synced yet are synced; closing without a commit only drops an
  // output file that has no line yet, so the old file stays.
  for (auto& slot : impl_->entries) {
    if (!slot) continue;
    if (slot->unsynced) slot->file->commit();
    slot->file->close();
    slot.reset();
  }
}

}  // namespace zonedial
