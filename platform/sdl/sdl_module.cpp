#include "platform/sdl/sdl_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace zonedial::platform {
namespace {

namespace fs = std::filesystem;

fs::path executablePath() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : path;
}

// Beside the executable first: a build tree holds both there, and an
// installed tree's bin/ holds no module.
std::vector<fs::path> candidates() {
  const fs::path directory = executablePath().parent_path();
  if (directory.empty()) return {};
  return {directory / kSdlModuleFile,
          (directory / ZONEDIAL_MODULE_RELATIVE_DIR / kSdlModuleFile).lexically_normal()};
}

SdlModule open(const fs::path& path) {
  // RTLD_LOCAL: SDL's and X11's symbols stay out of the program's namespace.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    return {nullptr, error ? error : "cannot load " + path.string()};
  }
  using Entry = const SdlModuleTable* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kSdlModuleEntry));
  const SdlModuleTable* table = entry ? entry() : nullptr;
  if (table == nullptr || table->version != kSdlModuleVersion) {
    return {nullptr, path.string() + " is not this version's module"};
  }
  return {table, {}};  // never closed: see the header
}

SdlModule firstLoadable() {
  SdlModule result{nullptr, std::string(kSdlModuleFile) + " not found beside the program"};
  for (const fs::path& path : candidates()) {
    std::error_code error;
    if (!fs::exists(path, error)) continue;
    result = open(path);
    if (result.table != nullptr) break;
  }
  return result;
}

}  // namespace

SdlModule loadSdlModule() {
  // dlopen counts its own references; this only spares the second search.
  static const SdlModule loaded = firstLoadable();
  return loaded;
}

std::string executableName() {
  const std::string name = executablePath().filename().string();
  return name.empty() ? "zonedial" : name;
}

}  // namespace zonedial::platform
