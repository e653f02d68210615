// Test helpers: reading recorded PCM back and finding its tones. A tone is a
// run of non-zero samples (our square wave never passes through zero, and
// silence is exact zeros); its frequency comes from its rising edges.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace zonedial::platform::testing {

struct Segment {
  double startSeconds = 0;
  double seconds = 0;
  double frequencyHz = 0;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return value;
}

// 16-bit little-endian samples from `offset` to the end.
inline std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& bytes,
                                           std::size_t offset) {
  std::vector<std::int16_t> samples;
  for (std::size_t at = offset; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(little(bytes, at, 2)));
  }
  return samples;
}

inline double risingEdgeFrequency(std::span<const std::int16_t> run, int sampleRate) {
  std::vector<std::size_t> rising;
  for (std::size_t i = 1; i < run.size(); ++i) {
    if (run[i - 1] < 0 && run[i] > 0) rising.push_back(i);
  }
  if (rising.size() < 2) return 0;
  const double span = static_cast<double>(rising.back() - rising.front()) / sampleRate;
  return static_cast<double>(rising.size() - 1) / span;
}

inline std::vector<Segment> soundingSegments(std::span<const std::int16_t> pcm, int sampleRate) {
  std::vector<Segment> segments;
  std::size_t i = 0;
  while (i < pcm.size()) {
    if (pcm[i] == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < pcm.size() && pcm[i] != 0) ++i;
    const auto run = pcm.subspan(start, i - start);
    segments.push_back({.startSeconds = static_cast<double>(start) / sampleRate,
                        .seconds = static_cast<double>(run.size()) / sampleRate,
                        .frequencyHz = risingEdgeFrequency(run, sampleRate)});
  }
  return segments;
}

}  // namespace zonedial::platform::testing
