#pragma once
// A small additive synthesizer: enough voices for chimes, brass, fifes,
// drums and clicks, rendered into a float buffer.

#include <QByteArray>
#include <QString>
#include <vector>

namespace assetgen {

enum class Voice { Sine, Bell, Glock, Brass, Fife, Organ, Pluck, Square, Bass };

struct Track {
  int rate;
  std::vector<double> s;
  // Notes that run past the end wrap round to the start: for sounds that loop.
  bool wrap = false;

  Track(int sampleRate, std::size_t samples) : rate(sampleRate), s(samples, 0.0) {}
  double seconds() const { return double(s.size()) / rate; }
  void add(long long i, double v) {
    if (wrap) {
      const long long n = static_cast<long long>(s.size());
      s[static_cast<std::size_t>(((i % n) + n) % n)] += v;
    } else if (i >= 0 && i < static_cast<long long>(s.size())) {
      s[static_cast<std::size_t>(i)] += v;
    }
  }
};

double midiHz(double midi);

// A pitched note. bend: semitones reached linearly by the end of the note.
void note(Track& t, double start, double dur, double midi, double amp, Voice v, double bend = 0);
// Percussion.
void kick(Track& t, double start, double amp);
void snare(Track& t, double start, double amp, double length = 0.16);
void hat(Track& t, double start, double amp);
void cymbal(Track& t, double start, double amp, double length);
void noiseBurst(Track& t, double start, double dur, double amp, double lowpassHz, double highpassHz);

// Notes written as "G4/1.5 F4/.5 -/1 C5+E5/2": name+octave (# or b), slash,
// length in beats; "-" is a rest and '+' stacks a chord.
struct Written {
  double beat, len, midi;
};
std::vector<Written> parseNotes(const QString& text, double startBeat = 0);
// Plays written notes at a tempo; gate is the part of each length that sounds.
double play(Track& t, const std::vector<Written>& notes, double bpm, double amp, Voice v, double offset = 0,
            double gate = 0.92);

// Scales to peak, fades the ends (unless the track loops) and removes DC.
void finish(Track& t, double peak, double fadeIn = 0.002, double fadeOut = 0.012);

// RIFF WAVE, PCM mono; 8-bit is unsigned. dataBytes sets the length exactly.
QByteArray wave(const Track& t, int bits);

}  // namespace assetgen
