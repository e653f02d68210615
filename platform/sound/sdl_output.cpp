// The SDL audio device behind AudioOutput, fed with SDL_QueueAudio so that no
// audio-thread code of ours exists.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "platform/sound/audio_output.h"

namespace zonedial::platform {
namespace {

// libasound reports every failed card probe through this handler; the default
// one prints "ALSA lib ..." lines. Ours says nothing.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

// Installs the quiet handler in libasound, if the library exists, for as long
// as this lives. SDL loads the same library, so the handler covers its probes
// and anything its audio thread reports later.
class QuietAlsa {
 public:
  QuietAlsa() : library_(::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    setHandler(&ignoreAlsaError);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;
  ~QuietAlsa() {
    setHandler(nullptr);  // the library's default again
    if (library_) ::dlclose(library_);
  }

 private:
  void setHandler(AlsaErrorHandler handler) {
    if (!library_) return;
    void* symbol = ::dlsym(library_, "snd_lib_error_set_handler");
    if (symbol) reinterpret_cast<SetAlsaErrorHandler>(symbol)(handler);
  }
  void* library_;
};

// Standard error goes to /dev/null while this lives: the other sound servers
// and libraries SDL probes may print too, and not through a handler we reach.
class SilencedStderr {
 public:
  SilencedStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  SilencedStderr(const SilencedStderr&) = delete;
  SilencedStderr& operator=(const SilencedStderr&) = delete;
  ~SilencedStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

class SdlOutput final : public AudioOutput {
 public:
  SdlOutput() = default;
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;
  ~SdlOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The default driver, unless it is "dummy": that one paces itself by
  // sleeping a whole number of milliseconds per buffer and drains 3 s of
  // sound in anything from 2.6 to 3.3 s, so the steady clock keeps better time.
  bool open(int sampleRate) {
    SilencedStderr silenced;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialised_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string_view(driver) == "dummy") return false;
    return openDevice(sampleRate);
  }

  void queue(std::span<const std::int16_t> samples) override {
    if (samples.empty()) return;
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
  }

  std::uint64_t pendingSamples() const override {
    return SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
  }

  void clear() override { SDL_ClearQueuedAudio(device_); }

 private:
  bool openDevice(int sampleRate) {
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    // Small buffers keep the queued size close to what is actually heard.
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our stream to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  QuietAlsa alsa_;  // first made, last gone: covers the whole life of the device
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlOutput(int sampleRate) {
  auto output = std::make_unique<SdlOutput>();
  if (!output->open(sampleRate)) return nullptr;
  return output;
}

}  // namespace zonedial::platform
