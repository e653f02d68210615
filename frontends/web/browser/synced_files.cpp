/*
 * Wraps the host's files so that changes to them ask the page for a sync. SyncedFileSystem::open
 * puts each opened file inside a SyncedFile, which forwards every call to it and follows the
 * modifying ones with requestFileSync. The page must provide Module.zdPage.requestSync before the
 * first request.
 */
#include "frontends/web/browser/synced_files.h"

#include <emscripten.h>

#include <utility>

namespace zonedial::platform {
namespace {

EM_JS(void, zdRequestSync, (), { Module.zdPage.requestSync(); });

class SyncedFile final : public OpenFile {
 public:
  explicit SyncedFile(std::unique_ptr<OpenFile> file) : file_(std::move(file)) {}
  ~SyncedFile() override {
    // Destroys the wrapped file before the request, so whatever its destructor still does comes
    // ahead of the sync.
    file_.reset();
    requestFileSync();
  }

  IoResult read(std::span<char> buffer) override { return file_->read(buffer); }
  int write(std::string_view bytes) override { return synced(file_->write(bytes)); }
  IoResult size() override { return file_->size(); }
  int seek(uint64_t position) override { return file_->seek(position); }
  int truncate(uint64_t length) override { return synced(file_->truncate(length)); }
  int commit() override { return synced(file_->commit()); }
  int close() override { return synced(file_->close()); }
  FileIdentity identity() const override { return file_->identity(); }

 private:
  // The file operation is the argument, so it has finished by the time the request goes out.
  // Errors are passed on unchanged, and a failed call requests a sync too.
  static int synced(int error) {
    requestFileSync();
    return error;
  }

  std::unique_ptr<OpenFile> file_;
};

}  // namespace

void requestFileSync() {
  zdRequestSync();
}

OpenResult SyncedFileSystem::open(std::string_view name, OpenMode mode) {
  OpenResult opened = host_.open(name, mode);
  // A failed open has no file to wrap and is returned as the host gave it.
  if (opened.file) opened.file = std::make_unique<SyncedFile>(std::move(opened.file));
  return opened;
}

DirectoryListing SyncedFileSystem::listDirectory() {
  return host_.listDirectory();
}

}  // namespace zonedial::platform
