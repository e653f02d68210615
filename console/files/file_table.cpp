#include "console/files/file_table.h"

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "console/errors.h"
#include "console/parse/file_item.h"

namespace zonedial {
namespace {

constexpr int kHighestNumber = 255;
constexpr uint64_t kCtrlZWindow = 128;
constexpr std::size_t kReadBuffer = 4096;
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
// little memory. A read error counts as the end of the file.
class BufferedSource : public ByteSource {
 public:
  explicit BufferedSource(platform::OpenFile& file) : file_(file) {}

  int peek() override {
    if (next_ == filled_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[next_]);
  }
  int get() override {
    const int byte = peek();
    if (byte >= 0) ++next_;
    return byte;
  }

 private:
  bool refill() {
    if (ended_) return false;
    const platform::IoResult result = file_.read(buffer_);
    next_ = 0;
    filled_ = result.error == 0 ? static_cast<std::size_t>(result.value) : 0;
    ended_ = filled_ == 0;
    return !ended_;
  }

  platform::OpenFile& file_;
  std::array<char, kReadBuffer> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
};

struct OpenEntry {
  FileMode mode;
  std::unique_ptr<platform::OpenFile> file;
  std::unique_ptr<BufferedSource> source;  // input files only
};

// Where appended data starts: at a byte 26 among the last 128 bytes, which
// ends the file's data, else at the end.
uint64_t appendPosition(platform::OpenFile& file, uint64_t size) {
  const uint64_t start = size > kCtrlZWindow ? size - kCtrlZWindow : 0;
  std::vector<char> tail(static_cast<std::size_t>(size - start));
  if (tail.empty() || file.seek(start) != 0) return size;
  std::size_t have = 0;
  while (have < tail.size()) {
    const platform::IoResult got = file.read(std::span(tail).subspan(have));
    if (got.error != 0 || got.value == 0) break;
    have += static_cast<std::size_t>(got.value);
  }
  for (std::size_t i = 0; i < have; ++i) {
    if (tail[i] == 26) return start + i;
  }
  return size;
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
      if (other && other->file->identity() == identity) return true;
    }
    return false;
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
  // Output opens without cutting, so that a file open under another number
  // is refused before its content is lost.
  platform::OpenResult opened =
      impl_->fs.open(name, input ? platform::OpenMode::read : platform::OpenMode::readWrite);
  if (!opened.file) {
    fail(errorFromErrno(opened.error, input ? ErrnoContext::openInput : ErrnoContext::openOutput));
  }
  platform::OpenFile& file = *opened.file;
  if (!input && impl_->openElsewhere(file.identity())) fail(error::kFileAlreadyOpen);

  int problem = 0;
  if (!input) {
    // Devices have no length to cut; only a file with content is cut.
    const platform::IoResult size = file.size();
    problem = size.error;
    const uint64_t keep = mode == FileMode::append ? appendPosition(file, size.value) : 0;
    if (problem == 0 && keep < size.value) problem = file.truncate(keep);
    if (problem == 0) problem = file.seek(keep);
  }
  if (problem != 0) fail(errorFromErrno(problem, ErrnoContext::openOutput));

  OpenEntry entry{mode, std::move(opened.file), nullptr};
  if (input) entry.source = std::make_unique<BufferedSource>(*entry.file);
  impl_->entries[static_cast<std::size_t>(number)] = std::move(entry);
}

void FileTable::close(int number) {
  if (number < 1 || number > kHighestNumber) return;
  auto& slot = impl_->entries[static_cast<std::size_t>(number)];
  if (!slot) return;
  slot->file->close();
  slot.reset();
}

std::string FileTable::readItem(int number) {
  OpenEntry& entry = impl_->entry(number);
  if (entry.mode != FileMode::input) fail(error::kInputPastEnd);
  std::optional<std::string> item = readFileItem(*entry.source);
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
  // One write for the whole line, so a line is never left half buffered.
  const int problem = entry.file->write(line);
  if (problem != 0) {
    close(number);
    fail(errorFromErrno(problem, ErrnoContext::write));
  }
}

void FileTable::closeAll() {
  for (int number = 1; number <= kHighestNumber; ++number) close(number);
}

}  // namespace zonedial
