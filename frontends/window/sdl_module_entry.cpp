// The SDL module's entry point: the window front-end and the SDL2 audio
// output, for the programs that load this module (platform/sdl/sdl_module.h).
#include "frontends/window/window_frontend.h"
#include "platform/sdl/sdl_module.h"
#include "platform/sound/audio_output.h"

namespace zonedial::platform {
namespace {

std::unique_ptr<Frontend> openWindow(ToneDevice& tones, const WindowOptions& options) {
  return std::make_unique<WindowFrontend>(tones, options);
}

constexpr SdlModuleTable kTable{
    .version = kSdlModuleVersion, .openAudio = &openSdlOutput, .openWindow = &openWindow};

}  // namespace
}  // namespace zonedial::platform

extern "C" __attribute__((visibility("default"))) const zonedial::platform::SdlModuleTable*
zonedial_sdl_module() {
  return &zonedial::platform::kTable;
}
