#include "synth.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Deterministic noise, so every run writes the same files.
struct Noise {
  quint32 s = 0x9e3779b9u;
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s / 4294967295.0) * 2 - 1;
  }
};
Noise gNoise;

struct Partial {
  double ratio, amp, decay;  // decay: extra damping per second for this partial
};

struct Shape {
  std::vector<Partial> partials;
  double attack, decay, sustain, release;  // seconds, seconds, level, seconds
  double vibrato = 0;                      // semitones
};

Shape shapeOf(Voice v) {
  switch (v) {
    case Voice::Sine: return {{{1, 1, 0}}, 0.005, 0.1, 0.8, 0.05};
    case Voice::Bell:
      return {{{1, 1, 2}, {2.0, 0.45, 4}, {2.76, 0.3, 6}, {4.07, 0.18, 9}, {5.4, 0.1, 12}}, 0.002, 0.0, 1.0, 0.6};
    case Voice::Glock: return {{{1, 1, 3}, {3.0, 0.25, 10}, {6.2, 0.12, 16}}, 0.001, 0.0, 1.0, 0.35};
    case Voice::Brass: {
      Shape s{{}, 0.035, 0.12, 0.75, 0.08, 0.12};
      for (int h = 1; h <= 10; ++h) s.partials.push_back({double(h), 1.0 / std::pow(h, 1.1), 0.3 * h});
      return s;
    }
    case Voice::Fife: return {{{1, 1, 0}, {2, 0.22, 0}, {3, 0.12, 0}, {4, 0.04, 0}}, 0.02, 0.05, 0.85, 0.04, 0.18};
    case Voice::Organ: return {{{1, 1, 0}, {2, 0.5, 0}, {3, 0.25, 0}, {4, 0.2, 0}, {6, 0.08, 0}}, 0.01, 0.05, 0.8, 0.06};
    case Voice::Pluck: {
      Shape s{{}, 0.003, 0.0, 1.0, 0.06};
      for (int h = 1; h <= 8; ++h) s.partials.push_back({double(h), 1.0 / h, 3.0 + 2.5 * h});
      return s;
    }
    case Voice::Square: {
      Shape s{{}, 0.01, 0.05, 0.8, 0.05, 0.25};
      for (int h = 1; h <= 15; h += 2) s.partials.push_back({double(h), 1.0 / h, 0.2 * h});
      return s;
    }
    case Voice::Bass: return {{{1, 1, 1.5}, {2, 0.35, 4}, {3, 0.12, 6}}, 0.006, 0.15, 0.6, 0.06};
  }
  return {};
}

// Percussive voices decay on their own and ignore the sustain level.
bool percussive(Voice v) { return v == Voice::Bell || v == Voice::Glock || v == Voice::Pluck; }

}  // namespace

double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void note(Track& t, double start, double dur, double midi, double amp, Voice v, double bend) {
  const Shape sh = shapeOf(v);
  const double nyquist = t.rate * 0.45;
  const double ringOut = percussive(v) ? sh.release * 4 : sh.release;
  const long long first = std::llround(start * t.rate);
  const long long count = std::llround((dur + ringOut) * t.rate);
  const double f0 = midiHz(midi);
  double norm = 0;
  for (const Partial& p : sh.partials) norm += p.amp;
  std::vector<double> phase(sh.partials.size(), 0.0);
  for (long long i = 0; i < count; ++i) {
    const double x = double(i) / t.rate;
    double env;
    if (x < sh.attack) {
      env = x / sh.attack;
    } else if (percussive(v)) {
      env = 1.0;
      if (x > dur) env *= std::exp(-(x - dur) / (sh.release * 0.6));
    } else if (x < sh.attack + sh.decay) {
      env = 1 - (1 - sh.sustain) * (x - sh.attack) / sh.decay;
    } else {
      env = sh.sustain;
    }
    if (!percussive(v) && x > dur) env *= std::max(0.0, 1 - (x - dur) / sh.release);
    const double semis = bend * std::min(1.0, x / std::max(dur, 1e-3)) +
                         sh.vibrato * std::sin(kTwoPi * 5.5 * x) * std::min(1.0, x / 0.25);
    const double f = f0 * std::pow(2.0, semis / 12);
    double sum = 0;
    for (std::size_t k = 0; k < sh.partials.size(); ++k) {
      const Partial& p = sh.partials[k];
      const double fk = f * p.ratio;
      phase[k] += kTwoPi * fk / t.rate;
      // Fade partials out as they near the Nyquist limit rather than cutting
      // them, which would click during a pitch bend.
      const double edge = std::clamp((nyquist - fk) / (0.1 * nyquist), 0.0, 1.0);
      if (edge <= 0) continue;
      sum += edge * p.amp * std::exp(-p.decay * x) * std::sin(phase[k]);
    }
    t.add(first + i, amp * env * sum / norm);
  }
}

void noiseBurst(Track& t, double start, double dur, double amp, double lowpassHz, double highpassHz) {
  const long long first = std::llround(start * t.rate);
  const long long count = std::llround(dur * t.rate);
  const double a = 1 - std::exp(-kTwoPi * lowpassHz / t.rate);
  const double b = 1 - std::exp(-kTwoPi * highpassHz / t.rate);
  double lp = 0, slow = 0;
  for (long long i = 0; i < count; ++i) {
    lp += a * (gNoise.next() - lp);
    slow += b * (lp - slow);
    const double env = std::exp(-5.0 * double(i) / count) * std::min(1.0, i / (0.0015 * t.rate + 1));
    t.add(first + i, amp * env * (lp - slow) * 2.5);
  }
}

void kick(Track& t, double start, double amp) {
  const long long first = std::llround(start * t.rate);
  const long long count = std::llround(0.25 * t.rate);
  double ph = 0;
  for (long long i = 0; i < count; ++i) {
    const double x = double(i) / t.rate;
    const double f = 48 + 110 * std::exp(-x / 0.03);
    ph += kTwoPi * f / t.rate;
    t.add(first + i, amp * std::exp(-x / 0.07) * std::sin(ph) * std::min(1.0, x / 0.001));
  }
}

void snare(Track& t, double start, double amp, double length) {
  noiseBurst(t, start, length, amp * 0.8, 5000, 900);
  note(t, start, 0.02, 54, amp * 0.35, Voice::Pluck);
}

void hat(Track& t, double start, double amp) { noiseBurst(t, start, 0.04, amp, 5200, 3000); }

void cymbal(Track& t, double start, double amp, double length) { noiseBurst(t, start, length, amp, 5400, 2000); }

std::vector<Written> parseNotes(const QString& text, double startBeat) {
  static const QRegularExpression one(QStringLiteral("^([A-G])([#b]?)(-?\\d)$"));
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  std::vector<Written> out;
  double beat = startBeat;
  for (const QString& tok : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    if (tok == QLatin1String("|")) continue;
    const QStringList parts = tok.split('/');
    const double len = parts.value(1, QStringLiteral("1")).toDouble();
    if (parts[0] != QLatin1String("-")) {
      for (const QString& n : parts[0].split('+')) {
        const auto m = one.match(n);
        if (!m.hasMatch()) {
          qWarning("assetgen: bad note %s", qPrintable(n));
          continue;
        }
        int midi = base[m.captured(1)[0].unicode() - 'A'] + 12 * (m.captured(3).toInt() + 1);
        if (m.captured(2) == QLatin1String("#")) ++midi;
        if (m.captured(2) == QLatin1String("b")) --midi;
        out.push_back({beat, len, double(midi)});
      }
    }
    beat += len;
  }
  return out;
}

double play(Track& t, const std::vector<Written>& notes, double bpm, double amp, Voice v, double offset,
            double gate) {
  const double spb = 60.0 / bpm;
  double end = offset;
  for (const Written& w : notes) {
    note(t, offset + w.beat * spb, w.len * spb * gate, w.midi, amp, v);
    end = std::max(end, offset + (w.beat + w.len) * spb);
  }
  return end;
}

void finish(Track& t, double peak, double fadeIn, double fadeOut) {
  double mean = 0;
  for (double v : t.s) mean += v;
  mean /= double(t.s.size());
  for (double& v : t.s) v -= mean;
  if (!t.wrap) {
    const std::size_t n = t.s.size();
    const std::size_t fi = std::min(n, std::size_t(fadeIn * t.rate));
    const std::size_t fo = std::min(n, std::size_t(fadeOut * t.rate));
    for (std::size_t i = 0; i < fi; ++i) t.s[i] *= double(i) / fi;
    for (std::size_t i = 0; i < fo; ++i) t.s[n - 1 - i] *= double(i) / fo;
  }
  double top = 0;
  for (double v : t.s) top = std::max(top, std::abs(v));
  if (top > 0)
    for (double& v : t.s) v *= peak / top;
}

QByteArray wave(const Track& t, int bits) {
  const int bytesPer = bits / 8;
  const quint32 dataBytes = quint32(t.s.size()) * bytesPer;
  QByteArray out;
  out.reserve(int(44 + dataBytes));
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out.append("RIFF", 4);
  u32(36 + dataBytes);
  out.append("WAVE", 4);
  out.append("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(quint32(t.rate));
  u32(quint32(t.rate * bytesPer));
  u16(quint16(bytesPer));
  u16(quint16(bits));
  out.append("data", 4);
  u32(dataBytes);
  for (double v : t.s) {
    const double c = std::clamp(v, -1.0, 1.0);
    if (bits == 8) {
      out.append(char(quint8(std::clamp(std::lround(128 + c * 127), 1L, 255L))));
    } else {
      u16(quint16(qint16(std::clamp(std::lround(c * 32767), -32767L, 32767L))));
    }
  }
  return out;
}

}  // namespace assetgen
