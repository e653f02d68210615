// Build-time generator of the program's fonts: reads an 8x8 PSF1 console
// font (gzip-compressed, with its Unicode table) and a unifont .hex file and
// writes a C++ source that defines font8x8() and font8x16() for the 256 codes
// of code page 437. Each code is looked up by its Unicode code point, so the
// glyphs are the ones the console font draws for that character.
//
//   font_gen FONT8x8.psf.gz UNIFONT.hex OUTPUT.cpp
//
// A code the 8x8 font lacks takes the unifont glyph squeezed to 8 rows; one
// that both lack is drawn as a box, so no character is ever invisible.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codes/cp437.h"

namespace {

using Rows8 = std::array<uint8_t, 8>;
using Rows16 = std::array<uint8_t, 16>;

std::string readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::string bytes;
  std::array<char, 4096> buffer{};
  int n = 0;
  while ((n = gzread(file, buffer.data(), buffer.size())) > 0) bytes.append(buffer.data(), n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot decompress " + path);
  return bytes;
}

// PSF1: magic 36 04, mode byte, glyph height; 256 or 512 glyphs of one byte
// per row; with mode bit 1 a table of 16-bit code points per glyph, ended by
// FFFF, where FFFE starts combining sequences (which a single cell never needs).
struct ConsoleGlyph {
  Rows8 rows;
  bool primary;  // the first code point the table gives this glyph: what it was drawn as
};

std::map<char32_t, ConsoleGlyph> parsePsf1(const std::string& bytes) {
  if (bytes.size() < 4 || static_cast<uint8_t>(bytes[0]) != 0x36 ||
      static_cast<uint8_t>(bytes[1]) != 0x04) {
    throw std::runtime_error("not a PSF1 font");
  }
  const auto mode = static_cast<uint8_t>(bytes[2]);
  const auto height = static_cast<uint8_t>(bytes[3]);
  if (height != 8) throw std::runtime_error("the console font is not 8 pixels high");
  const std::size_t glyphs = (mode & 1) != 0 ? 512 : 256;
  if ((mode & 2) == 0) throw std::runtime_error("the console font has no Unicode table");
  std::size_t pos = 4 + glyphs * height;
  if (bytes.size() < pos) throw std::runtime_error("truncated PSF1 font");

  std::map<char32_t, ConsoleGlyph> font;
  for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
    bool inSequence = false;
    bool first = true;
    for (;;) {
      if (pos + 2 > bytes.size()) throw std::runtime_error("truncated PSF1 Unicode table");
      const auto value = static_cast<char32_t>(static_cast<uint8_t>(bytes[pos]) |
                                               (static_cast<uint8_t>(bytes[pos + 1]) << 8));
      pos += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (inSequence || font.contains(value)) continue;
      Rows8 rows{};
      for (std::size_t r = 0; r < 8; ++r) {
        rows[r] = static_cast<uint8_t>(bytes[4 + glyph * height + r]);
      }
      font.emplace(value, ConsoleGlyph{rows, first});
      first = false;
    }
  }
  return font;
}

// unifont .hex: "CODE:ROWS" with 32 hex digits (8x16) or 64 (16x16, two
// bytes a row). A wide glyph is narrowed by joining each pair of columns.
std::map<char32_t, Rows16> parseUnifont(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::map<char32_t, Rows16> font;
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto code = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    if (code > 0x2FFF) continue;  // code page 437 lies far below
    const std::string hex = line.substr(colon + 1);
    Rows16 rows{};
    if (hex.size() == 32) {
      for (int r = 0; r < 16; ++r) rows[r] = std::stoul(hex.substr(r * 2, 2), nullptr, 16);
    } else if (hex.size() == 64) {
      for (int r = 0; r < 16; ++r) {
        const auto wide = std::stoul(hex.substr(r * 4, 4), nullptr, 16);
        uint8_t narrow = 0;
        for (int c = 0; c < 8; ++c) {
          if ((wide >> (14 - 2 * c) & 3) != 0) narrow |= static_cast<uint8_t>(0x80 >> c);
        }
        rows[r] = narrow;
      }
    } else {
      continue;
    }
    font.emplace(code, rows);
  }
  return font;
}

// A 16-row glyph in 8 rows. One that reaches the top or bottom edge (box
// pieces, blocks) has each pair of rows joined, so it still joins its
// neighbours. Otherwise its inked band is kept row for row when it fits (thin
// strokes such as those of "=" stay apart), else pairs of rows are joined; the
// band keeps its height on the cell, the bottom row left blank where the band
// allows, as the 8x8 font does.
Rows8 squeeze(const Rows16& tall) {
  int top = 0;
  int bottom = 15;
  while (top <= bottom && tall[top] == 0) ++top;
  while (bottom >= top && tall[bottom] == 0) --bottom;
  if (top > bottom) return {};
  if (top == 0 || bottom == 15) {
    Rows8 rows{};
    for (int r = 0; r < 8; ++r) rows[r] = tall[2 * r] | tall[2 * r + 1];
    return rows;
  }
  std::vector<uint8_t> band(tall.begin() + top, tall.begin() + bottom + 1);
  if (band.size() > 8) {
    std::vector<uint8_t> joined;
    for (std::size_t r = 0; r < band.size(); r += 2) {
      joined.push_back(band[r] | (r + 1 < band.size() ? band[r + 1] : 0));
    }
    band = joined;
  }
  const int height = static_cast<int>(band.size());
  const int centred = (top + bottom) / 4 - (height - 1) / 2;
  const int start = std::clamp(centred, 0, std::max(0, 7 - height));
  Rows8 rows{};
  for (int r = 0; r < height; ++r) rows[start + r] = band[r];
  return rows;
}

Rows16 stretch(const Rows8& small) {
  Rows16 rows{};
  for (int r = 0; r < 16; ++r) rows[r] = small[r / 2];
  return rows;
}

constexpr Rows8 kBox8 = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

// Codes that draw nothing, whatever a font holds for their code point.
bool isBlank(uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

template <std::size_t N>
void writeTable(std::ostream& out, const char* type, const char* name,
                const std::array<std::array<uint8_t, N>, 256>& glyphs) {
  out << "constexpr std::array<" << type << ", 256> " << name << " = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (std::size_t r = 0; r < N; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", glyphs[code][r]);
      out << (r == 0 ? "" : ", ") << hex;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "  // 0x%02X", code);
    out << "}," << comment << "\n";
  }
  out << "}};\n\n";
}

struct Font {
  std::array<Rows8, 256> small{};
  std::array<Rows16, 256> tall{};
  std::array<bool, 256> fromConsole{};
  std::array<bool, 256> inUnifont{};
  std::array<bool, 256> primary{};
};

// Pixels two 8x8 glyphs have in common, set or clear.
int likeness(const Rows8& a, const Rows8& b) {
  int same = 0;
  for (int r = 0; r < 8; ++r) same += std::popcount(static_cast<uint8_t>(~(a[r] ^ b[r])));
  return same;
}

// The console font draws some characters with another's glyph (double-line
// box pieces as single ones, a few Greek letters as box pieces). Where codes
// share one glyph it stays with one code the glyph was drawn for, the one
// whose unifont shape it is most like; the others take their own unifont shape.
void unshare(Font& font) {
  std::map<Rows8, std::vector<int>> users;
  for (int code = 0; code < 256; ++code) {
    if (font.fromConsole[code]) users[font.small[code]].push_back(code);
  }
  for (const auto& [shared, codes] : users) {
    if (codes.size() < 2) continue;
    const Rows8& glyph = shared;  // clang before 16 cannot capture a structured binding
    auto fit = [&](int code) {
      return (font.primary[code] ? 1000 : 0) + likeness(glyph, squeeze(font.tall[code]));
    };
    int owner = codes.front();
    for (int code : codes) {
      if (fit(code) > fit(owner)) owner = code;
    }
    for (int code : codes) {
      if (code == owner || !font.inUnifont[code]) continue;
      font.small[code] = squeeze(font.tall[code]);
      font.fromConsole[code] = false;
    }
  }
}

Font buildFont(const std::map<char32_t, ConsoleGlyph>& console,
               const std::map<char32_t, Rows16>& unifont) {
  Font font;
  for (int code = 0; code < 256; ++code) {
    if (isBlank(static_cast<uint8_t>(code))) continue;
    const char32_t point = zonedial::platform::cp437ToUnicode(static_cast<uint8_t>(code));
    const auto inConsole = console.find(point);
    const auto inUnifont = unifont.find(point);
    font.inUnifont[code] = inUnifont != unifont.end();
    font.fromConsole[code] = inConsole != console.end();
    if (font.fromConsole[code]) {
      font.small[code] = inConsole->second.rows;
      font.primary[code] = inConsole->second.primary;
    } else if (font.inUnifont[code]) {
      font.small[code] = squeeze(inUnifont->second);
    } else {
      font.small[code] = kBox8;
    }
    font.tall[code] = font.inUnifont[code] ? inUnifont->second : stretch(font.small[code]);
  }
  unshare(font);
  return font;
}

int run(const std::string& psfPath, const std::string& hexPath, const std::string& outPath) {
  const Font font = buildFont(parsePsf1(readGzip(psfPath)), parseUnifont(hexPath));
  std::vector<int> squeezed;
  std::vector<int> boxed;
  for (int code = 0; code < 256; ++code) {
    if (isBlank(static_cast<uint8_t>(code)) || font.fromConsole[code]) continue;
    (font.inUnifont[code] ? squeezed : boxed).push_back(code);
  }

  std::ostringstream out;
  out << "// Generated at build time by tools/font_gen.cpp; do not edit.\n";
  auto listCodes = [&out](const char* what, const std::vector<int>& codes) {
    if (codes.empty()) return;
    out << "// " << what << ":";
    for (int code : codes) out << " " << code;
    out << "\n";
  };
  listCodes("8x8 glyphs squeezed from unifont", squeezed);
  listCodes("8x8 glyphs drawn as a box", boxed);
  out << "#include \"platform/raster/font.h\"\n\nnamespace zonedial::platform {\nnamespace {\n\n";
  writeTable(out, "Glyph8x8", "kFont8x8", font.small);
  writeTable(out, "Glyph8x16", "kFont8x16", font.tall);
  out << "}  // namespace\n\n"
      << "const Glyph8x8& font8x8(uint8_t code) { return kFont8x8[code]; }\n\n"
      << "const Glyph8x16& font8x16(uint8_t code) { return kFont8x16[code]; }\n\n"
      << "}  // namespace zonedial::platform\n";

  // Written whole or not at all, so a failed run never leaves half a source.
  const std::string temporary = outPath + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary);
    file << out.str();
    if (!file) throw std::runtime_error("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
    throw std::runtime_error("cannot rename " + temporary);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: font_gen FONT8x8.psf.gz UNIFONT.hex OUTPUT.cpp\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "font_gen: " << e.what() << "\n";
    return 1;
  }
}
