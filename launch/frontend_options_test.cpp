/*
 * Checks the three option readers against small made-up environments. Each case's map becomes a
 * lookup through lookupIn, the reader under test turns that into options, and the fields are
 * compared. Empty values stand beside unset ones because both must give the same result.
 */
#include "launch/frontend_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zonedial {
namespace {

// An environment of its own for each case, so no test touches the process's.
EnvironmentLookup lookupIn(const std::map<std::string, std::string>& variables) {
  // The map is captured by value, so the returned c_str() points into the lookup's own copy and
  // stays valid only while that lookup lives. A temporary lookup passed in a call lasts until the
  // whole statement ends, long enough for the reader to copy the text.
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(HeadlessOptionsTest, ComeFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> variables;
    bool attributes;
    std::string snapshotDir;
  };
  // Both "0" and the empty string give false, by the two halves of the test in headlessOptions.
  const Case cases[] = {
      {{}, false, ""},
      {{{"ZONEDIAL_SNAPSHOT_ATTRS", "1"}, {"ZONEDIAL_SNAPSHOT_DIR", "/tmp/shots"}},
       true,
       "/tmp/shots"},
      {{{"ZONEDIAL_SNAPSHOT_ATTRS", "0"}, {"ZONEDIAL_SNAPSHOT_DIR", ""}}, false, ""},
      {{{"ZONEDIAL_SNAPSHOT_ATTRS", ""}}, false, ""},
  };
  for (const auto& c : cases) {
    const auto options = headlessOptions(lookupIn(c.variables));
    EXPECT_EQ(options.attributes, c.attributes);
    EXPECT_EQ(options.snapshotDir, c.snapshotDir);
  }
}

TEST(TerminalOptionsTest, ComeFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> variables;
    bool directColour;
    bool noColour;
    platform::PixelsSetting pixels;
  };
  using platform::PixelsSetting;
  // An unrecognised COLORTERM or ZONEDIAL_PIXELS ends as if unset: "yes" gives no direct colour
  // and "pictures" gives automatic.
  const Case cases[] = {
      {{}, false, false, PixelsSetting::automatic},
      {{{"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}, {"ZONEDIAL_PIXELS", "sixel"}},
       true,
       true,
       PixelsSetting::sixel},
      {{{"COLORTERM", "24bit"}, {"NO_COLOR", ""}, {"ZONEDIAL_PIXELS", "blocks"}},
       true,
       false,
       PixelsSetting::blocks},
      {{{"COLORTERM", "yes"}, {"ZONEDIAL_PIXELS", "pictures"}},
       false,
       false,
       PixelsSetting::automatic},
  };
  for (const auto& c : cases) {
    const auto options = terminalOptions(lookupIn(c.variables));
    EXPECT_EQ(options.directColour, c.directColour);
    EXPECT_EQ(options.noColour, c.noColour);
    EXPECT_EQ(options.pixels, c.pixels);
  }
  EXPECT_EQ(terminalOptions(lookupIn({{"TERM", "xterm-256color"}})).term, "xterm-256color");
  EXPECT_EQ(terminalOptions(lookupIn({})).term, "");
}

TEST(WindowOptionsTest, ComeFromTheEnvironment) {
  // WAYLAND_DISPLAY is set but empty, which must read the same as a missing one.
  const auto none = windowOptions(lookupIn({{"WAYLAND_DISPLAY", ""}}));
  EXPECT_EQ(none.videoDriver, "");
  EXPECT_EQ(none.display, "");
  EXPECT_FALSE(none.wayland);
  EXPECT_TRUE(none.frameLogDir.empty());
  const auto all = windowOptions(lookupIn({{"SDL_VIDEODRIVER", "x11"},
                                           {"DISPLAY", ":99"},
                                           {"WAYLAND_DISPLAY", "wayland-0"},
                                           {"ZONEDIAL_WINDOW_FRAME_LOG", "/tmp/frames"}}));
  EXPECT_EQ(all.videoDriver, "x11");
  EXPECT_EQ(all.display, ":99");
  EXPECT_TRUE(all.wayland);
  EXPECT_EQ(all.frameLogDir, "/tmp/frames");
}

}  // namespace
}  // namespace zonedial
