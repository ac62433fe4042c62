/*
 * Plays a fixed, timed script of sound cues on an engine loop and, when an output path is given,
 * saves the captured mix as a WAV file. RunAudioDemo loads the sounds first, then creates the
 * audio manager, the music player and a DemoDirector, and enters the loop. On each frame the
 * director's Update passes the steps that are due to Run, until the time limit makes it quit.
 * RunAudioDemo then reads the capture sink while the engine still exists.
 */
#include "apps/audio-demo/demo.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "audio/audio_manager.h"
#include "audio/music_player.h"
#include "audio/music_triggers.h"
#include "audio/sound_assets.h"
#include "audio/sound_cue_trigger.h"
#include "audio/sound_playback_context.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace audio_demo {

namespace {

// Entries must stay in ascending time, because Update stops at the first one that is not yet due.
// Moving a step can also shift the silences listed in kQuiet.
constexpr DemoStep kScript[] = {
    {0.0, "blip"},  {0.4, "blip"},  {0.8, "blip"},   {1.2, "chime"},  {1.6, "chime"},  {2.0, "chime"},
    {3.5, "wind"},  {6.0, "calm"},  {7.5, "music"},  {12.0, "blip"},  {12.3, "blip"},  {16.0, "chime"},
    {16.4, "chime"}, {16.8, "chime"}, {24.0, "wind"}, {28.0, "calm"},
};

// The chimes end by 2.4 s and the wind starts at 3.5 s; the wind's fade-out
// ends at 6.5 s and the music starts at 7.5 s.
constexpr std::pair<double, double> kQuiet[] = {{2.5, 3.45}, {6.6, 7.45}};

struct DemoSounds {
  std::shared_ptr<audio::ISound> blips, chimes, wind;
  std::shared_ptr<audio::MusicPlaylist> playlist;
};

// On failure this prints the error and leaves `into` untouched, so the caller only has to choose
// the exit code.
template <class T>
bool Require(engine::Result<std::shared_ptr<T>> loaded, std::shared_ptr<T>& into) {
  if (!loaded.ok()) {
    std::fprintf(stderr, "audio-demo: %s\n", loaded.error().message.c_str());
    return false;
  }
  into = loaded.value();
  return true;
}

// Runs the script by the frame clock and ends the run when the time is up.
class DemoDirector : public engine::Component {
 public:
  DemoDirector(DemoSounds sounds, double seconds) : m_sounds(std::move(sounds)), m_seconds(seconds) {}

 protected:
  void Awake() override {
    engine::Object* blipObject = engine::Object::Create("Blips", &object());
    // Each trigger is filled in while its object is inactive and activated last, so it is never
    // active without its sound or playlist.
    blipObject->SetActive(false);
    m_blipTrigger = blipObject->AddComponent<audio::SoundCueTrigger>();
    m_blipTrigger->m_sound = m_sounds.blips;
    blipObject->SetActive(true);

    engine::Object* musicObject = engine::Object::Create("Music", &object());
    musicObject->SetActive(false);
    m_musicTrigger = musicObject->AddComponent<audio::MusicPlaylistTrigger>();
    m_musicTrigger->m_playlist = m_sounds.playlist;
    m_musicTrigger->m_fadeInTime = 1.0f;
    m_musicTrigger->m_fadeOutTime = 2.0f;
    m_musicTrigger->m_crossfade = true;
    musicObject->SetActive(true);
  }

  void Update() override {
    // The loop catches up when one frame passes several steps: going from 1.1 s to 1.7 s runs the
    // chimes at 1.2 and 1.6 together. Advancing m_next as it reads makes each step run once.
    const double now = engine::Time::time();
    while (m_next < std::size(kScript) && kScript[m_next].at <= now) Run(kScript[m_next++].what);
    // The length is measured on unscaledTime, while the steps follow time().
    if (engine::Time::unscaledTime() >= m_seconds) engine::Application::Quit();
  }

 private:
  void Run(std::string_view what) {
    audio::AudioManager* manager = audio::AudioManager::Instance();
    if (what == "blip") {
      m_blipTrigger->Play();
    } else if (what == "chime") {
      m_sounds.chimes->Play(manager, object().position());
    } else if (what == "wind") {
      // The wind's context is kept because "calm" needs it to stop that playback; a later "wind"
      // replaces it.
      m_wind = m_sounds.wind->Play(manager, object().position());
    } else if (what == "calm") {
      if (m_wind) m_wind->StopPlayback();
    } else if (what == "music") {
      m_musicTrigger->Play();
    }
  }

  DemoSounds m_sounds;
  double m_seconds;
  size_t m_next = 0;
  audio::SoundCueTrigger* m_blipTrigger = nullptr;
  audio::MusicPlaylistTrigger* m_musicTrigger = nullptr;
  audio::ContextPtr m_wind;
};

// The error_code overload returns false for a missing folder instead of throwing. The empty result
// then makes RunAudioDemo leave the resource root as it is.
std::string DefaultContent() {
  const std::string built = std::string(TURFSTORM_SOURCE_DIR) + "/content/client";
  std::error_code ec;
  return std::filesystem::is_directory(built, ec) ? built : std::string();
}

}  // namespace

std::span<const DemoStep> Script() { return kScript; }
std::span<const std::pair<double, double>> QuietSpans() { return kQuiet; }

int RunAudioDemo(const DemoOptions& options) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(options.seconds > 0)) {
    std::fprintf(stderr, "audio-demo: --seconds must be above 0\n");
    return 2;
  }
  const std::string content = options.content.empty() ? DefaultContent() : options.content;
  if (!content.empty()) engine::Resources::SetRoot(content);

  DemoSounds sounds;
  // The || chain stops at the first asset that fails, so only that error is printed.
  if (!Require(audio::LoadSound("audio/cues/ui_blips"), sounds.blips) ||
      !Require(audio::LoadSound("audio/cues/chimes"), sounds.chimes) ||
      !Require(audio::LoadSound("audio/cues/wind_ambience"), sounds.wind) ||
      !Require(audio::LoadNamed<audio::MusicPlaylist>("audio/music/demo_playlist"), sounds.playlist)) {
    return 1;
  }

  engine::EngineOptions engineOptions;
  if (!options.out.empty()) engineOptions.audio = engine::AudioOutput::Capture;
  engine::Engine engine(engineOptions);
  // The manager is created before the director, whose steps look it up through
  // AudioManager::Instance().
  engine::Object::Create("AudioManager")->AddComponent<audio::AudioManager>();
  engine::Object::Create("MusicPlayer")->AddComponent<audio::MusicPlayer>();
  engine::Object::Create("Demo")->AddComponent<DemoDirector>(sounds, options.seconds);
  engine.Run();

  if (options.out.empty()) return 0;
  const engine::CaptureSink* capture = engine.audio().capture();
  if (capture == nullptr) {
    std::fprintf(stderr, "audio-demo: no capture sink\n");
    return 1;
  }
  if (auto written = capture->WriteWav(options.out); !written.ok()) {
    std::fprintf(stderr, "audio-demo: %s\n", written.error().message.c_str());
    return 1;
  }
  std::printf("audio-demo: wrote %s (%.2f s)\n", options.out.c_str(),
              static_cast<double>(capture->frames()) / engine::AudioMixer::kSampleRate);
  return 0;
}

}  // namespace audio_demo
