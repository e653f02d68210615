// Files for the setup program's tests: whole-file bytes in and out, and a
// scratch directory of the running test's own, removed when it ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace zonedial::setup::scratch {

inline std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void putBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// TempDir/PREFIX_<pid>_<test name>, made empty for the test.
inline std::filesystem::path scratchDirectory(std::string_view prefix) {
  auto dir = std::filesystem::path(::testing::TempDir()) /
             (std::string(prefix) + "_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zonedial::setup::scratch
