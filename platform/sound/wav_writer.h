// A WAV file (RIFF, 16-bit PCM, mono) being written: samples are appended and
// the header's sizes are brought up to date after every change, so the file is
// valid whenever another program reads it, even after a crash. Owns its file
// descriptor; the file is closed on destruction.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zonedial::platform {

class WavWriter {
 public:
  // Creates the file or replaces its content. Throws std::system_error when
  // it cannot be created.
  WavWriter(const std::string& path, int sampleRate);
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  void append(std::span<const std::int16_t> samples);
  // Takes back the last `count` samples (all of them when there are fewer):
  // what was queued for playing but never played.
  void dropLast(std::uint64_t count);

  std::uint64_t sampleCount() const { return samples_; }
  // True once a write failed (a full disk, say); later samples are not kept.
  bool failed() const { return failed_; }

 private:
  void writeAt(std::uint64_t offset, const void* bytes, std::size_t size);
  void updateSizes();

  int fd_ = -1;
  std::uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace zonedial::platform
