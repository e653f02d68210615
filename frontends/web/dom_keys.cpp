#include "frontends/web/dom_keys.h"

#include <SDL_keycode.h>

#include <array>
#include <optional>
#include <utility>

#include "frontends/common/sdl_keys.h"

namespace zonedial::platform {
namespace {

constexpr std::array<std::pair<std::string_view, SDL_Keycode>, 27> kNamedKeys = {{
    {"Enter", SDLK_RETURN},   {"Backspace", SDLK_BACKSPACE},
    {"Escape", SDLK_ESCAPE},  {"Tab", SDLK_TAB},
    {"Pause", SDLK_PAUSE},    {"Cancel", SDLK_PAUSE},
    {"ArrowUp", SDLK_UP},     {"ArrowDown", SDLK_DOWN},
    {"ArrowLeft", SDLK_LEFT}, {"ArrowRight", SDLK_RIGHT},
    {"Home", SDLK_HOME},      {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP},  {"PageDown", SDLK_PAGEDOWN},
    {"Insert", SDLK_INSERT},  {"Delete", SDLK_DELETE},
    {"F1", SDLK_F1},          {"F2", SDLK_F2},
    {"F3", SDLK_F3},          {"F4", SDLK_F4},
    {"F5", SDLK_F5},          {"F6", SDLK_F6},
    {"F7", SDLK_F7},          {"F8", SDLK_F8},
    {"F9", SDLK_F9},          {"F10", SDLK_F10},
    {"F11", SDLK_F11},
}};

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// cannot start one.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// A key name that is one character types it; names of keys ("Shift") do not.
bool isOneCharacter(std::string_view key) {
  return !key.empty() && sequenceLength(static_cast<unsigned char>(key[0])) == key.size();
}

std::optional<SDL_Keycode> namedSym(const DomKeyEvent& event) {
  if (event.key == "Enter" && event.code == "NumpadEnter") return SDLK_KP_ENTER;
  if (event.key == "F12") return SDLK_F12;
  for (const auto& [name, sym] : kNamedKeys) {
    if (name == event.key) return sym;
  }
  // Some layouts name Pause differently; its place on the keyboard is the same.
  if (event.code == "Pause") return SDLK_PAUSE;
  return std::nullopt;
}

// The letter or backslash key under a held Ctrl, whatever the key's name
// became with Ctrl and the layout.
std::optional<SDL_Keycode> controlSym(const DomKeyEvent& event) {
  if (event.key.size() == 1) {
    const char c = event.key[0];
    if (c >= 'a' && c <= 'z') return SDLK_a + (c - 'a');
    if (c >= 'A' && c <= 'Z') return SDLK_a + (c - 'A');
    if (c == '\\') return SDLK_BACKSLASH;
  }
  if (event.code.size() == 4 && event.code.substr(0, 3) == "Key") {
    const char c = event.code[3];
    if (c >= 'A' && c <= 'Z') return SDLK_a + (c - 'A');
  }
  if (event.code == "Backslash" || event.code == "IntlBackslash") return SDLK_BACKSLASH;
  return std::nullopt;
}

uint16_t modifiers(const DomKeyEvent& event) {
  // The keypad's keys come named by what Num Lock makes of them, so the
  // table's Num Lock rule is already applied.
  uint16_t mod = KMOD_NUM;
  if (event.ctrl) mod |= KMOD_LCTRL;
  if (event.alt) mod |= KMOD_LALT;
  if (event.shift) mod |= KMOD_LSHIFT;
  return mod;
}

// The keys without a character that the program reads: its line editor's.
// The rest of them (arrows up and down, pages, function keys) would only
// count as "any key" at a pause, and are worth more to the browser.
bool programReads(const Key& key) {
  switch (key.kind) {
    case Key::Kind::breakKey:
      return true;
    case Key::Kind::character:
      return key.code >= ' ' || key.code == ascii::kEnter || key.code == ascii::kBackspace ||
             key.code == ascii::kEscape || key.code == ascii::kCtrlC;
    case Key::Kind::extended:
      switch (key.code) {
        case scan::kLeft:
        case scan::kRight:
        case scan::kHome:
        case scan::kEnd:
        case scan::kInsert:
        case scan::kDelete:
          return true;
        default:
          return false;
      }
    case Key::Kind::paste:  // a mark for a child program, which the page runs none of
      return false;
  }
  return false;
}

DomKeyResult fromAction(const WindowKeyAction& action, bool alt) {
  DomKeyResult result;
  switch (action.kind) {
    case WindowKeyAction::Kind::key:
      // Alt with a key is the browser's (Alt+Left goes back).
      if (alt || !programReads(action.key)) return result;
      result.keys.push_back(action.key);
      break;
    case WindowKeyAction::Kind::toggleFullScreen:
      result.fullScreen = true;
      break;
    case WindowKeyAction::Kind::copy:
      result.copy = true;
      break;
    default:
      return result;
  }
  result.handled = true;
  return result;
}

}  // namespace

DomKeyResult domKeyDown(const DomKeyEvent& event) {
  DomKeyResult result;
  if (event.meta) return result;
  std::optional<SDL_Keycode> sym = namedSym(event);
  if (!sym && event.ctrl && !event.alt) sym = controlSym(event);
  if (sym) return fromAction(keyDownAction(*sym, modifiers(event)), event.alt && !event.ctrl);
  // Ctrl alone with another key is the browser's (Ctrl+digit, Ctrl+- zooms);
  // so is Alt alone with one (its menus); AltGr types.
  if (event.ctrl != event.alt) return result;
  if (isOneCharacter(event.key)) {
    result.keys = textInputKeys(event.key);
    result.handled = true;
  }
  return result;
}

}  // namespace zonedial::platform
