/*
 * Keeps a tree of files as a flat map from path to shared node. Opening resolves the name against
 * that map and hands out a file object that shares the state with the file system, so injected
 * write failures, free room and the count of open files act on both at once. Reading and appending
 * work on the stored node directly, while replacing fills a separate node that enters the map only
 * at the first commit. Room is charged as writes grow a node and given back when content is cut,
 * replaced or dropped.
 */
#include "platform/files/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/codes/cp437.h"
#include "platform/files/name_mapping.h"

namespace zonedial::platform {

// Open files hold their node by shared pointer, so a node that is replaced in the map stays
// readable through the files already opened on it.
struct MemoryFileSystem::Node {
  bool directory = false;
  std::string data;
  std::time_t modified = 0;
  uint64_t inode = 0;
};

struct MemoryFileSystem::State {
  // A directory keeps no list of its children; they are found by their path prefix. No null
  // pointer is left in the map, and lookups dereference the nodes unchecked.
  std::map<std::string, std::shared_ptr<Node>> nodes;  // by '/'-joined UTF-8 path
  std::map<std::string, int> openFailures;
  int writeFailure = 0;
  uint64_t bytesFree = uint64_t{1} << 40;
  int openFiles = 0;
  uint64_t nextInode = 1;
  std::set<std::string> programs;  // host paths canRun answers true for
};

namespace {

using Node = MemoryFileSystem::Node;
using State = MemoryFileSystem::State;

// The absolute flag is ignored because there is one root: "\DIR\A.TXT" and "DIR/A.TXT" both become
// "DIR/A.TXT".
std::string storedPath(std::string_view name) {
  bool absolute = false;
  std::string path;
  for (const std::string& part : nameParts(name, absolute)) {
    path += path.empty() ? part : "/" + part;
  }
  return path;
}

// The lookup is handed absolute paths too; the store keeps one root.
std::string relative(const std::string& path) {
  return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

// "A/B/C" gives "A/B"; a top-level "A" gives the empty string, which stands for the root.
std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

class MemoryLookup : public PathLookup {
 public:
  explicit MemoryLookup(const State& state) : state_(state) {}

  PathEntry entry(const std::string& absolute) const override {
    const std::string path = relative(absolute);
    // The root has no node in the map, so it is answered here as an existing directory.
    if (path.empty()) return {true, true};
    const auto found = state_.nodes.find(path);
    if (found == state_.nodes.end()) return {};
    return {true, found->second->directory};
  }

  std::vector<std::string> names(const std::string& absolute) const override {
    const std::string path = relative(absolute);
    std::vector<std::string> result;
    for (const auto& [stored, node] : state_.nodes) {
      // Takes direct children only. For "DIR", the stored "DIR/A.TXT" loses its first four
      // characters and gives "A.TXT", while "DIR/SUB/B.TXT" is passed over because its parent is
      // "DIR/SUB".
      if (parentOf(stored) == path)
        result.push_back(stored.substr(path.empty() ? 0 : path.size() + 1));
    }
    return result;
  }

 private:
  const State& state_;
};

std::shared_ptr<Node> makeNode(State& state, bool directory) {
  auto node = std::make_shared<Node>();
  node->directory = directory;
  node->inode = state.nextInode++;
  return node;
}

class MemoryFile : public OpenFile {
 public:
  MemoryFile(std::shared_ptr<State> state, std::string path, std::shared_ptr<Node> node,
             bool readable, bool writable)
      : state_(std::move(state)),
        path_(std::move(path)),
        node_(std::move(node)),
        readable_(readable),
        writable_(writable) {
    ++state_->openFiles;
  }
  // A file that replaces the one stored under `path` (if any) at its first commit.
  MemoryFile(const std::shared_ptr<State>& state, const std::string& path,
             std::shared_ptr<Node> replaced)
      : MemoryFile(state, path, makeNode(*state, false), false, true) {
    // The fresh node is not in the map yet, so others who open the path until the commit still get
    // the old content, or ENOENT when reading a new name.
    replacing_ = true;
    replaced_ = std::move(replaced);
  }
  ~MemoryFile() override { close(); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  IoResult read(std::span<char> buffer) override {
    if (!open_ || !readable_) return {0, EBADF};
    // The end of the file is 0 bytes without an error. A seek may have gone past the end, and the
    // subtraction below would then wrap round.
    if (position_ >= node_->data.size()) return {0, 0};
    const std::size_t n = std::min<std::size_t>(buffer.size(), node_->data.size() - position_);
    std::copy_n(node_->data.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer.begin());
    position_ += n;
    return {n, 0};
  }

  int write(std::string_view bytes) override {
    if (!open_ || !writable_) return EBADF;
    if (state_->writeFailure != 0) return state_->writeFailure;
    if (!appending_) return writeAtPosition(bytes);
    // An append file takes a write whole or not at all.
    const std::size_t before = node_->data.size();
    // Taking the end anew for each write keeps what another open file added meanwhile, and makes
    // an earlier seek irrelevant.
    position_ = before;
    const int error = writeAtPosition(bytes);
    if (error != 0) truncate(before);
    return error;
  }

  IoResult size() override {
    if (!open_) return {0, EBADF};
    return {node_->data.size(), 0};
  }

  int seek(uint64_t position) override {
    if (!open_) return EBADF;
    position_ = position;
    return 0;
  }

  int truncate(uint64_t length) override {
    if (!open_ || !writable_) return open_ ? EINVAL : EBADF;
    // The position does not move with the cut: a caller that wants to write on from the new end
    // must seek there, or the gap is filled with zero bytes.
    if (length < node_->data.size()) state_->bytesFree += node_->data.size() - length;
    node_->data.resize(length, '\0');
    return 0;
  }

  int commit() override {
    if (!open_) return EBADF;
    if (!replacing_) return 0;
    // Looks up what is stored now, not what was there at the open, so of two replacements of one
    // path the last commit wins. The old size must be credited before the pointer is overwritten.
    // Later writes then go straight into the stored node.
    auto& stored = state_->nodes[path_];
    if (stored) state_->bytesFree += stored->data.size();
    stored = node_;
    replacing_ = false;
    replaced_.reset();
    return 0;
  }

  int close() override {
    if (!open_) return EBADF;
    // Cleared first thing so that the destructor, after an explicit close, neither lowers the
    // count nor credits the room a second time.
    open_ = false;
    --state_->openFiles;
    // A replacement never committed is dropped, and its room with it.
    if (replacing_) state_->bytesFree += node_->data.size();
    return 0;
  }

  FileIdentity identity() const override {
    // Until the commit a replacement reports the inode of the file it will replace, so it can be
    // recognised as the same file; a new name reports its own node.
    return {1, (replaced_ ? replaced_ : node_)->inode, path_};
  }

  void appendOnly() { appending_ = true; }

 private:
  int writeAtPosition(std::string_view bytes) {
    const std::size_t end = position_ + bytes.size();
    // Only bytes beyond the present end need room. With 10 bytes stored, position 6 and 8 bytes to
    // write, the end is 14 and the growth 4; if 1 byte is free, 8 - 3 = 5 bytes are written, the
    // file ends at 11 and ENOSPC is returned.
    const uint64_t growth = end > node_->data.size() ? end - node_->data.size() : 0;
    int error = 0;
    if (growth > state_->bytesFree) {
      bytes = bytes.substr(0, bytes.size() - (growth - state_->bytesFree));
      error = ENOSPC;
    }
    if (node_->data.size() < position_ + bytes.size()) {
      state_->bytesFree -= position_ + bytes.size() - node_->data.size();
      node_->data.resize(position_ + bytes.size(), '\0');
    }
    std::copy(bytes.begin(), bytes.end(),
              node_->data.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
    return error;
  }

  std::shared_ptr<State> state_;
  std::string path_;
  std::shared_ptr<Node> node_;
  bool readable_;
  bool writable_;
  bool open_ = true;
  uint64_t position_ = 0;
  bool appending_ = false;
  bool replacing_ = false;  // until the first commit
  std::shared_ptr<Node> replaced_;
};

// Lookups find a directory only by its own node, so each missing ancestor gets one; for "A/B/C"
// that is "A/B", then "A". Entries already there are kept.
void makeParents(State& state, const std::string& path) {
  for (std::string parent = parentOf(path); !parent.empty(); parent = parentOf(parent)) {
    if (!state.nodes.contains(parent)) state.nodes[parent] = makeNode(state, true);
  }
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}
MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::addFile(std::string_view name, std::string_view content,
                               std::time_t modified) {
  const std::string path = storedPath(name);
  makeParents(*state_, path);
  auto node = makeNode(*state_, false);
  node->data = std::string(content);
  node->modified = modified;
  // Adding a stored name again puts a new node with a new inode in its place; files already open
  // keep the old one.
  state_->nodes[path] = node;
}

void MemoryFileSystem::addDirectory(std::string_view name) {
  const std::string path = storedPath(name);
  makeParents(*state_, path);
  state_->nodes[path] = makeNode(*state_, true);
}

std::optional<std::string> MemoryFileSystem::content(std::string_view name) const {
  const auto found = state_->nodes.find(storedPath(name));
  if (found == state_->nodes.end() || found->second->directory) return std::nullopt;
  return found->second->data;
}

void MemoryFileSystem::failOpen(std::string_view name, int error) {
  // Resolved as open does it, so a name typed in another case reaches the same key. The match is
  // made against the files stored at this moment.
  const std::string path = relative(resolveName(name, MemoryLookup(*state_)).path);
  if (error == 0) {
    state_->openFailures.erase(path);
  } else {
    state_->openFailures[path] = error;
  }
}

void MemoryFileSystem::failWrites(int error) {
  state_->writeFailure = error;
}
void MemoryFileSystem::setBytesFree(uint64_t bytes) {
  state_->bytesFree = bytes;
}
int MemoryFileSystem::openFiles() const {
  return state_->openFiles;
}

OpenResult MemoryFileSystem::open(std::string_view name, OpenMode mode) {
  const ResolvedName resolved = resolveName(name, MemoryLookup(*state_));
  if (resolved.error != 0) return {nullptr, resolved.error};
  const std::string path = relative(resolved.path);
  if (path.empty() || path == ".") return {nullptr, EISDIR};
  // Checked before the file is looked up, so a failure can be set for a name that does not exist
  // yet.
  if (const auto failure = state_->openFailures.find(path); failure != state_->openFailures.end()) {
    return {nullptr, failure->second};
  }
  auto found = state_->nodes.find(path);
  if (found != state_->nodes.end() && found->second->directory) return {nullptr, EISDIR};
  if (mode == OpenMode::replace) {
    std::shared_ptr<Node> replaced = found == state_->nodes.end() ? nullptr : found->second;
    return {std::make_unique<MemoryFile>(state_, path, std::move(replaced)), 0};
  }
  if (found == state_->nodes.end()) {
    if (mode == OpenMode::read) return {nullptr, ENOENT};
    // Appending creates a missing file at once, without waiting for a commit. Its directories
    // exist already, since resolving the name refuses a missing one.
    found = state_->nodes.emplace(path, makeNode(*state_, false)).first;
  }
  auto file =
      std::make_unique<MemoryFile>(state_, path, found->second, true, mode != OpenMode::read);
  if (mode == OpenMode::append) file->appendOnly();
  return {std::move(file), 0};
}

DirectoryListing MemoryFileSystem::listDirectory() {
  DirectoryListing listing;
  // Assigning a literal here trips a false -Wrestrict in GCC 12's optimised builds.
  listing.directory.push_back('/');
  for (const auto& [path, node] : state_->nodes) {
    // Only top-level entries are listed, as the root is the current directory here.
    if (path.find('/') != std::string::npos) continue;
    listing.entries.push_back({utf8ToCp437(path), node->directory,
                               node->directory ? 0 : node->data.size(), node->modified});
  }
  listing.bytesFree = state_->bytesFree;
  return listing;
}

void MemoryFileSystem::addProgram(std::string_view hostPath) {
  state_->programs.emplace(hostPath);
}

bool MemoryFileSystem::canRun(const std::string& hostPath) {
  return state_->programs.contains(hostPath);
}

}  // namespace zonedial::platform
