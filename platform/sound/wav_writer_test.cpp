/*
 * Checks the writer by reading the file's bytes back and holding them against the header layout
 * and the samples given, in one test after every change while the writer is still open. Each test
 * gets a temporary directory that is deleted afterwards. The failure cases cover a path that
 * cannot be opened, which throws, and a device that refuses data, which only sets the failed flag.
 */
#include "platform/sound/wav_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/sound/pcm_analysis.h"

namespace zonedial::platform {
namespace {

using testing::little;
using testing::readBytes;
using testing::samplesOf;

class WavWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zd_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "out.wav").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Checks the header describes 16-bit mono PCM at `rate` with `samples` samples,
  // and that the file holds exactly that much data.
  void expectValidHeader(int rate, std::uint32_t samples) const {
    const auto bytes = readBytes(path);
    // A failed ASSERT leaves only this helper, so the reads below do not run past a short file;
    // the calling test goes on.
    ASSERT_EQ(bytes.size(), 44u + 2 * samples);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(little(bytes, 4, 4), 36 + 2 * samples);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(little(bytes, 16, 4), 16u);
    EXPECT_EQ(little(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(little(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(little(bytes, 24, 4), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(little(bytes, 28, 4), static_cast<std::uint32_t>(rate) * 2);
    EXPECT_EQ(little(bytes, 32, 2), 2u);
    EXPECT_EQ(little(bytes, 34, 2), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(little(bytes, 40, 4), 2 * samples);
  }

  std::filesystem::path dir;
  std::string path;
};

TEST_F(WavWriterTest, HeaderIsValidAfterEveryChangeNotOnlyAtTheEnd) {
  WavWriter wav(path, 22050);
  expectValidHeader(22050, 0);
  const std::vector<std::int16_t> some = {1, -1, 32767, -32768, 0};
  wav.append(some);
  expectValidHeader(22050, 5);
  wav.append(some);
  expectValidHeader(22050, 10);
  wav.dropLast(3);
  expectValidHeader(22050, 7);
  // Only 7 samples are left, so asking for 100 empties the file down to its header.
  wav.dropLast(100);
  expectValidHeader(22050, 0);
  EXPECT_FALSE(wav.failed());
}

TEST_F(WavWriterTest, SamplesComeBackLittleEndianInOrder) {
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 258, -2};
  {
    WavWriter wav(path, 44100);
    wav.append(samples);
    wav.dropLast(2);
    // Lands where 258 was, as dropLast moved the end back by two samples.
    wav.append(std::vector<std::int16_t>{7});
  }
  const std::vector<std::int16_t> expected = {0, 1, -1, 32767, -32768, 7};
  EXPECT_EQ(samplesOf(readBytes(path), 44), expected);
  expectValidHeader(44100, 6);
}

TEST_F(WavWriterTest, ReplacesAnExistingFile) {
  { WavWriter(path, 44100).append(std::vector<std::int16_t>(1000, 5)); }
  { WavWriter(path, 44100).append(std::vector<std::int16_t>{9}); }
  // One sample makes 46 bytes; content left over from the first writer's 1000 samples would make
  // it 2044.
  expectValidHeader(44100, 1);
}

TEST_F(WavWriterTest, RefusesAPathThatCannotBeCreated) {
  // Opening creates the file but not the missing directory above it.
  EXPECT_THROW(WavWriter((dir / "missing" / "out.wav").string(), 44100), std::system_error);
}

TEST_F(WavWriterTest, AFullDiskStopsTheRecordingWithoutThrowing) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening /dev/full works but writes to it fail for lack of space, so the header already sets
  // the flag and append returns at once.
  WavWriter wav("/dev/full", 44100);
  wav.append(std::vector<std::int16_t>{1, 2, 3});
  EXPECT_TRUE(wav.failed());
  EXPECT_EQ(wav.sampleCount(), 0u);
}

}  // namespace
}  // namespace zonedial::platform
