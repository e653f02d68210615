/*
 * Writes a WAV file through a raw descriptor, placing each write by offset. The constructor lays
 * down a header for zero samples; append and dropLast change the data first and then rewrite the
 * two size fields. The sample count sets where the next samples go, and the first failed write or
 * truncation turns later changes into no-ops.
 */
#include "platform/sound/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

namespace zonedial::platform {
namespace {

constexpr std::uint64_t kHeaderBytes = 44;
constexpr std::uint64_t kBytesPerSample = 2;
// The RIFF sizes are 32-bit; past this the recording stops growing.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

void putLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeaderBytes> header(int sampleRate) {
  std::array<std::uint8_t, kHeaderBytes> h{};
  auto text = [&h](std::size_t at, const char(&tag)[5]) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(tag[i]);
  };
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  text(0, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 with no data.
  putLittle(&h[4], 36, 4);  // updated as samples arrive
  text(8, "WAVE");
  text(12, "fmt ");
  putLittle(&h[16], 16, 4);  // size of the fmt chunk
  putLittle(&h[20], 1, 2);   // PCM
  putLittle(&h[22], 1, 2);   // mono
  putLittle(&h[24], rate, 4);
  putLittle(&h[28], rate * kBytesPerSample, 4);  // bytes per second
  putLittle(&h[32], kBytesPerSample, 2);         // block align
  putLittle(&h[34], 16, 2);                      // bits per sample
  text(36, "data");
  putLittle(&h[40], 0, 4);
  return h;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
  const auto h = header(sampleRate);
  writeAt(0, h.data(), h.size());
}

WavWriter::~WavWriter() {
  ::close(fd_);
}

// Loops because pwrite may store only part of the bytes or be interrupted by a signal. A return of
// 0 counts as failure, which keeps the loop from spinning.
void WavWriter::writeAt(std::uint64_t offset, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  while (size > 0 && !failed_) {
    const ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    p += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
}

void WavWriter::updateSizes() {
  const auto dataBytes = static_cast<std::uint32_t>(samples_ * kBytesPerSample);
  std::array<std::uint8_t, 4> field{};
  // After 5 samples the data size is 10 and the RIFF size 46.
  putLittle(field.data(), dataBytes + 36, 4);
  writeAt(4, field.data(), field.size());
  putLittle(field.data(), dataBytes, 4);
  writeAt(40, field.data(), field.size());
}

void WavWriter::append(std::span<const std::int16_t> samples) {
  if (failed_ || samples.empty()) return;
  // At the size limit room is 0, and the excess is dropped without setting failed_.
  const std::uint64_t room = kMaxDataBytes / kBytesPerSample - samples_;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(room, samples.size()));
  std::vector<std::uint8_t> bytes(count * kBytesPerSample);
  for (std::size_t i = 0; i < count; ++i) {
    // Going through uint16 keeps the two's complement bits: -2 is stored as FE FF.
    putLittle(&bytes[i * kBytesPerSample], static_cast<std::uint16_t>(samples[i]), 2);
  }
  writeAt(kHeaderBytes + samples_ * kBytesPerSample, bytes.data(), bytes.size());
  if (failed_) return;
  // Counted only once the data is in, so the header does not announce samples whose write failed.
  samples_ += count;
  updateSizes();
}

void WavWriter::dropLast(std::uint64_t count) {
  if (failed_) return;
  // The min keeps the unsigned count from wrapping below zero.
  samples_ -= std::min(count, samples_);
  if (::ftruncate(fd_, static_cast<off_t>(kHeaderBytes + samples_ * kBytesPerSample)) != 0) {
    failed_ = true;
    return;
  }
  updateSizes();
}

}  // namespace zonedial::platform
