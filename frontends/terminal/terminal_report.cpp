/*
 * Builds a one-line summary of the terminal from the options, the terminal descriptions and, where
 * one is due, a query to the terminal itself. PictureOutput supplies the renderer and cell size,
 * and the helpers turn each value into a word, with "unknown" where nothing was found.
 */
#include "frontends/terminal/terminal_report.h"

#include <unistd.h>

#include "frontends/terminal/pixels/picture_output.h"
#include "frontends/terminal/terminal_description.h"
#include "frontends/terminal/terminal_screen.h"

namespace zonedial::platform {
namespace {

std::string depthName(std::optional<ColourDepth> depth) {
  if (!depth) return "unknown";
  switch (*depth) {
    case ColourDepth::monochrome:
      return "monochrome";
    case ColourDepth::eight:
      return "8";
    case ColourDepth::sixteen:
      return "16";
    case ColourDepth::cube256:
      return "256";
    case ColourDepth::direct:
      return "direct";
  }
  return "unknown";
}

// As the front-end would find it: the first description that loads.
std::optional<ColourDepth> colourDepthOf(const TerminalOptions& options) {
  // Comes before any description is looked up, so noColour wins even on a terminal that has
  // colours.
  if (options.noColour) return ColourDepth::monochrome;
  for (const std::string& name : descriptionsToTry(options)) {
    if (auto depth = describedColourDepth(name.c_str())) return depth;
  }
  return std::nullopt;
}

std::string cellName(CellSize cell) {
  return cell.known() ? std::to_string(cell.width) + "x" + std::to_string(cell.height)
                      : std::string("unknown");
}

}  // namespace

std::optional<std::string> terminalReport(const TerminalOptions& options) {
  // Checked first, so nothing is asked when either end is a file or a pipe.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return std::nullopt;
  PictureOutput picture(STDIN_FILENO, STDOUT_FILENO);
  picture.choose(options.pixels, options.multiplexer);
  std::string asked = "none";
  // The probe runs before the renderer and cell size are read below. A dumb terminal is never
  // probed and keeps "none"; a count of 12 gives "query=12ms".
  if (!dumbTerminal(options) && picture.probeDue()) {
    asked = std::to_string(picture.probe().took.count()) + "ms";
  }
  return "renderer=" + std::string(rendererName(picture.renderer())) +
         " cell=" + cellName(picture.cellSize()) + " colours=" + depthName(colourDepthOf(options)) +
         " multiplexer=" + std::string(multiplexerName(options.multiplexer)) + " query=" + asked +
         "\n";
}

}  // namespace zonedial::platform
