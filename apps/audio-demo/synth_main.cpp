// audio-synth: writes the demo's sound files as FLAC (tones, noise bursts and three short
// music tracks) so that the demo content carries no third-party recordings.
// Every sample comes from closed-form tones and a fixed-seed noise generator,
// so running it again reproduces the committed files bit for bit.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// Linear attack and exponential-ish release keep the tones free of clicks.
double Envelope(double t, double length, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0, (length - t) / release);
  return 1.0;
}

void AddTone(Samples& out, double start, double length, double hz, double gain,
             double attack = 0.005, double release = 0.05) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A soft second harmonic makes the tones less piercing than a bare sine.
    const double wave = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t);
    out[first + i] += static_cast<float>(gain * Envelope(t, length, attack, release) * wave / 1.3);
  }
}

// Fixed-seed noise, low-pass filtered so that a burst sounds like a gust.
void AddNoise(Samples& out, double start, double length, double gain, double smoothing) {
  uint32_t state = 0x2545F491u;
  double filtered = 0.0;
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    filtered += smoothing * (white - filtered);
    const double t = static_cast<double>(i) / kRate;
    out[first + i] += static_cast<float>(gain * Envelope(t, length, 0.15, 0.4) * filtered * 3.0);
  }
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A track is a loop of chords, each played as a four-note arpeggio over a held root.
Samples Track(const std::vector<std::vector<int>>& chords, double beat, double seconds, double gain) {
  Samples out = Silence(seconds);
  double t = 0.0;
  for (size_t bar = 0; t < seconds; ++bar) {
    const auto& chord = chords[bar % chords.size()];
    AddTone(out, t, beat * 4, Note(chord[0] - 12), gain * 0.5, 0.02, 0.2);
    for (int step = 0; step < 4; ++step) {
      AddTone(out, t + step * beat, beat * 0.9, Note(chord[step % chord.size()]), gain * 0.6, 0.01, 0.1);
    }
    t += beat * 4;
  }
  return out;
}

bool Write(const std::string& dir, const std::string& name, const Samples& samples) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  const std::string path = dir + "/" + name + ".flac";
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "audio-synth: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  const auto written = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  if (written != static_cast<sf_count_t>(samples.size())) {
    std::fprintf(stderr, "audio-synth: short write to %s\n", path.c_str());
    return false;
  }
  std::printf("%s (%.2f s)\n", path.c_str(), static_cast<double>(samples.size()) / kRate);
  return true;
}

Samples Blip(double hz) {
  Samples s = Silence(0.15);
  AddTone(s, 0.0, 0.15, hz, 0.6, 0.003, 0.08);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audio-synth <clip folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  ok &= Write(dir, "blip_low", Blip(Note(0)));
  ok &= Write(dir, "blip_mid", Blip(Note(7)));
  ok &= Write(dir, "blip_high", Blip(Note(12)));

  for (auto [name, semitones] : {std::pair{"chime_1", 3}, std::pair{"chime_2", 7}, std::pair{"chime_3", 10}}) {
    Samples s = Silence(0.4);
    AddTone(s, 0.0, 0.4, Note(semitones), 0.5, 0.002, 0.3);
    ok &= Write(dir, name, s);
  }

  Samples gust = Silence(1.0);
  AddNoise(gust, 0.0, 1.0, 0.5, 0.08);
  ok &= Write(dir, "wind_gust", gust);

  Samples hum = Silence(1.0);
  AddTone(hum, 0.0, 1.0, Note(-24), 0.25, 0.1, 0.1);
  ok &= Write(dir, "low_hum", hum);

  // Three 8 s tracks in different keys and tempos.
  ok &= Write(dir, "track_a", Track({{0, 4, 7, 12}, {5, 9, 12, 17}, {7, 11, 14, 19}, {0, 4, 7, 12}}, 0.25, 8.0, 0.35));
  ok &= Write(dir, "track_b", Track({{-3, 0, 4, 9}, {2, 5, 9, 14}, {-5, -1, 2, 7}, {-3, 0, 4, 9}}, 0.3, 8.0, 0.35));
  ok &= Write(dir, "track_c", Track({{2, 6, 9, 14}, {-1, 2, 6, 11}, {4, 7, 11, 16}, {-3, 1, 4, 9}}, 0.2, 8.0, 0.35));
  return ok ? 0 : 1;
}
