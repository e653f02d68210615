#include "platform/child/child_colours.h"

#include <utility>

namespace zonedial::platform {

namespace {

constexpr uint8_t kBlinkOffset = 16;
constexpr uint8_t kBright = 8;
constexpr uint8_t kTerminalForeground = 7;
constexpr uint8_t kTerminalBackground = 0;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;

uint8_t shownBackground(uint8_t background) {
  return background & 7;
}

bool oneColour(uint8_t foreground, uint8_t background) {
  return foreground % kBlinkOffset == shownBackground(background);
}

// The same colour, or a bright one over its own dim twin (white on light grey).
bool clashes(uint8_t foreground, uint8_t background) {
  return (foreground % kBlinkOffset & 7) == shownBackground(background);
}

CellColours reversed(const ChildPen& pen) {
  return {pen.background.value_or(kTerminalBackground),
          pen.foreground.value_or(kTerminalForeground)};
}

// One half is the child's, the other ours: ours gives way where it would
// hide or drown the child's.
CellColours besideOurs(const ChildPen& pen, TextColours inForce) {
  if (pen.foreground) {
    uint8_t background = inForce.background;
    if (clashes(*pen.foreground, background)) background = kTerminalBackground;
    if (oneColour(*pen.foreground, background)) background = kLightGrey;
    return {*pen.foreground, background};
  }
  const uint8_t background = *pen.background;
  uint8_t foreground = inForce.foreground;
  if (clashes(foreground, background)) foreground = kTerminalForeground;
  if (oneColour(foreground, background)) foreground = kBlack;
  return {foreground, background};
}

void emphasise(CellColours& colours) {
  if (colours.foreground % kBlinkOffset < kBright &&
      !clashes(colours.foreground, colours.background)) {
    colours.foreground += kBright;
  }
}

// The dim twin: a bright colour without its intensity, light grey as dark grey.
uint8_t dimTwin(uint8_t colour) {
  if (colour >= kBright) return colour - kBright;
  return colour == kLightGrey ? kDarkGrey : colour;
}

void dim(CellColours& colours) {
  const uint8_t blink = colours.foreground / kBlinkOffset * kBlinkOffset;
  const uint8_t foreground = dimTwin(colours.foreground % kBlinkOffset);
  if (!oneColour(foreground, colours.background)) colours.foreground = foreground + blink;
}

}  // namespace

CellColours cellColours(const ChildPen& pen, TextColours inForce) {
  CellColours colours;
  if (pen.reverse) {
    colours = reversed(pen);
  } else if (pen.foreground && pen.background) {
    colours = {*pen.foreground, *pen.background};
  } else if (pen.foreground || pen.background) {
    colours = besideOurs(pen, inForce);
  } else {
    colours = {inForce.foreground, inForce.background};
  }
  if (pen.emphasis) emphasise(colours);
  if (pen.dim) dim(colours);
  if (pen.blink) colours.foreground = colours.foreground % kBlinkOffset + kBlinkOffset;
  return colours;
}

}  // namespace zonedial::platform
