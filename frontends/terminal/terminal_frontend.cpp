#include "frontends/terminal/terminal_frontend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/terminal/late_replies.h"
#include "frontends/terminal/pixels/kitty_encoder.h"
#include "frontends/terminal/pixels/picture.h"
#include "frontends/terminal/pixels/pixel_renderer.h"
#include "frontends/terminal/pixels/sixel_encoder.h"
#include "frontends/terminal/pixels/terminal_probe.h"
#include "frontends/terminal/screen_layout.h"
#include "frontends/terminal/shown_cell.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminal_style.h"

// ncurses defines these as macros; they would clash with our own names.
#undef lines
#undef columns

namespace zonedial::platform {
namespace {

constexpr int kEscapeDelayMs = 25;
// While drawing goes on, at most one picture this often (about 30 a second).
constexpr std::chrono::milliseconds kFrameInterval{33};
// The image is written around curses, which must find the cursor (and the
// attributes) where it left them.
constexpr const char* kSaveCursor =
    "\x1b"
    "7";
constexpr const char* kRestoreCursor =
    "\x1b"
    "8";
// Our one kitty image; replacing it by this id keeps it in place.
constexpr uint32_t kKittyImageId = 0x5A44;

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Wide characters are silently not drawn unless the locale is UTF-8.
bool chooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (localeIsUtf8()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && localeIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

bool linuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

ColourDepth chooseDepth(bool monochrome) {
  if (monochrome || !has_colors()) return ColourDepth::monochrome;
  const int colours = tigetnum(const_cast<char*>("colors"));
  const int pairs = tigetnum(const_cast<char*>("pairs"));
  return colourDepthFor(false, colours, pairs, tigetflag(const_cast<char*>("RGB")) > 0);
}

// Direct colour needs a description that writes it; COLORTERM asks for it
// on a terminal whose own description only knows 256 colours.
SCREEN* openScreen(bool dumb) {
  if (dumb) return newterm("vt100", stdout, stdin);
  if (directColourRequested(std::getenv("COLORTERM"))) {
    const std::string direct = directTerminalName(std::getenv("TERM"));
    if (!direct.empty()) {
      if (SCREEN* screen = newterm(direct.c_str(), stdout, stdin)) return screen;
    }
  }
  return newterm(nullptr, stdout, stdin);
}

void initialisePairs(ColourDepth depth) {
  if (depth == ColourDepth::monochrome) return;
  start_color();
  if (depth == ColourDepth::eight) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    use_default_colors();  // pair 0 is only the terminal's own ground around our screen
  }
  for (int pair = 1; pair < pairCount(depth); ++pair) {
    const PairColours colours = pairColours(pair, depth);
    // Extended pairs carry direct colours; the terminal's palette is never set.
    init_extended_pair(pair, terminalColour(colours.foreground, depth),
                       terminalColour(colours.background, depth));
  }
}

// The bytes that undo what we set, for the crash handler, which cannot call curses.
std::string resetSequence() {
  std::string reset;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* cap = tigetstr(const_cast<char*>(name));
    // tigetstr answers (char*)-1 for a name that is not a string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) reset += cap;
  }
  return reset;
}

void writeAll(const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// Keys typed while the terminal was asked, given to curses in order.
void giveBack(const std::string& typed) {
  for (auto it = typed.rbegin(); it != typed.rend(); ++it) ungetch(static_cast<unsigned char>(*it));
}

attr_t attributesOf(const TerminalStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

struct TerminalFrontend::Impl {
  explicit Impl(ToneDevice& t) : tones(t) {}
  // Also when open() fails half-way, the terminal is given back.
  ~Impl() { close(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  ToneDevice& tones;
  SCREEN* screen = nullptr;
  termios saved{};
  std::unique_ptr<TerminalSignals> signals;
  ColourDepth depth = ColourDepth::monochrome;
  bool utf8 = true;
  GlyphSet glyphs = GlyphSet::unicode;
  ScreenLayout layout;
  std::array<TerminalStyle, kRows * kColumns> wanted{};
  std::array<TerminalStyle, kRows * kColumns> drawn{};
  bool drawnValid = false;
  bool haveFrame = false;
  bool cursorVisible = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  int cursorState = -1;          // what curs_set was last given
  KeyQueue typedAhead;           // keys read while the screen could not be shown
  bool breakWhileSmall = false;  // Ctrl-C or Ctrl-\ ended a wait for a larger terminal
  PictureRenderer renderer = PictureRenderer::braille;
  CellSize probedCell;  // from the start-up replies, when the kernel does not know it
  std::optional<PictureGeometry> geometry;  // of the pixel picture, when it can be drawn
  bool pixelMode = false;                   // mode 8 shown as an image now
  PictureIndexes latest{};                  // the picture to show
  PictureIndexes sent{};                    // the picture the terminal holds
  bool imageShown = false;                  // the terminal holds an image of ours
  bool imagePending = false;                // latest is not yet on the screen
  Clock::time_point lastImage{};
  int terminate = 0;
  bool childMode = false;
  bool released = false;
  std::string pendingTyped;     // typed during the start-up queries
  LateReplyFilter lateReplies;  // while the terminal still owes its DA1 reply
  bool bracketedPaste = false;  // asked of the terminal (not of a dumb one)
  bool pasting = false;         // between the marks of a bracketed paste
  PastedText pasted;

  void open();
  void close();
  void measure();
  void take(const VideoMemory& memory);
  void draw();
  void putCell(int index, const TerminalStyle& style);
  void placeCursor();
  void showTooSmall();
  void holdWhileTooSmall();
  void takeBreakWhileSmall();
  void handleSignals();
  void suspendSelf();
  void reclaim();
  void redrawAll();
  void readKeys(KeyQueue& keys);
  void takeInput(const InputEvent& input, KeyQueue& keys);
  void leaveProgramMode();
  void enterProgramMode();
  void setCursor(int state);
  void probe();
  void sendImage();
  void flushImage(bool final);
  void removeImage();
};

// Asks the terminal what it can show before curses takes it; keys typed
// meanwhile go back to curses after newterm.
void TerminalFrontend::Impl::probe() {
  const PixelsSetting setting = pixelsSetting(std::getenv("ZONEDIAL_PIXELS"));
  ProbeQuestions questions;
  questions.graphics = asksForGraphics(setting);
  questions.cellSize = !kernelCellSize(STDOUT_FILENO).known();
  TerminalReplies replies;
  if (questions.graphics || (drawsPixels(chooseRenderer(setting, {})) && questions.cellSize)) {
    ProbeResult result = probeTerminal(STDIN_FILENO, STDOUT_FILENO, questions);
    replies = result.replies;
    pendingTyped = std::move(result.typed);
    lateReplies = LateReplyFilter(!replies.attributes);
  }
  renderer = chooseRenderer(setting, replies);
  probedCell = cellSizeOf(0, 0, 0, 0, replies);
  if (!probedCell.known() && replies.areaWidth > 0) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
      probedCell = cellSizeOf(size.ws_row, size.ws_col, 0, 0, replies);
    }
  }
}

void TerminalFrontend::Impl::open() {
  utf8 = chooseUtf8Locale();
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    throw std::runtime_error("standard input is not a terminal");
  const bool dumb = dumbTerminal();
  if (!dumb) probe();
  // A dumb terminal cannot address the cursor; a plain vt100 is the least we need.
  screen = openScreen(dumb);
  if (screen == nullptr) throw std::runtime_error("the terminal cannot be used");
  set_term(screen);
  giveBack(pendingTyped);
  pendingTyped.clear();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  depth = chooseDepth(dumb || environmentSet("NO_COLOR"));
  glyphs = linuxConsole()                           ? GlyphSet::halfBlocks
           : renderer == PictureRenderer::quadrants ? GlyphSet::quadrants
                                                    : GlyphSet::unicode;
  initialisePairs(depth);
  addMissingKeySequences();
  setCursor(0);
  // A crash must not leave the picture over the shell either.
  const std::string reset =
      (renderer == PictureRenderer::kitty ? deleteKittyImage(kKittyImageId) : std::string()) +
      (dumb ? std::string() : std::string(kBracketedPasteOff)) + resetSequence();
  signals = std::make_unique<TerminalSignals>(STDOUT_FILENO, saved, reset);
  bracketedPaste = !dumb;
  if (bracketedPaste) writeAll(kBracketedPasteOn);
  measure();
}

void TerminalFrontend::Impl::close() {
  if (released || screen == nullptr) return;
  released = true;
  if (!childMode) leaveProgramMode();
  signals.reset();
  delscreen(screen);
  screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
}

void TerminalFrontend::Impl::measure() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  layout = layoutFor(LINES, COLS);
  drawnValid = false;
  // A window's new size may come with a new font size.
  CellSize cell = kernelCellSize(STDOUT_FILENO);
  if (!cell.known()) cell = probedCell;
  geometry = drawsPixels(renderer) ? geometryFor(cell.width, cell.height) : std::nullopt;
  // The full redraw that follows clears the screen: the picture goes out again.
  imagePending = true;
}

void TerminalFrontend::Impl::take(const VideoMemory& memory) {
  const bool pixels = memory.mode == 8 && geometry.has_value();
  if (pixelMode && !pixels) {
    // The cells under the picture are redrawn, which covers a sixel image.
    removeImage();
    drawnValid = false;
  }
  if (pixels && !pixelMode) imagePending = true;
  pixelMode = pixels;
  if (pixelMode) {
    // The picture covers cleared cells; the cursor is drawn into it.
    const TerminalStyle blank = terminalStyle(ShownCell{U' ', 7, 0, false}, depth);
    wanted.fill(blank);
    latest = pictureOf(memory);
    if (latest != sent) imagePending = true;
    cursorVisible = false;
    haveFrame = true;
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    std::array<ShownCell, kColumns> cells;
    for (int column = 1; column <= kColumns; ++column) {
      cells[column - 1] = shownCell(memory, row, column, glyphs);
    }
    colourBlanks(cells);
    for (int column = 0; column < kColumns; ++column) {
      wanted[(row - 1) * kColumns + column] = terminalStyle(cells[column], depth);
    }
  }
  cursorVisible = memory.cursorVisible;
  cursorRow = memory.cursorRow;
  cursorColumn = std::min(memory.cursorColumn, kColumns);
  haveFrame = true;
}

void TerminalFrontend::Impl::putCell(int index, const TerminalStyle& style) {
  const wchar_t glyph =
      utf8 ? static_cast<wchar_t>(style.glyph) : static_cast<wchar_t>(asciiStandIn(style.glyph));
  const std::array<wchar_t, 2> text = {glyph, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text.data(), attributesOf(style), static_cast<short>(style.pair), nullptr);
  // The bottom-right cell of the terminal reports ERR but is drawn.
  mvwadd_wch(stdscr, layout.top + index / kColumns, layout.left + index % kColumns, &cell);
}

void TerminalFrontend::Impl::setCursor(int state) {
  if (state == cursorState) return;
  curs_set(state);
  cursorState = state;
}

void TerminalFrontend::Impl::placeCursor() {
  if (cursorVisible) {
    wmove(stdscr, layout.top + cursorRow - 1, layout.left + cursorColumn - 1);
    setCursor(1);
  } else {
    setCursor(0);
  }
}

void TerminalFrontend::Impl::draw() {
  if (!drawnValid) {
    werase(stdscr);
    clearok(stdscr, TRUE);
  }
  for (int i = 0; i < kRows * kColumns; ++i) {
    if (drawnValid && wanted[i] == drawn[i]) continue;
    putCell(i, wanted[i]);
    drawn[i] = wanted[i];
  }
  const bool redrawn = !drawnValid;
  drawnValid = true;
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
  if (redrawn) imagePending = true;
}

// The picture goes out at most once a frame while drawing goes on, and
// always when the program is about to hold the screen (`final`).
void TerminalFrontend::Impl::flushImage(bool final) {
  if (!pixelMode || !imagePending || !layout.fits) return;
  if (!final && Clock::now() - lastImage < kFrameInterval) return;
  sendImage();
}

void TerminalFrontend::Impl::sendImage() {
  const PictureGeometry& g = *geometry;
  std::string out = std::string(kSaveCursor) + "\x1b[" + std::to_string(layout.top + g.row() + 1) +
                    ';' + std::to_string(layout.left + g.column() + 1) + 'H';
  if (renderer == PictureRenderer::kitty) {
    out += encodeKitty(latest, g, kKittyImageId);
  } else {
    // The cursor stays beside the image, so an image reaching the last row scrolls nothing.
    out += "\x1b[?8452h" + encodeSixel(latest, g) + "\x1b[?8452l";
  }
  out += kRestoreCursor;
  writeAll(out);
  sent = latest;
  imageShown = true;
  imagePending = false;
  lastImage = Clock::now();
}

// Before the cells take the screen back, and on every way out. A sixel
// image is only pixels on the screen: the cells redrawn over it remove it.
void TerminalFrontend::Impl::removeImage() {
  if (renderer == PictureRenderer::kitty && imageShown) writeAll(deleteKittyImage(kKittyImageId));
  imageShown = false;
  imagePending = true;
}

void TerminalFrontend::Impl::showTooSmall() {
  removeImage();
  werase(stdscr);
  const auto lines = tooSmallMessage(LINES, COLS);
  const int first = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvwaddstr(stdscr, first + static_cast<int>(i), left, lines[i].c_str());
  }
  setCursor(0);
  drawnValid = false;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalFrontend::Impl::redrawAll() {
  drawnValid = false;
  if (!layout.fits) {
    showTooSmall();
  } else if (haveFrame) {
    draw();
    flushImage(true);
  }
}

// The program waits while its screen cannot be shown; keys typed meanwhile
// are kept for later, as typed ahead. A signal, a hang-up, Ctrl-C or
// Ctrl-Backslash ends that wait, as they end any other.
void TerminalFrontend::Impl::holdWhileTooSmall() {
  if (!layout.fits && !breakWhileSmall) showTooSmall();
  while (!layout.fits && terminate == 0 && !released && !breakWhileSmall) {
    const auto signalFds = signals->fds();
    std::array<pollfd, 3> fds = {
        {{STDIN_FILENO, POLLIN, 0}, {signalFds[0], POLLIN, 0}, {signalFds[1], POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) terminate = SIGHUP;
    if (fds[0].revents & POLLIN) {
      readKeys(typedAhead);
      takeBreakWhileSmall();
    }
    if ((fds[1].revents | fds[2].revents) & POLLIN) handleSignals();
  }
}

// The user cannot see what the program waits for, so Ctrl-C counts as
// Ctrl-Break here as Ctrl-\ does: the break goes to the program at once,
// ahead of the keys typed before it, and the program ends with "*Break*".
void TerminalFrontend::Impl::takeBreakWhileSmall() {
  const auto breaks = [](const Key& key) {
    return key.kind == Key::Kind::breakKey || key == Key::character(ascii::kCtrlC);
  };
  if (std::none_of(typedAhead.begin(), typedAhead.end(), breaks)) return;
  typedAhead.assign(1, Key::ctrlBreak());
  breakWhileSmall = true;
}

// Every way the terminal goes back to the user (the end, Ctrl-Z, a child
// program) undoes the settings of ours that curses does not know of.
void TerminalFrontend::Impl::leaveProgramMode() {
  removeImage();
  if (bracketedPaste) writeAll(kBracketedPasteOff);
  endwin();
}

void TerminalFrontend::Impl::enterProgramMode() {
  reset_prog_mode();
  if (bracketedPaste) writeAll(kBracketedPasteOn);
}

void TerminalFrontend::Impl::suspendSelf() {
  def_prog_mode();
  leaveProgramMode();
  signals->stopNow();
  reclaim();
}

void TerminalFrontend::Impl::reclaim() {
  enterProgramMode();
  keypad(stdscr, TRUE);
  cursorState = -1;
  const TerminalSignals::Pending later = signals->take();
  if (later.terminate != 0 && terminate == 0) terminate = later.terminate;
  measure();
  redrawAll();
}

void TerminalFrontend::Impl::handleSignals() {
  const TerminalSignals::Pending pending = signals->take();
  if (pending.terminate != 0 && terminate == 0) terminate = pending.terminate;
  if (childMode) return;
  if (pending.stop) {
    suspendSelf();
  } else if (pending.resumed) {
    reclaim();
  } else if (pending.resized) {
    measure();
    redrawAll();
  }
}

void TerminalFrontend::Impl::readKeys(KeyQueue& keys) {
  std::vector<InputEvent> read;
  wint_t code = 0;
  int status = 0;
  while ((status = wget_wch(stdscr, &code)) != ERR) {
    read.push_back({status == KEY_CODE_YES, static_cast<uint32_t>(code)});
  }
  for (const InputEvent& input : lateReplies.filter(read)) takeInput(input, keys);
}

void TerminalFrontend::Impl::takeInput(const InputEvent& input, KeyQueue& keys) {
  const KeyEvent event = translateKey(input.functionKey, input.code, utf8);
  if (pasting && event.kind != KeyEvent::Kind::pasteEnd && event.kind != KeyEvent::Kind::resize) {
    // Inside a paste, keys that curses decoded (arrows) are no text.
    if (!input.functionKey) pasted.add(input.code, utf8);
    return;
  }
  switch (event.kind) {
    case KeyEvent::Kind::key:
      keys.push_back(event.key);
      break;
    case KeyEvent::Kind::resize:
      measure();
      redrawAll();
      break;
    case KeyEvent::Kind::suspend:
      suspendSelf();
      break;
    case KeyEvent::Kind::pasteStart:
      pasting = true;
      break;
    case KeyEvent::Kind::pasteEnd: {
      pasting = false;
      const KeyQueue typed = pasted.take();
      keys.insert(keys.end(), typed.begin(), typed.end());
      break;
    }
    case KeyEvent::Kind::none:
      break;
  }
}

TerminalFrontend::TerminalFrontend(ToneDevice& tones) : impl_(std::make_unique<Impl>(tones)) {
  impl_->open();
}

TerminalFrontend::~TerminalFrontend() {
  impl_->close();
}

bool TerminalFrontend::available() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

void TerminalFrontend::present(const VideoMemory& screen, ScreenCue cue) {
  Impl& d = *impl_;
  if (d.released || d.childMode) return;
  d.take(screen);
  d.handleSignals();
  if (!d.layout.fits) {
    d.holdWhileTooSmall();
    return;
  }
  d.draw();
  d.flushImage(cue.event != ScreenEvent::refresh);
}

WaitResult TerminalFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                                  int watchFd) {
  Impl& d = *impl_;
  WaitResult result;
  if (d.released) return result;
  const size_t before = keys.size();
  // Whatever the program waits for, the screen shows the latest picture.
  if (!d.childMode) d.flushImage(true);
  for (;;) {
    keys.insert(keys.end(), d.typedAhead.begin(), d.typedAhead.end());
    d.typedAhead.clear();
    if (!d.childMode) d.readKeys(keys);
    if (d.terminate != 0) {
      result.terminatingSignal = d.terminate;
      return result;
    }
    if (!d.childMode && !d.layout.fits && !d.breakWhileSmall) {
      d.holdWhileTooSmall();
      continue;
    }
    if (keys.size() > before || result.watchReady) return result;
    timespec timeout{};
    timespec* limit = nullptr;
    if (deadline) {
      const auto left = *deadline - Clock::now();
      if (left <= Clock::duration::zero()) return result;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      limit = &timeout;
    }
    const auto signalFds = d.signals->fds();
    std::array<pollfd, 4> fds = {{{d.childMode ? -1 : STDIN_FILENO, POLLIN, 0},
                                  {signalFds[0], POLLIN, 0},
                                  {signalFds[1], POLLIN, 0},
                                  {watchFd, POLLIN, 0}}};
    if (ppoll(fds.data(), fds.size(), limit, nullptr) < 0) continue;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) d.terminate = SIGHUP;
    if ((fds[1].revents | fds[2].revents) & POLLIN) d.handleSignals();
    if (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) result.watchReady = true;
  }
}

ToneDevice& TerminalFrontend::toneDevice() {
  return impl_->tones;
}

void TerminalFrontend::suspendForChild() {
  Impl& d = *impl_;
  if (d.released || d.childMode) return;
  def_prog_mode();
  d.leaveProgramMode();
  d.childMode = true;
}

void TerminalFrontend::resumeAfterChild() {
  Impl& d = *impl_;
  if (d.released || !d.childMode) return;
  d.childMode = false;
  d.reclaim();
}

void TerminalFrontend::release() {
  impl_->close();
}

int TerminalFrontend::terminationRequested() const {
  return impl_->terminate;
}

}  // namespace zonedial::platform
