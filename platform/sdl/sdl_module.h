// The half of the programs that needs SDL2 and X11 (the window front-end and
// the real-time audio output) is built as a module of its own,
// zonedial-sdl.so, so that a run that opens no window and plays no tone never
// loads those libraries nor the dozens they pull in (sound servers, codecs,
// Wayland). The module gives one C entry point that returns this table.
//
// The module is looked for only at paths fixed relative to the running
// executable: beside it (the build tree), then in the module directory of
// the installed tree. Never the current directory nor a variable of the
// environment: what a program loads must not depend on where it was started.
#pragma once

#include <memory>
#include <string>

namespace zonedial::platform {

class AudioOutput;
class Frontend;
class ToneDevice;
struct WindowOptions;

// What the module offers; the types are complete only on the module's side
// and for the callers that include their headers.
struct SdlModuleTable {
  int version = 0;  // kSdlModuleVersion of the module's build
  // The default SDL audio device, or nullptr when none opens (audio_output.h).
  std::unique_ptr<AudioOutput> (*openAudio)(int sampleRate) = nullptr;
  // A WindowFrontend (window_frontend.h); throws std::runtime_error as it does.
  std::unique_ptr<Frontend> (*openWindow)(ToneDevice& tones,
                                          const WindowOptions& options) = nullptr;
};

// Raised whenever the table changes, so an old module is refused, not misread.
inline constexpr int kSdlModuleVersion = 1;
inline constexpr const char* kSdlModuleFile = "zonedial-sdl.so";
inline constexpr const char* kSdlModuleEntry = "zonedial_sdl_module";

struct SdlModule {
  const SdlModuleTable* table = nullptr;  // null: the module cannot be used
  std::string problem;                    // why not, in a few words, when table is null
};

// Loads the module (once a process: it stays loaded until the process ends,
// as the objects it makes use its code until then) and returns its table.
SdlModule loadSdlModule();

// The running executable's file name, for messages that name the program.
std::string executableName();

}  // namespace zonedial::platform

// The module's entry point, looked up by kSdlModuleEntry.
extern "C" const zonedial::platform::SdlModuleTable* zonedial_sdl_module();
