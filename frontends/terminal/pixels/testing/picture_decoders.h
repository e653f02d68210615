// Decoders for what the encoders write, for tests only: a small sixel
// reader and a kitty payload reader, each turning the escape sequences back
// into pixels so they can be compared with the video memory. They accept
// exactly the forms a terminal would, not just what our encoders happen to
// write (any order of colour selection, repeats, empty bands).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial::platform::testing {

// Pixels lie row by row, each as 0xRRGGBB. The type is signed and wider than 24 bits so that -1
// cannot be mistaken for a colour. The caller of at() must keep x and y inside the image.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<int64_t> rgb;  // -1 where no pixel was drawn
  int64_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Moves `at` past the digits it reads. Without a digit it returns 0 and leaves `at` where it was,
// so an omitted number reads as 0.
inline int readNumber(std::string_view text, size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

// One sixel image: ESC P ... q ... ESC \. Colours from the registers it
// defines (RGB percents turned to 0-255 as (p * 255 + 50) / 100).
inline DecodedImage decodeSixel(std::string_view bytes) {
  const size_t start = bytes.find("\x1bP");
  if (start == std::string_view::npos) throw std::runtime_error("no DCS");
  size_t at = bytes.find('q', start);
  // If there is no 'q', `at` is npos and this search finds nothing either, so the check below
  // covers both.
  const size_t end = bytes.find("\x1b\\", at);
  if (at == std::string_view::npos || end == std::string_view::npos)
    throw std::runtime_error("no sixel body");
  ++at;
  DecodedImage image;
  if (at < end && bytes[at] == '"') {
    ++at;
    std::vector<int> raster;
    // The `++at` in the condition steps over the semicolon. The four raster numbers are two for
    // the aspect ratio, then width and height: "1;1;640;200 gives 640 by 200.
    do {
      raster.push_back(readNumber(bytes, at));
    } while (at < end && bytes[at] == ';' && ++at);
    if (raster.size() == 4) {
      image.width = raster[2];
      image.height = raster[3];
    }
  }
  // Without raster attributes the image stays 0x0, and the first drawn pixel then throws.
  image.rgb.assign(static_cast<size_t>(image.width) * image.height, -1);
  std::map<int, int64_t> registers;
  int colour = 0, x = 0, band = 0;
  // Draws one column of six pixels `count` times and moves x along. Bit 0 is the top: bit 3 in
  // band 2 lands on y = 2 * 6 + 3 = 15. Clear bits leave earlier pixels alone, so several colours
  // can be laid over one band. A colour that was never defined makes registers.at throw.
  auto put = [&](int sixel, int count) {
    for (int i = 0; i < count; ++i, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (!(sixel & (1 << bit))) continue;
        const int y = band * 6 + bit;
        if (x >= image.width || y >= image.height)
          throw std::runtime_error("pixel outside the raster");
        image.rgb[static_cast<size_t>(y) * image.width + x] = registers.at(colour);
      }
    }
  };
  while (at < end) {
    const char c = bytes[at];
    if (c == '#') {
      ++at;
      // One number selects a register; five define it and select it as well. In a definition the
      // second number, 2, means RGB in percent: 50 becomes (12750 + 50) / 100 = 128, and 100
      // becomes 255.
      std::vector<int> values{readNumber(bytes, at)};
      while (at < end && bytes[at] == ';') {
        ++at;
        values.push_back(readNumber(bytes, at));
      }
      colour = values[0];
      if (values.size() == 5) {
        if (values[1] != 2) throw std::runtime_error("only RGB registers are read");
        auto channel = [](int p) { return static_cast<int64_t>((p * 255 + 50) / 100); };
        registers[colour] = channel(values[2]) << 16 | channel(values[3]) << 8 | channel(values[4]);
      }
    } else if (c == '!') {
      ++at;
      const int count = readNumber(bytes, at);
      // The repeat count precedes the data byte: "!12~" draws 126 - 63 = 63, all six bits, over 12
      // columns.
      put(bytes[at++] - 63, count);
    } else if (c == '$') {
      // Returns to the left edge within the same band, so that another colour can be added to it;
      // '-' goes on to the next band.
      x = 0;
      ++at;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++at;
    } else if (c >= 63 && c <= 126) {
      put(c - 63, 1);
      ++at;
    } else {
      throw std::runtime_error(std::string("unexpected sixel byte ") + std::to_string(int(c)));
    }
  }
  return image;
}

// Collects six bits per character and emits a byte once eight are waiting. "AQI=" gives 01 after Q
// and 02 after I; the two bits left over are dropped. Decoding stops at the first '='.
inline std::string unbase64(std::string_view text) {
  std::string out;
  uint32_t value = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=')
      break;
    else
      throw std::runtime_error("not base64");
    value = value << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// One escape sequence taken apart. The payload is still base64 here, because a chunk need not be
// decodable by itself.
struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// Every APC G command in `bytes`, in order.
inline std::vector<KittyCommand> kittyCommands(std::string_view bytes) {
  std::vector<KittyCommand> commands;
  size_t at = 0;
  while ((at = bytes.find("\x1b_G", at)) != std::string_view::npos) {
    const size_t end = bytes.find("\x1b\\", at);
    if (end == std::string_view::npos) throw std::runtime_error("unterminated APC");
    const std::string_view body = bytes.substr(at + 3, end - at - 3);
    const size_t semicolon = body.find(';');
    KittyCommand command;
    // Without a semicolon the whole body is keys and the payload stays empty.
    std::string_view keys = body.substr(0, semicolon);
    while (!keys.empty()) {
      const size_t comma = keys.find(',');
      const std::string_view pair = keys.substr(0, comma);
      const size_t equals = pair.find('=');
      command.keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
      keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
    }
    if (semicolon != std::string_view::npos)
      command.payload = std::string(body.substr(semicolon + 1));
    commands.push_back(command);
    at = end + 2;
  }
  return commands;
}

// The image that a chunked f=24 (optionally o=z) transmission starting at
// commands[first] carries; `keys` gets the first chunk's keys.
inline DecodedImage decodeKitty(const std::vector<KittyCommand>& commands, size_t first,
                                std::map<std::string, std::string>* keys = nullptr) {
  const KittyCommand& head = commands.at(first);
  std::string encoded;
  size_t i = first;
  // Joins payloads up to the chunk with m=0. A missing m key, or commands running out before m=0,
  // throws from at().
  for (;; ++i) {
    const KittyCommand& chunk = commands.at(i);
    // Since m is looked up below, the single key allowed on a later chunk has to be m.
    if (i > first && chunk.keys.size() != 1) throw std::runtime_error("keys after the first chunk");
    if (chunk.payload.size() > 4096) throw std::runtime_error("chunk over 4096 bytes");
    encoded += chunk.payload;
    if (chunk.keys.at("m") == "0") break;
  }
  if (keys != nullptr) *keys = head.keys;
  if (head.keys.at("f") != "24") throw std::runtime_error("only f=24 is read");
  DecodedImage image;
  image.width = std::stoi(head.keys.at("s"));
  image.height = std::stoi(head.keys.at("v"));
  // Decoding happens after the chunks are joined, so padding may appear only at the very end; an
  // earlier '=' would cut off the rest and fail the size check.
  std::string raw = unbase64(encoded);
  if (head.keys.count("o") && head.keys.at("o") == "z") {
    // The buffer has exactly the size the picture needs: longer data makes uncompress fail, and
    // shorter data is caught by comparing `size`.
    std::string inflated(static_cast<size_t>(image.width) * image.height * 3, '\0');
    uLongf size = inflated.size();
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                   reinterpret_cast<const Bytef*>(raw.data()), raw.size()) != Z_OK ||
        size != inflated.size()) {
      throw std::runtime_error("bad zlib payload");
    }
    raw = inflated;
  }
  if (raw.size() != static_cast<size_t>(image.width) * image.height * 3)
    throw std::runtime_error("wrong payload size");
  for (size_t p = 0; p < raw.size(); p += 3) {
    // The cast to uint8_t comes before widening; where char is signed, a byte such as 0xFF would
    // otherwise become -1 and spoil the other channels.
    image.rgb.push_back(static_cast<int64_t>(static_cast<uint8_t>(raw[p])) << 16 |
                        static_cast<uint8_t>(raw[p + 1]) << 8 | static_cast<uint8_t>(raw[p + 2]));
  }
  return image;
}

}  // namespace zonedial::platform::testing
