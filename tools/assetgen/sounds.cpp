#include "sounds.h"

#include <cmath>
#include <functional>

#include "synth.h"

namespace assetgen {

namespace {

using V = Voice;

// Each sound fills a track whose length is already fixed by its file size.
struct SoundFile {
  int id;
  int bytes;
  int rate;
  int bits;
  double peak;
  std::function<void(Track&)> compose;
};

void chimeUp(Track& t, std::initializer_list<double> midis, double step, double amp, V v = V::Bell) {
  double at = 0.0;
  for (double m : midis) {
    note(t, at, 0.06, m, amp, v);
    at += step;
  }
}

// Start-up and the smallest win: two quick bright notes.
void s101(Track& t) {
  note(t, 0.0, 0.05, 79, 0.8, V::Glock);
  note(t, 0.07, 0.08, 84, 1.0, V::Glock);
}

void s102(Track& t) {
  chimeUp(t, {72, 76, 79}, 0.08, 0.8);
  note(t, 0.24, 0.1, 84, 1.0, V::Bell);
}

void s103(Track& t) {
  chimeUp(t, {72, 76, 79, 84}, 0.09, 0.8);
  note(t, 0.36, 0.1, 76, 0.4, V::Bell);
}

void s104(Track& t) {
  chimeUp(t, {74, 78, 81, 86}, 0.085, 0.8);
  note(t, 0.34, 0.1, 90, 0.5, V::Glock);
}

void s106(Track& t) {
  const auto m = parseNotes(QStringLiteral("C5/.5 E5/.5 G5/.5 E5/.5 G5/.5 C6/1.5"));
  play(t, m, 190, 0.7, V::Bell);
  play(t, parseNotes(QStringLiteral("C3/1 G3/1 C3+C4/1.5")), 190, 0.45, V::Bass);
}

void s107(Track& t) {
  play(t, parseNotes(QStringLiteral("G4/.5 C5/.5 E5/.5 G5/1 E5/.5 G5/2")), 180, 0.6, V::Brass, 0, 0.85);
  play(t, parseNotes(QStringLiteral("C3/1 G2/1 C3/1 C3+G3/2")), 180, 0.35, V::Bass);
  snare(t, 0.0, 0.25);
  cymbal(t, 1.0, 0.25, 0.9);
}

void s108(Track& t) {
  play(t, parseNotes(QStringLiteral("C5/.25 D5/.25 E5/.25 F5/.25 G5/.5 A5/.5 B5/.5 C6/2")), 170, 0.95, V::Pluck);
  play(t, parseNotes(QStringLiteral("-/2 C5+E5+G5+C6/2.5")), 170, 0.22, V::Organ);
  play(t, parseNotes(QStringLiteral("C3/2 C3/2")), 170, 0.4, V::Bass);
}

void s109(Track& t) {
  // A shower of coins settling into a chord.
  static const int penta[] = {84, 86, 88, 91, 93, 96, 98, 100};
  for (int i = 0; i < 22; ++i) {
    const double at = 0.06 * i + 0.012 * ((i * 7) % 5);
    note(t, at, 0.04, penta[(i * 5 + i / 3) % 8], 0.6 + 0.05 * (i % 4), V::Glock);
  }
  play(t, parseNotes(QStringLiteral("C5+E5+G5+C6/2")), 120, 0.3, V::Bell, 1.3);
}

void s110(Track& t) {
  // The cavalry "Charge!" call.
  play(t, parseNotes(QStringLiteral("G4/.33 C5/.33 E5/.34 G5/.75 E5/.25 G5/2.5")), 150, 0.7, V::Brass, 0.02, 0.88);
  play(t, parseNotes(QStringLiteral("-/1 C3/.75 -/.25 C3+G3/2.5")), 150, 0.35, V::Bass, 0.02);
  for (int i = 0; i < 4; ++i) snare(t, 0.02 + i * 0.1, 0.18 + 0.04 * i, 0.1);
  cymbal(t, 0.82, 0.3, 1.4);
}

void s111(Track& t) {
  play(t, parseNotes(QStringLiteral("G4/.5 A4/.5 B4/.5 C5/.5 D5/.5 E5/.5 F#5/.5 G5/1.5 D5/.5 G5/2")), 200, 0.55,
       V::Brass, 0, 0.85);
  play(t, parseNotes(QStringLiteral("G2/1 D3/1 G2/1 D3/1 G2/1 D3/1 G2+G3/2")), 200, 0.35, V::Bass);
  play(t, parseNotes(QStringLiteral("-/5.5 B4+D5+G5/2.5")), 200, 0.3, V::Organ);
  for (int i = 0; i < 7; ++i) hat(t, i * 0.3, 0.2);
  cymbal(t, 1.65, 0.3, 1.2);
}

void s112(Track& t) {
  // Till drawer: a latch, two bell strikes and coins running out.
  noiseBurst(t, 0.0, 0.03, 0.6, 4000, 800);
  note(t, 0.01, 0.02, 40, 0.5, V::Pluck);
  note(t, 0.06, 0.2, 93, 0.9, V::Bell);
  note(t, 0.16, 0.5, 100, 0.8, V::Bell);
  for (int i = 0; i < 16; ++i) {
    const double at = 0.3 + i * 0.055 + 0.01 * (i % 3);
    note(t, at, 0.02, 96 + (i * 5) % 9, 0.22 * (1 - i / 20.0), V::Glock);
  }
}

void s113(Track& t) {
  // A short brass fanfare over a march beat.
  const double bpm = 168;
  play(t, parseNotes(QStringLiteral(
               "C5/.5 C5/.25 C5/.25 E5/.5 G5/.5 | E5/.5 C5/.5 G4/1 | F5/.5 F5/.25 F5/.25 A5/.5 F5/.5 | "
               "G5/.5 E5/.5 D5/1 | C5/.5 E5/.5 G5/.5 C6/.5 | G5/.5 B5/.5 C6/2")),
       bpm, 0.55, V::Brass, 0, 0.85);
  play(t, parseNotes(QStringLiteral(
               "C3/1 G2/1 | C3/1 G2/1 | F2/1 C3/1 | G2/1 G2/1 | C3/1 G2/1 | G2/1 C3+G3/2")),
       bpm, 0.4, V::Bass);
  play(t, parseNotes(QStringLiteral("-/11 E4+G4+C5/2")), bpm, 0.3, V::Organ);
  const double beat = 60 / bpm;
  for (int b = 0; b < 10; ++b) {
    if (b % 2 == 0) kick(t, b * beat, 0.45);
    snare(t, b * beat + beat / 2, 0.18, 0.1);
  }
  cymbal(t, 10 * beat, 0.3, 1.5);
}

void marchDrums(Track& t, double bpm, int beats, double offset, double amp) {
  const double beat = 60 / bpm;
  for (int b = 0; b < beats; ++b) {
    const double at = offset + b * beat;
    if (b % 2 == 0) kick(t, at, amp);
    snare(t, at + (b % 2 ? 0 : beat / 2), amp * 0.45, 0.09);
    if (b % 4 == 3) {
      snare(t, at + beat * 0.5, amp * 0.3, 0.06);
      snare(t, at + beat * 0.75, amp * 0.35, 0.06);
    }
  }
}

void s114(Track& t) {
  // "Glory, glory, hallelujah" in brass, organ and march drums.
  const double bpm = 144;
  const QString tune = QStringLiteral(
      "G4/1.5 F4/.5 E4/1.5 G4/.5 | C5/1.5 D5/.5 E5/1.5 C5/.5 | A4/1.5 B4/.5 C5/1.5 C5/.5 | B4/1 A4/1 G4/2 | "
      "G4/1.5 F4/.5 E4/1.5 G4/.5 | C5/1.5 D5/.5 E5/1.5 C5/.5 | D5/1 D5/1 C5/1 B4/1 | C5/4");
  play(t, parseNotes(tune), bpm, 0.55, V::Brass, 0, 0.9);
  play(t, parseNotes(tune), bpm, 0.18, V::Fife, 0, 0.9);
  play(t, parseNotes(QStringLiteral(
               "C4+E4+G4/4 | C4+E4+G4/2 A3+C4+E4/2 | F3+A3+C4/4 | C4+E4+G4/4 | C4+E4+G4/4 | "
               "C4+E4+G4/2 A3+C4+E4/2 | G3+B3+D4/2 G3+B3+F4/2 | C4+E4+G4/4")),
       bpm, 0.22, V::Organ, 0, 0.95);
  play(t, parseNotes(QStringLiteral(
               "C3/1 G2/1 C3/1 G2/1 | C3/1 G2/1 A2/1 E2/1 | F2/1 C3/1 F2/1 C3/1 | C3/1 G2/1 C3/1 G2/1 | "
               "C3/1 G2/1 C3/1 G2/1 | C3/1 G2/1 A2/1 E2/1 | G2/1 D3/1 G2/1 B2/1 | C3/4")),
       bpm, 0.4, V::Bass);
  marchDrums(t, bpm, 28, 0, 0.5);
  cymbal(t, 28 * 60 / bpm, 0.35, 2.0);
}

void s115(Track& t) {
  // Yankee Doodle, verse and chorus, for fife and drum with a brass bass.
  const double bpm = 144;  // quarter notes; the tune moves in eighths
  const QString tune = QStringLiteral(
      "C5/.5 C5/.5 D5/.5 E5/.5 | C5/.5 E5/.5 D5/.5 G4/.5 | C5/.5 C5/.5 D5/.5 E5/.5 | C5/1 B4/1 | "
      "C5/.5 C5/.5 D5/.5 E5/.5 | F5/.5 E5/.5 D5/.5 C5/.5 | B4/.5 G4/.5 A4/.5 B4/.5 | C5/1 C5/1 | "
      "A4/.75 B4/.25 A4/.5 G4/.5 | A4/.5 B4/.5 C5/1 | G4/.75 A4/.25 G4/.5 F4/.5 | E4/1 G4/1 | "
      "A4/.75 B4/.25 A4/.5 G4/.5 | A4/.5 B4/.5 C5/.5 A4/.5 | G4/.5 C5/.5 B4/.5 D5/.5 | C5/1 C5/1");
  play(t, parseNotes(tune, 0), bpm, 0.5, V::Fife, 0, 0.85);
  auto octaveUp = parseNotes(tune, 0);
  for (auto& w : octaveUp) w.midi += 12;
  play(t, octaveUp, bpm, 0.12, V::Glock, 0, 0.6);
  play(t, parseNotes(QStringLiteral(
               "C3/1 G2/1 | C3/1 G2/1 | C3/1 G2/1 | C3/1 G2/1 | C3/1 G2/1 | F2/1 A2/1 | G2/1 G2/1 | C3/1 C3/1 | "
               "F2/1 C3/1 | F2/1 A2/1 | C3/1 G2/1 | C3/1 C3/1 | F2/1 C3/1 | F2/1 A2/1 | G2/1 G2/1 | C3/1 C3/1")),
       bpm, 0.42, V::Brass, 0, 0.7);
  play(t, parseNotes(QStringLiteral("-/32 C4+E4+G4+C5/2")), bpm, 0.3, V::Brass);
  play(t, parseNotes(QStringLiteral("-/32 C3/2")), bpm, 0.4, V::Bass);
  marchDrums(t, bpm, 32, 0, 0.45);
  for (int i = 0; i < 6; ++i) snare(t, (32 * 60 / bpm) - 0.3 + i * 0.05, 0.15 + i * 0.03, 0.06);
  cymbal(t, 32 * 60 / bpm, 0.3, 1.0);
}

void s116(Track& t) {
  // A reel coming to rest: a dull thump with a wooden knock.
  kick(t, 0.0, 1.0);
  noiseBurst(t, 0.0, 0.012, 0.5, 2500, 200);
  note(t, 0.0, 0.01, 62, 0.35, V::Pluck);
}

void s117(Track& t) {
  // Free-game music: eight bars rendered round a circle so the loop has no seam.
  t.wrap = true;
  const double bpm = 60.0 * 32 / t.seconds();
  const double beat = 60 / bpm;
  const int roots[8] = {48, 45, 41, 43, 48, 45, 50, 43};
  const bool minor[8] = {false, true, false, false, false, true, true, false};
  const QString melody = QStringLiteral(
      "E5/.5 G5/.5 C6/.5 G5/.5 E5/.5 G5/.5 A5/1 | A5/.5 C6/.5 E5/.5 C6/.5 A5/1 G5/1 | "
      "F5/.5 A5/.5 C6/.5 A5/.5 F5/1 A5/.5 G5/.5 | G5/.5 B5/.5 D6/.5 B5/.5 G5/1 -/1 | "
      "E5/.5 G5/.5 C6/.5 D6/.5 E6/.5 D6/.5 C6/1 | A5/.5 C6/.5 E6/.5 C6/.5 A5/1 -/1 | "
      "D5/.5 F5/.5 A5/.5 F5/.5 G5/.5 B5/.5 D6/.5 B5/.5 | C6/.5 G5/.5 E5/.5 D5/.5 C5/.5 D5/.5 E5/.5 G5/.5");
  play(t, parseNotes(melody), bpm, 0.6, V::Pluck, 0, 0.9);
  for (int bar = 0; bar < 8; ++bar) {
    const double at = bar * 4 * beat;
    const int r = roots[bar];
    const int third = minor[bar] ? 3 : 4;
    // Walking bass: root, fifth, sixth, fifth.
    const int walk[4] = {0, 7, 9, 7};
    for (int b = 0; b < 4; ++b) note(t, at + b * beat, beat * 0.8, r - 12 + walk[b], 0.4, V::Bass);
    // Off-beat organ chords.
    for (int b = 0; b < 4; ++b)
      for (int iv : {12, 12 + third, 19}) note(t, at + (b + 0.5) * beat, beat * 0.35, r + iv, 0.1, V::Organ);
    for (int b = 0; b < 4; ++b) {
      if (b % 2 == 0) kick(t, at + b * beat, 0.22);
      else snare(t, at + b * beat, 0.14, 0.1);
      hat(t, at + b * beat + beat / 2, 0.12);
    }
  }
}

void s118(Track& t) {
  // Free games won: a rising siren and drum roll, then a brass hit.
  note(t, 0.0, 0.9, 55, 0.9, V::Square, 24);
  for (int i = 0; i < 18; ++i) snare(t, i * 0.05, 0.15 + i * 0.02, 0.05);
  play(t, parseNotes(QStringLiteral("G4+C5+E5/.5 -/.5 G4+B4+D5+F5/.5 C5+E5+G5+C6/3")), 120, 0.45, V::Brass, 1.0,
       0.9);
  play(t, parseNotes(QStringLiteral("C3/.5 -/.5 G2/.5 C3/3")), 120, 0.45, V::Bass, 1.0);
  kick(t, 1.0, 0.6);
  kick(t, 1.5, 0.6);
  kick(t, 1.75, 0.7);
  cymbal(t, 1.75, 0.45, 1.6);
  for (int i = 0; i < 6; ++i) note(t, 1.8 + i * 0.12, 0.05, 84 + (i % 3) * 4 + (i / 3) * 12, 0.2, V::Glock);
}

// Scatter landing chimes climb a step with every reel.
void scatterChime(Track& t, int reel) {
  static const int roots[] = {84, 86, 88, 91, 93};
  const int r = roots[reel];
  note(t, 0.0, 0.05, r, 0.7, V::Bell);
  note(t, 0.045, 0.05, r + 7, 0.6, V::Bell);
  note(t, 0.09, 0.1, r + 12, 0.75, V::Glock);
  noiseBurst(t, 0.0, 0.05, 0.15, 5000, 3000);
}

void s124(Track& t) {
  // Button click: a short dry tick.
  noiseBurst(t, 0.0, 0.006, 0.7, 8000, 1500);
  note(t, 0.0, 0.005, 98, 0.5, V::Glock);
  note(t, 0.0, 0.01, 67, 0.25, V::Pluck);
}

void s125(Track& t) {
  // Not allowed / lost: two falling buzzes.
  note(t, 0.0, 0.17, 64, 0.6, V::Square, -1);
  note(t, 0.22, 0.24, 60, 0.6, V::Square, -2);
}

const std::vector<SoundFile>& soundFiles() {
  static const std::vector<SoundFile> table = {
      {101, 2696, 11025, 8, 0.85, s101},      {102, 6132, 11025, 8, 0.85, s102},
      {103, 7844, 11025, 8, 0.85, s103},      {104, 7844, 11025, 8, 0.85, s104},
      {106, 19456, 11025, 8, 0.88, s106},     {107, 21496, 11025, 8, 0.88, s107},
      {108, 21508, 11025, 8, 0.88, s108},     {109, 26068, 11025, 8, 0.88, s109},
      {110, 26632, 11025, 8, 0.9, s110},      {111, 32336, 11025, 8, 0.9, s111},
      {112, 35660, 11025, 16, 0.9, s112},     {113, 54296, 11025, 8, 0.9, s113},
      {114, 153796, 11025, 8, 0.9, s114},     {115, 639284, 44100, 8, 0.9, s115},
      {116, 12420, 44100, 8, 0.9, s116},      {117, 203648, 11025, 8, 0.8, s117},
      {118, 73856, 22050, 8, 0.9, s118},      {119, 23152, 44100, 8, 0.85, [](Track& t) { scatterChime(t, 0); }},
      {120, 20600, 44100, 8, 0.85, [](Track& t) { scatterChime(t, 1); }},
      {121, 19292, 44100, 8, 0.85, [](Track& t) { scatterChime(t, 2); }},
      {122, 18088, 44100, 8, 0.85, [](Track& t) { scatterChime(t, 3); }},
      {123, 16148, 44100, 8, 0.85, [](Track& t) { scatterChime(t, 4); }},
      {124, 4512, 22050, 16, 0.6, s124},      {125, 5668, 11025, 8, 0.7, s125},
  };
  return table;
}

}  // namespace

std::vector<Sound> makeSounds() {
  std::vector<Sound> out;
  for (const SoundFile& s : soundFiles()) {
    const int headerBytes = 44;
    Track t(s.rate, std::size_t((s.bytes - headerBytes) / (s.bits / 8)));
    s.compose(t);
    // Long pieces get a longer fade so a ringing tail is not cut short.
    const double fadeOut = t.seconds() > 2 ? std::min(0.25, t.seconds() * 0.1) : std::min(0.03, t.seconds() * 0.15);
    finish(t, s.peak, 0.002, t.wrap ? 0 : fadeOut);
    QByteArray wav = wave(t, s.bits);
    if (wav.size() != s.bytes) qFatal("assetgen: RESOURCE_ID_%d came out %lld bytes", s.id, qlonglong(wav.size()));
    out.push_back({QStringLiteral("sounds/RESOURCE_ID_%1.wav").arg(s.id), wav});
  }
  return out;
}

}  // namespace assetgen
