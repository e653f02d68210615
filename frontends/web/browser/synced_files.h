// The host's files as the program sees them, with the page told to copy the
// working directory to IndexedDB after every write, truncation, commit and close, so
// what the program wrote survives a reload or a closed tab.
#pragma once

#include "platform/files/file_system.h"

namespace zonedial::platform {

class SyncedFileSystem final : public FileSystem {
 public:
  OpenResult open(std::string_view name, OpenMode mode) override;
  DirectoryListing listDirectory() override;

 private:
  PosixFileSystem host_;
};

// Asks the page to copy the working directory to IndexedDB once the program
// next gives the browser its turn; requests meanwhile are merged.
void requestFileSync();

}  // namespace zonedial::platform
