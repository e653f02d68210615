#include "platform/child/child_screen.h"

#include <vterm.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/codes/near_glyphs.h"

namespace zonedial::platform {

namespace {

// Our cells travel through the emulator as these characters (plane 15 is
// private use, so a child has no reason to write them; if it does, it only
// shows one of our own cells).
constexpr uint32_t kCellMarkBase = 0xF0000;
constexpr uint32_t kCellMarkEnd = kCellMarkBase + kRows * kColumns;

// A child that keeps asking for reports it never reads must not grow memory.
constexpr std::size_t kMaxReplyBytes = 4096;

// libvterm 0.1.4 keeps 16 parameters of a control sequence and writes past
// them when a sequence has more, so no more than this many separators reach it.
constexpr int kMostSeparators = 15;
constexpr char kCancel = 0x18;
constexpr uint8_t kSubstitute = 0x1a;

// libvterm 0.1.4 drops faint (SGR 2) without a trace, so it travels as a
// font the emulator keeps (SGR 11, font 1), and normal intensity (22) ends
// that too (10, the first font). A child has no other use for fonts.
constexpr std::string_view kDimAsFont = "11";
constexpr std::string_view kNormalFont = "10";
constexpr unsigned kDimFont = 1;
// An SGR is held back until its end to be rewritten; a longer one goes as it is.
constexpr std::size_t kMostHeldBytes = 128;

// libvterm 0.1.4 answers the device attributes as a VT100, though it does
// what a VT220 with colours does; programs test only what the answer claims.
constexpr std::string_view kVt100Attributes = "?1;2c";
constexpr std::string_view kOurAttributes = "?62;22c";

// A terminal numbers its colours red before blue; our palette, blue before red.
constexpr std::array<uint8_t, 16> kPaletteOfAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                    8, 12, 10, 14, 9, 13, 11, 15};

void appendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

uint32_t cellMark(int row, int column) {
  return kCellMarkBase + static_cast<uint32_t>((row - 1) * kColumns + (column - 1));
}

// Our screen as the emulator's starting content: every cell as its mark and
// the cursor where ours stands. The whole screen scrolls, as a terminal of 25
// rows does for the child, whatever our own text does with row 25. A
// cursor just past column 80 becomes the emulator's pending wrap, made by
// writing the last cell of the row once more.
std::string startingContent(const VideoMemory& screen) {
  std::string out;
  out.reserve(kRows * (kColumns * 4 + 8) + 32);
  for (int row = 1; row <= kRows; ++row) {
    out += cursorTo(row, 1);
    for (int column = 1; column <= kColumns; ++column) appendUtf8(out, cellMark(row, column));
  }
  const int row = std::clamp(screen.cursorRow, 1, kRows);
  const int column = std::clamp(screen.cursorColumn, 1, kColumns + 1);
  if (column > kColumns) {
    out += cursorTo(row, kColumns);
    appendUtf8(out, cellMark(row, kColumns));
  } else {
    out += cursorTo(row, column);
  }
  return out;
}

// The reply as we give it: the device attributes at the level we claim
// (after CSI in its 7-bit or 8-bit form), anything else as it is.
std::string ourReply(std::string_view reply) {
  for (const std::string_view csi : {std::string_view("\x1b["), std::string_view("\x9b")}) {
    if (reply.size() == csi.size() + kVt100Attributes.size() && reply.starts_with(csi) &&
        reply.ends_with(kVt100Attributes)) {
      return std::string(csi).append(kOurAttributes);
    }
  }
  return std::string(reply);
}

bool isSgrParameterByte(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':';
}

std::string_view withoutLeadingZeros(std::string_view field) {
  return field.substr(std::min(field.find_first_not_of('0'), field.size()));
}

// How many fields after 38, 48 or 58 name the colour: 5;n or 2;r;g;b.
int colourFields(std::string_view kind) {
  if (kind == "5") return 2;
  if (kind == "2") return 4;
  return 0;
}

// The parameters of an SGR with faint as a font (see kDimAsFont), adding a
// separator only while the emulator can hold it.
std::string withDimAsFont(std::string_view parameters, int separators) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t end = parameters.find(';', at);
    fields.push_back(parameters.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  std::string out;
  int colourLeft = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ';';
    const std::string_view field = withoutLeadingZeros(fields[i]);
    if (colourLeft > 0) {
      --colourLeft;
    } else if (field == "38" || field == "48" || field == "58") {
      if (i + 1 < fields.size()) colourLeft = colourFields(withoutLeadingZeros(fields[i + 1]));
    } else if (field == "2") {
      out += kDimAsFont;
      continue;
    } else if (field == "22" && separators < kMostSeparators) {
      out.append(fields[i]).append(";").append(kNormalFont);
      ++separators;
      continue;
    }
    out += fields[i];
  }
  return out;
}

VTermColor rgbOf(uint32_t value) {
  VTermColor colour;
  vterm_color_rgb(&colour, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value));
  return colour;
}

}  // namespace

uint8_t nearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t index = 0; index < kPalette.size(); ++index) {
    const long dr = static_cast<long>((kPalette[index] >> 16) & 0xFF) - red;
    const long dg = static_cast<long>((kPalette[index] >> 8) & 0xFF) - green;
    const long db = static_cast<long>(kPalette[index] & 0xFF) - blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<uint8_t>(index);
    }
  }
  return best;
}

struct ChildScreen::Emulator {
  struct Free {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, Free> vt;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;

  // The palette index a cell's colour stands for; nullopt for the default.
  std::optional<uint8_t> paletteIndex(VTermColor colour, bool isDefault) const {
    if (isDefault) return std::nullopt;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < kPaletteOfAnsi.size()) {
      return kPaletteOfAnsi[colour.indexed.idx];
    }
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return nearestPaletteIndex(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
  }
};

ChildScreen::ChildScreen(const VideoMemory& screen, TextColours colours)
    : emulator_(std::make_unique<Emulator>()), original_(screen.cells), colours_(colours) {
  emulator_->vt.reset(vterm_new(kRows, kColumns));
  VTerm* vt = emulator_->vt.get();
  vterm_set_utf8(vt, 1);
  emulator_->screen = vterm_obtain_screen(vt);
  emulator_->state = vterm_obtain_state(vt);
  vterm_screen_enable_altscreen(emulator_->screen, 1);
  vterm_screen_reset(emulator_->screen, 1);
  for (std::size_t ansi = 0; ansi < kPaletteOfAnsi.size(); ++ansi) {
    const VTermColor colour = rgbOf(kPalette[kPaletteOfAnsi[ansi]]);
    vterm_state_set_palette_color(emulator_->state, static_cast<int>(ansi), &colour);
  }
  vterm_state_set_bold_highbright(emulator_->state, 1);
  vterm_output_set_callback(
      vt,
      [](const char* bytes, std::size_t length, void* user) {
        auto* self = static_cast<ChildScreen*>(user);
        if (self->keyboard_ != nullptr) {
          self->keyboard_->append(bytes, length);
          return;
        }
        auto& replies = self->replies_;
        const std::string reply = ourReply({bytes, length});
        if (replies.size() + reply.size() <= kMaxReplyBytes) replies += reply;
      },
      this);
  feed(startingContent(screen));
}

ChildScreen::~ChildScreen() = default;

void ChildScreen::releaseHeld(std::string& safe) {
  safe += held_;
  held_.clear();
  holding_ = false;
}

// Passes the bytes on, but cancels a control sequence that has more
// parameters than the emulator can hold and drops the rest of it, and
// rewrites faint in an SGR (see withDimAsFont). The state carries over
// between feeds, since a read may end in mid-sequence.
void ChildScreen::feed(std::string_view bytes) {
  std::string safe;
  safe.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0x1b) {
      releaseHeld(safe);
      sequence_ = Sequence::escape;
    } else if (byte == static_cast<uint8_t>(kCancel) || byte == kSubstitute) {
      releaseHeld(safe);
      sequence_ = Sequence::none;  // the terminal's own cancel
    } else if (byte < 0x20 || (sequence_ == Sequence::escape && (byte < 0x30 || byte > 0x7e))) {
      // Other controls act inside a sequence without ending it; after ESC
      // the emulator lets intermediates and other bytes stand before '['.
    } else if (sequence_ == Sequence::escape) {
      sequence_ = byte == '[' ? Sequence::parameters : Sequence::none;
      separators_ = 0;
      holding_ = sequence_ == Sequence::parameters;
    } else if (sequence_ != Sequence::none) {
      // Only a final byte ends the sequence; whatever else comes is inside it.
      const bool final = byte >= 0x40 && byte <= 0x7e;
      const bool dropping = sequence_ == Sequence::dropping;
      if (final) sequence_ = Sequence::none;
      if (dropping) continue;
      if ((byte == ';' || byte == ':') && ++separators_ > kMostSeparators) {
        held_.clear();  // cancelled, it would change nothing
        holding_ = false;
        sequence_ = Sequence::dropping;
        safe += kCancel;
        continue;
      }
      if (holding_ && final && byte == 'm') {
        safe += withDimAsFont(held_, separators_);
        held_.clear();
        holding_ = false;
      } else if (holding_ && isSgrParameterByte(byte) && held_.size() < kMostHeldBytes) {
        held_ += c;
        continue;
      } else {
        releaseHeld(safe);
      }
    }
    safe += c;
  }
  if (!safe.empty()) vterm_input_write(emulator_->vt.get(), safe.data(), safe.size());
}

Cell ChildScreen::landCell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(emulator_->screen, VTermPos{row - 1, column - 1}, &cell);
  const uint32_t character = cell.chars[0];
  if (character >= kCellMarkBase && character < kCellMarkEnd) {
    return original_[character - kCellMarkBase];
  }
  const ChildPen pen{
      emulator_->paletteIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
      emulator_->paletteIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
      cell.attrs.reverse != 0,
      cell.attrs.blink != 0,
      cell.attrs.underline != 0 || cell.attrs.italic != 0,
      cell.attrs.font == kDimFont,
  };
  const CellColours colours = cellColours(pen, colours_);
  // Blank cells and the right half of a wide character show as spaces.
  uint8_t code = ' ';
  if (character != 0 && character != std::numeric_limits<uint32_t>::max()) {
    code = nearestCp437(static_cast<char32_t>(character)).value_or('?');
  }
  return Cell{code, colours.foreground, colours.background, true};
}

void ChildScreen::land(VideoMemory& screen) const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      screen.cell(row, column) = landCell(row, column);
    }
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(emulator_->state, &cursor);
  screen.cursorRow = std::clamp(cursor.row + 1, 1, kRows);
  screen.cursorColumn = std::clamp(cursor.col + 1, 1, kColumns);
}

std::string ChildScreen::takeReplies() {
  return std::exchange(replies_, {});
}

template <typename Press>
std::string ChildScreen::keyboardOutput(Press press) {
  std::string out;
  keyboard_ = &out;
  press(emulator_->vt.get());
  keyboard_ = nullptr;
  return out;
}

// libvterm 0.1.4 keeps these modes to itself; its own keyboard, which sends
// by them, tells them: what Up, Enter, keypad Enter and a paste would send.
KeyModes ChildScreen::keyModes() {
  const auto sent = [this](VTermKey key) {
    return keyboardOutput([key](VTerm* vt) { vterm_keyboard_key(vt, key, VTERM_MOD_NONE); });
  };
  return KeyModes{
      .applicationCursor = sent(VTERM_KEY_UP) == "\x1bOA",
      .newline = sent(VTERM_KEY_ENTER) == "\r\n",
      .applicationKeypad = sent(VTERM_KEY_KP_ENTER) == "\x1bOM",
      .bracketedPaste = !keyboardOutput(vterm_keyboard_start_paste).empty(),
  };
}

}  // namespace zonedial::platform
