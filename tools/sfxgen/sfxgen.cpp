// Synthesises the game's forty sound effects into 16-bit mono wave files, the same bytes every run.
// Usage: sfxgen OUTPUT_DIR   (writes OUTPUT_DIR/<name>.wav for every sound)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;   // samples per second of every file
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;
constexpr double kFullScale = 32767.0;
// The mixer's 16-bit range is shared with everything else playing: keep headroom.
constexpr double kCeiling = 0.97;
// Loudness is measured over the loudest stretch of this length, so a long quiet
// tail does not make an explosion sound weaker than a short blip.
constexpr double kLoudnessWindow = 0.1;
constexpr double kFadeOut = 0.012;   // one-shots end on a short fade, never a click
constexpr int kRest = 99;            // a pause in a melody

using Wave = std::vector<double>;

// Fixed-seed xorshift noise: no clock and no device entropy, so every build matches.
struct Noise {
    uint32_t state;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

int frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

double time_of(int i)
{
    return static_cast<double>(i) / kRate;
}

// Exponential glide from a to b as u goes 0..1: equal steps in pitch.
double glide(double a, double b, double u)
{
    return a * std::pow(b / a, std::clamp(u, 0.0, 1.0));
}

// Linear attack, then exponential decay with time constant tau.
double strike(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// A sine pushed towards a square; drive 0 keeps the pure sine.
double buzz(double phase, double drive)
{
    if (drive <= 0.0)
        return std::sin(phase);
    return std::tanh(drive * std::sin(phase)) / std::tanh(drive);
}

// Spiky noise: mostly near zero with rare sharp pops, the crackle of burning debris.
double crackle(Noise& noise)
{
    const double n = noise.next();
    return n * n * n * n * n * n * n;
}

struct LowPass {
    double y = 0.0;
    double run(double x, double cutoff)
    {
        const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

// State-variable band pass; damping 1/Q. Stable while the centre stays below a sixth of the rate.
struct BandPass {
    double low = 0.0;
    double band = 0.0;
    double run(double x, double centre, double damping)
    {
        const double f = 2.0 * std::sin(kPi * std::min(centre, kRate / 6.0) / kRate);
        const double high = x - low - damping * band;
        band += f * high;
        low += f * band;
        return band;
    }
};

// An oscillator whose pitch may change every sample.
struct Phase {
    double phase = 0.0;
    double step(double hz)
    {
        const double now = phase;
        phase = std::fmod(phase + kTau * hz / kRate, kTau);
        return now;
    }
};

void mix_into(Wave& into, const Wave& from, double gain, double at_seconds = 0.0)
{
    const int start = frames(at_seconds);
    if (into.size() < from.size() + start)
        into.resize(from.size() + start, 0.0);
    for (size_t i = 0; i < from.size(); ++i)
        into[start + i] += gain * from[i];
}

// Fades the last few milliseconds to silence, so a part mixed into a longer
// sound stops without a click.
Wave ended(Wave w)
{
    const int fade = std::min<int>(frames(kFadeOut), static_cast<int>(w.size()));
    for (int i = 0; i < fade; ++i)
        w[w.size() - 1 - i] *= static_cast<double>(i) / fade;
    return w;
}

// What a family of sounds is shaped by; each family reads the fields it needs.
struct Voice {
    double seconds;   // length
    double f0;        // start pitch or body pitch (Hz)
    double f1;        // end pitch (Hz)
    double decay;     // time constant of the main envelope (s)
    double tone;      // brightness: noise cutoff (Hz) or oscillator drive
    double grit;      // share of noise, crackle or clatter
    int count;        // secondary booms, or melody length
    const int* melody = nullptr;   // semitones above f0, kRest for a pause
};

// ---- one-shot families ---------------------------------------------------

// Noise darkened by two low-pass stages (12 dB an octave), scaled so that its
// loudness hardly changes with the cutoff: the body of blasts and rumbles.
struct Rumble {
    LowPass first, second;
    double run(double x, double cutoff)
    {
        return second.run(first.run(x, cutoff), cutoff) * std::sqrt(2.0 * kRate / (kPi * cutoff));
    }
};

// Noise with its lows taken out: cracks, hiss and spraying grit.
struct Hiss {
    LowPass below;
    double run(double x, double corner) { return x - below.run(x, corner); }
};

// Scattered grains: a tick starts at random, `rate` times a second on average,
// and dies away with time constant tau. Returns the summed envelope of the ticks.
struct Grains {
    double level = 0.0;
    double run(Noise& noise, double rate, double tau)
    {
        level *= std::exp(-1.0 / (tau * kRate));
        if (0.5 * (noise.next() + 1.0) < rate / kRate)
            level += 0.4 + 0.6 * std::fabs(noise.next());
        return level;
    }
};

// Explosions, from a tank's end to the saucer's: a crack, a deep boom falling
// from f0 to f1, a rumble that darkens from the cutoff `tone` as it dies, burning
// debris crackling on (grit), and (count) later booms of the same blast. The
// heavier the blast, the lower its boom and rumble and the longer its tail.
Wave blast(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Rumble body;
    Hiss crack;
    BandPass debris;
    Phase thump;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double u = t / v.seconds;
        double env = strike(t, 0.006, v.decay);
        for (int k = 1; k <= v.count; ++k) {
            // later booms come ever sooner after one another's start, each weaker
            const double start = v.seconds * (0.1 * k + 0.035 * k * k);
            env += std::pow(0.6, k) * strike(t - start, 0.015, v.decay * 0.7);
        }
        const double rumble = body.run(noise.next(), glide(v.tone, v.tone * 0.3, u)) * env;
        const double boom = std::sin(thump.step(glide(v.f0, v.f1, u * 3.0))) * strike(t, 0.004, v.decay * 0.8);
        const double snap = crack.run(noise.next(), 1500.0) * strike(t, 0.0005, 0.012) * v.tone / 1500.0;
        const double burning = debris.run(crackle(noise), 1100.0, 0.7) * strike(t, 0.08, v.decay * 1.6);
        w[i] = rumble * 0.7 + boom * 0.45 + snap * 0.5 + burning * v.grit * 3.0;
    }
    return ended(std::move(w));
}

// A gun emplacement's cannon: a hard crack over a deep thump that drops fast in
// pitch (f0 to f1), a short blast of dark noise (cutoff `tone`) and a low roll after.
Wave cannon(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Phase thump;
    Rumble blast_of, roll;
    Hiss crack;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double low = std::sin(thump.step(glide(v.f0, v.f1, t / 0.08))) * strike(t, 0.002, v.decay);
        const double n = noise.next();
        const double bang = blast_of.run(n, v.tone) * strike(t, 0.001, v.decay * 0.4);
        const double snap = crack.run(n, 2500.0) * strike(t, 0.0004, 0.008);
        const double after = roll.run(noise.next(), 220.0) * strike(t - 0.01, 0.03, v.decay * 2.0);
        w[i] = low * 0.8 + bang * 0.6 + snap * v.grit * 2.0 + after * 0.3;
    }
    return ended(std::move(w));
}

// The tank's flak gun: a sharp bark of band noise round `tone` over a short body
// (f0 to f1), its barrel ringing, and (count) echoes coming back off the hills.
Wave flak(const Voice& v, Noise& noise)
{
    constexpr double kRing[] = {1.0, 2.756};   // a tube's first two bending modes
    const double ring_hz = 760.0;
    Wave dry(frames(v.seconds));
    BandPass bark;
    Phase body, ring[2];
    for (size_t i = 0; i < dry.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double snap = bark.run(noise.next(), glide(v.tone, v.tone * 0.5, t / 0.05), 0.6) *
                            strike(t, 0.0004, v.decay) * 3.0;
        const double thump = std::sin(body.step(glide(v.f0, v.f1, t / 0.06))) * strike(t, 0.001, v.decay * 1.5);
        double tone = 0.0;
        for (int m = 0; m < 2; ++m)
            tone += std::sin(ring[m].step(ring_hz * kRing[m])) * strike(t, 0.001, 0.1 / (1.0 + m)) / (1.0 + m);
        dry[i] = snap + thump * 0.7 + tone * v.grit * 0.4;
    }
    Wave w = dry;
    LowPass far;
    Wave echo(dry.size());
    for (size_t i = 0; i < dry.size(); ++i)
        echo[i] = far.run(dry[i], 900.0);   // the hills give back mostly the low part
    for (int k = 1; k <= v.count; ++k)
        mix_into(w, echo, 0.45 / k, 0.17 * k);
    w.resize(dry.size());
    return ended(std::move(w));
}

// A shell or bullet bursting in the ground: a dull crump darkening from `tone`,
// a thud (f0 to f1), then clods of earth pattering back down (grit).
Wave crump(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Rumble earth;
    Phase thud;
    Grains clods;
    BandPass clod;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double u = t / v.seconds;
        const double dull = earth.run(noise.next(), glide(v.tone, v.tone * 0.4, u)) * strike(t, 0.003, v.decay);
        const double low = std::sin(thud.step(glide(v.f0, v.f1, u * 2.0))) * strike(t, 0.003, v.decay * 0.8);
        const double falling = t < 0.07 ? 0.0 : 90.0 * std::exp(-(t - 0.07) / 0.2);
        const double patter = clod.run(noise.next(), 1300.0, 0.8) * clods.run(noise, falling, 0.004);
        w[i] = dull * 0.6 + low * 0.3 + patter * v.grit * 2.5;
    }
    return ended(std::move(w));
}

// The saucer's bolt striking dirt: a bright zap (f0 to f1) and a spray of grit,
// hiss above `tone` broken into dense grains, thinning out over `decay`.
Wave dirt_spray(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Phase bolt;
    Hiss spray;
    Grains grit;
    LowPass puff;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double zap = buzz(bolt.step(glide(v.f0, v.f1, t / 0.05)), 3.0) * strike(t, 0.0005, 0.02);
        const double grains = grit.run(noise, 900.0 * std::exp(-t / v.decay), 0.0025);
        const double sprayed = spray.run(noise.next(), v.tone) * (0.25 + grains) * strike(t, 0.002, v.decay);
        const double thump = puff.run(noise.next(), 300.0) * strike(t, 0.002, 0.03) * 3.0;
        w[i] = zap * 0.4 + sprayed * v.grit * 1.5 + thump * 0.3;
    }
    return ended(std::move(w));
}

// A missile bursting in the air: a sharp snap of band noise at `tone`, a hollow
// pock (f0 to f1) and a soft puff of smoke (grit).
Wave pop(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    BandPass snap;
    Phase pock;
    Rumble smoke;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double burst = snap.run(noise.next(), v.tone, 0.5) * strike(t, 0.0003, 0.012) * 3.0;
        const double hollow = std::sin(pock.step(glide(v.f0, v.f1, t / 0.08))) * strike(t, 0.0005, v.decay);
        const double puff = smoke.run(noise.next(), 450.0) * strike(t, 0.006, 0.09);
        w[i] = burst + hollow * 0.8 + puff * v.grit;
    }
    return ended(std::move(w));
}

// The falling chopper's engine coughing: a ragged run of small pops, each a snap
// round `tone` over a little thump at f0, spaced unevenly and dying ever sooner.
Wave sputter(const Voice& v, Noise& noise)
{
    constexpr double kAt[] = {0.0, 0.07, 0.16, 0.22, 0.33, 0.41};     // seconds
    constexpr double kGain[] = {1.0, 0.7, 0.9, 0.55, 0.75, 0.45};
    const int count = std::min(v.count, 6);
    Wave w(frames(v.seconds));
    BandPass snap;
    Phase thump;
    Rumble smoke;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        double cough = 0.0, low = 0.0;
        for (int k = 0; k < count; ++k) {
            cough += kGain[k] * strike(t - kAt[k], 0.0005, v.decay);
            low += kGain[k] * strike(t - kAt[k], 0.001, v.decay * 2.0);
        }
        const double bang = snap.run(noise.next(), v.tone, 0.7) * cough * 2.5;
        const double body = std::sin(thump.step(v.f0)) * low;
        const double haze = smoke.run(noise.next(), 300.0) * (1.0 - t / v.seconds) * v.grit * 0.15;
        w[i] = bang + body * 0.6 + haze;
    }
    return ended(std::move(w));
}

// Zaps and gunshots: a pitch falling (or rising) from f0 to f1 with a noisy bite.
Wave zap(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Phase osc;
    LowPass bite;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double hz = glide(v.f0, v.f1, t / (v.seconds * 0.8));
        const double tone = buzz(osc.step(hz), v.tone) * strike(t, 0.002, v.decay);
        const double hiss = bite.run(noise.next(), 5000.0) * strike(t, 0.001, v.decay * 0.4);
        w[i] = tone * (1.0 - v.grit) + hiss * v.grit * 2.0;
    }
    return ended(std::move(w));
}

// Metal struck: the inharmonic modes of a bar, the high ones dying first, over a click.
Wave clang(const Voice& v, Noise& noise)
{
    constexpr double kModes[] = {1.0, 2.756, 5.404, 8.933, 13.34};
    constexpr double kLevels[] = {1.0, 0.7, 0.45, 0.3, 0.18};
    Wave w(frames(v.seconds));
    Phase modes[5];
    LowPass click;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double bend = glide(1.0, v.f1 / v.f0, t / v.seconds);   // a dented plate sags
        double ring = 0.0;
        for (int m = 0; m < 5; ++m)
            ring += kLevels[m] * std::sin(modes[m].step(v.f0 * kModes[m] * bend)) *
                    strike(t, 0.001, v.decay / (1.0 + 0.7 * m));
        const double hit = click.run(noise.next(), v.tone) * strike(t, 0.0005, 0.012);
        w[i] = ring * (1.0 - v.grit) + hit * v.grit * 4.0;
    }
    return ended(std::move(w));
}

// Heavy things meeting the ground: a low falling thump and a puff of dirt.
Wave thud(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    Phase body;
    LowPass dirt;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double hz = glide(v.f0, v.f1, t / (v.seconds * 0.5));
        const double low = std::sin(body.step(hz)) * strike(t, 0.003, v.decay);
        const double puff = dirt.run(noise.next(), v.tone) * strike(t, 0.002, v.decay * 0.6);
        w[i] = low * (1.0 - v.grit) + puff * v.grit * 3.0;
    }
    return ended(std::move(w));
}

// Rushing air: band-passed noise sweeping f0 to f1, swelling in over `decay`
// seconds and fading to the end, over a low roar.
Wave whoosh(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    BandPass air;
    LowPass roar;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double u = t / v.seconds;
        const double swell = std::min(1.0, t / v.decay) * std::pow(1.0 - u, 1.5);
        const double n = noise.next();
        const double hiss = air.run(n, glide(v.f0, v.f1, u), 1.0 / v.tone);
        const double rumble = roar.run(n, 180.0) * 4.0;
        w[i] = swell * (hiss * (1.0 - v.grit) + rumble * v.grit);
    }
    return ended(std::move(w));
}

// Tunes and bips: count notes of equal length, semitones above f0 from the
// melody (or gliding f0 to f1 when there is none), the last one left to ring.
Wave notes(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    const int count = std::max(1, v.count);
    const double step = v.seconds / (count + (count > 1 ? 1.5 : 0.0));
    Phase osc, octave;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const int n = std::min(count - 1, static_cast<int>(t / step));
        const double in_note = t - n * step;
        double hz = v.f0;
        if (v.melody) {
            if (v.melody[n] == kRest) {
                w[i] = 0.0;
                osc.step(hz);
                continue;
            }
            hz = v.f0 * std::pow(2.0, v.melody[n] / 12.0);
        } else {
            hz = glide(v.f0, v.f1, t / v.seconds);
        }
        // Notes before the last are cut at their end; the last one rings out.
        const double gate = (n < count - 1) ? std::min(1.0, (step - in_note) / 0.008) : 1.0;
        const double env = strike(in_note, 0.003, v.decay) * gate;
        const double voice = buzz(osc.step(hz), v.tone) + v.grit * std::sin(octave.step(hz * 2.0));
        w[i] = env * voice;
    }
    (void)noise;
    return ended(std::move(w));
}

// One beat of a repeating pulse: cycle runs 0..1 through the beat; a short rise
// (attack, in seconds at `rate` beats a second) keeps each beat from clicking.
double pulse(double cycle, double rate, double attack, double fall)
{
    return std::min(1.0, cycle / (attack * rate)) * std::exp(-cycle * fall);
}

// ---- seamless loops --------------------------------------------------------
// Every part of a loop repeats a whole number of times in its length: tones sit
// on the loop's frequency grid (multiples of 1 / length) and noise is filtered
// round the loop, so the end runs into the start without a seam.

double on_grid(double hz, double seconds)
{
    return std::max(1.0, std::round(hz * seconds)) / seconds;
}

// Noise that repeats with the loop: the filter runs round twice and the second
// lap is kept, so its state at the end is the state the start was made from.
template <typename Filter>
Wave looped_noise(int len, Noise& noise, Filter filter)
{
    Wave raw(len), out(len);
    for (double& x : raw)
        x = noise.next();
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < len; ++i)
            out[i] = filter(raw[i]);
    return out;
}

auto low_pass(double cutoff)
{
    return [lp = LowPass{}, cutoff](double x) mutable { return lp.run(x, cutoff); };
}

auto band_pass(double centre, double damping)
{
    return [bp = BandPass{}, centre, damping](double x) mutable { return bp.run(x, centre, damping); };
}

// The saucer's engine: a low throbbing hum with a warble, its pitch raised as it revs.
Wave saucer_hum(const Voice& v, Noise& noise)
{
    const int len = frames(v.seconds);
    const double base = on_grid(v.f0, v.seconds);
    const double warble = on_grid(6.0, v.seconds);
    const double throb = on_grid(4.0, v.seconds);
    const Wave air = looped_noise(len, noise, low_pass(900.0));
    Wave w(len);
    for (int i = 0; i < len; ++i) {
        const double t = time_of(i);
        const double wobble = 0.35 * std::sin(kTau * warble * t);
        double hum = 0.0;
        for (int h = 1; h <= 6; ++h)
            hum += std::sin(kTau * base * h * t + h * wobble) / (h * 1.2);
        const double whirr = std::sin(kTau * base * 8.0 * t + 8.0 * wobble) * 0.12;
        const double pulse = 0.75 + 0.25 * std::sin(kTau * throb * t);
        w[i] = pulse * (std::tanh(v.tone * hum) + whirr) + air[i] * v.grit;   // tanh: a soft growl
    }
    return w;
}

// The tank: a diesel's firing pulses over a sub rumble, with the tracks clanking.
Wave tank_engine(const Voice& v, Noise& noise)
{
    const int len = frames(v.seconds);
    const double firing = on_grid(v.f0, v.seconds);
    const double tread = on_grid(v.f1, v.seconds);
    const Wave growl = looped_noise(len, noise, low_pass(v.tone));
    const Wave grind = looped_noise(len, noise, band_pass(1800.0, 0.5));
    Wave w(len);
    for (int i = 0; i < len; ++i) {
        const double t = time_of(i);
        const double cycle = std::fmod(t * firing, 1.0);   // 0..1 through one firing
        const double bang = pulse(cycle, firing, 0.0015, 7.0);
        const double sub = std::sin(kTau * firing * t) + 0.5 * std::sin(kTau * firing * 2.0 * t);
        const double link = std::fmod(t * tread, 1.0);
        const double clank = pulse(link, tread, 0.001, 30.0) * grind[i];
        w[i] = sub * 0.5 + growl[i] * bang * 5.0 + clank * v.grit * 6.0;
    }
    return w;
}

// A jet: turbine whine over a broad roar.
Wave jet_engine(const Voice& v, Noise& noise)
{
    const int len = frames(v.seconds);
    const double whine = on_grid(v.f0, v.seconds);
    const double sway = on_grid(3.0, v.seconds);
    const Wave roar = looped_noise(len, noise, low_pass(v.tone));
    const Wave hiss = looped_noise(len, noise, band_pass(3000.0, 0.7));
    Wave w(len);
    for (int i = 0; i < len; ++i) {
        const double t = time_of(i);
        const double bend = 0.8 * std::sin(kTau * sway * t);
        const double turbine = std::sin(kTau * whine * t + 8.0 * bend) * 0.25 +
                               std::sin(kTau * whine * 1.5 * t + 12.0 * bend) * 0.1;
        w[i] = roar[i] * 3.0 * v.grit + hiss[i] * 0.8 + turbine;
    }
    return w;
}

// The chopper: blade slaps at a steady rate over a turbine and a low engine note.
Wave chopper_rotor(const Voice& v, Noise& noise)
{
    const int len = frames(v.seconds);
    const double slaps = on_grid(v.f1, v.seconds);
    const double engine = on_grid(v.f0, v.seconds);
    const double turbine = on_grid(1100.0, v.seconds);
    const Wave chop = looped_noise(len, noise, low_pass(v.tone));
    Wave w(len);
    for (int i = 0; i < len; ++i) {
        const double t = time_of(i);
        const double blade = std::fmod(t * slaps, 1.0);
        const double slap = pulse(blade, slaps, 0.002, 9.0);
        const double thump = std::sin(kTau * engine * t) * (0.4 + 0.6 * slap);
        w[i] = chop[i] * slap * 6.0 * v.grit + thump * 0.6 + std::sin(kTau * turbine * t) * 0.05;
    }
    return w;
}

// The home base's beam: a shimmering chord of slightly detuned pairs, beating and trembling.
Wave beam_shimmer(const Voice& v, Noise& noise)
{
    constexpr double kChord[] = {1.0, 1.5, 2.0, 3.0};
    constexpr double kLevels[] = {1.0, 0.6, 0.45, 0.25};
    const int len = frames(v.seconds);
    const double tremble = on_grid(8.0, v.seconds);
    const Wave sparkle = looped_noise(len, noise, band_pass(3600.0, 0.3));
    Wave w(len);
    for (int i = 0; i < len; ++i) {
        const double t = time_of(i);
        double chord = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double hz = on_grid(v.f0 * kChord[k], v.seconds);
            const double beat = on_grid(2.0 + k, v.seconds);   // each pair beats at its own rate
            chord += kLevels[k] * (std::sin(kTau * hz * t) + std::sin(kTau * (hz + beat) * t));
        }
        const double trem = 0.8 + 0.2 * std::sin(kTau * tremble * t);
        w[i] = chord * trem * 0.5 + sparkle[i] * v.grit;
    }
    return w;
}

// ---- sounds made of more than one family ---------------------------------

constexpr int kUp2[] = {0, 5};
constexpr int kDown2[] = {7, 0};
constexpr int kArpeggio[] = {0, 4, 7};
constexpr int kFanfare[] = {0, 4, 7, 12};
constexpr int kLament[] = {7, 3, 0};
constexpr int kBeepBeep[] = {0, kRest, 0};

// The saucer's first hit: a struck hull and a falling alarm.
Wave saucer_struck(const Voice& v, Noise& noise)
{
    Wave w = clang(v, noise);
    mix_into(w, zap({.seconds = 0.45, .f0 = 1500, .f1 = 260, .decay = 0.2, .tone = 2.5, .grit = 0.1,
                     .count = 0}, noise), 0.6);
    return w;
}

// The saucer hit again: a lower, broken clang with a crackle of shorting circuits.
Wave saucer_damaged(const Voice& v, Noise& noise)
{
    Wave w = clang(v, noise);
    mix_into(w, blast({.seconds = 0.35, .f0 = 200, .f1 = 80, .decay = 0.06, .tone = 5000,
                       .grit = 0.8, .count = 0}, noise), 0.5);
    return w;
}

// The prison door blown in: a heavy iron bang with a thump behind it.
Wave door_bang(const Voice& v, Noise& noise)
{
    Wave w = clang(v, noise);
    mix_into(w, thud({.seconds = 0.5, .f0 = 110, .f1 = 40, .decay = 0.12, .tone = 800, .grit = 0.3,
                      .count = 0}, noise), 0.9);
    return w;
}

// The saucer touching down: a thump and the hiss of its gear settling.
Wave touchdown(const Voice& v, Noise& noise)
{
    Wave w = thud(v, noise);
    mix_into(w, whoosh({.seconds = 0.35, .f0 = 3500, .f1 = 2500, .decay = 0.03, .tone = 2.0,
                        .grit = 0.0, .count = 0}, noise), 0.35, 0.04);
    return w;
}

// The saucer bouncing off the ground: a thump and a short metal rattle.
Wave rebound(const Voice& v, Noise& noise)
{
    Wave w = thud(v, noise);
    mix_into(w, clang({.seconds = 0.25, .f0 = 900, .f1 = 880, .decay = 0.05, .tone = 6000, .grit = 0.3,
                       .count = 0}, noise), 0.3);
    return w;
}

// Metal scraping along the ground: band-passed noise that judders, with a faint squeal.
Wave scrape(const Voice& v, Noise& noise)
{
    Wave w(frames(v.seconds));
    BandPass grind;
    LowPass judder;
    Phase squeal;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = time_of(static_cast<int>(i));
        const double shake = 0.5 + 4.0 * std::fabs(judder.run(noise.next(), 60.0));
        const double rasp = grind.run(noise.next(), v.tone, 0.4) * shake;
        const double whine = std::sin(squeal.step(glide(v.f0, v.f1, t / v.seconds))) * 0.15;
        w[i] = (rasp * v.grit + whine) * strike(t, 0.005, v.decay);
    }
    return ended(std::move(w));
}

// A missile leaving its rail: a bang, then a rising hiss.
Wave launch(const Voice& v, Noise& noise)
{
    Wave w = whoosh(v, noise);
    mix_into(w, blast({.seconds = 0.3, .f0 = 180, .f1 = 70, .decay = 0.04, .tone = 4000, .grit = 0.2,
                       .count = 0}, noise), 0.5);
    return w;
}

// A person killed: a short falling squeal and a wet splat.
Wave squelch(const Voice& v, Noise& noise)
{
    Wave w = zap(v, noise);
    mix_into(w, thud({.seconds = 0.2, .f0 = 300, .f1 = 90, .decay = 0.04, .tone = 1500, .grit = 0.7,
                      .count = 0}, noise), 0.7);
    return w;
}

// The intact saucer leaving for good: a long rising sweep that ends on a bright chord.
Wave farewell(const Voice& v, Noise& noise)
{
    Wave w = zap(v, noise);
    mix_into(w, whoosh({.seconds = 1.2, .f0 = 400, .f1 = 3000, .decay = 0.3, .tone = 3.0, .grit = 0.1,
                        .count = 0}, noise), 0.5);
    mix_into(w, notes({.seconds = 0.8, .f0 = 1047, .f1 = 1047, .decay = 0.25, .tone = 0.0, .grit = 0.4,
                       .count = 3, .melody = kArpeggio}, noise), 0.6, 0.9);
    return w;
}

// ---- the recipe table ------------------------------------------------------

// How loud a class of sound sits in the mix, measured as loudness() hears it.
enum Level { LEVEL_LOOP, LEVEL_BLAST, LEVEL_WEAPON, LEVEL_IMPACT, LEVEL_UI, LEVEL_JINGLE, LEVEL_COUNT };

struct LevelRow {
    Level id;
    double rms_db;   // dB below full scale
};

constexpr LevelRow kLevels[] = {
    // Engines run for the whole game under everything else: the quietest.
    {.id = LEVEL_LOOP, .rms_db = -26.0},
    {.id = LEVEL_BLAST, .rms_db = -15.5},
    {.id = LEVEL_WEAPON, .rms_db = -17.0},
    {.id = LEVEL_IMPACT, .rms_db = -16.0},
    {.id = LEVEL_UI, .rms_db = -19.0},
    {.id = LEVEL_JINGLE, .rms_db = -17.0},
};
static_assert(sizeof(kLevels) / sizeof(kLevels[0]) == LEVEL_COUNT, "one row per level");

constexpr bool levels_in_enum_order()
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
        if (kLevels[i].id != i)
            return false;
    return true;
}
static_assert(levels_in_enum_order(), "rows follow the Level enum");

using Render = Wave (*)(const Voice&, Noise&);

struct Recipe {
    const char* name;   // file stem
    Render render;
    Level level;
    bool loop;          // played looping with changing pitch: must repeat without a seam
    Voice voice;
};

// Every file the game loads, in its load order.
constexpr Recipe kRecipes[] = {
    {.name = "saucer2", .render = saucer_hum, .level = LEVEL_LOOP, .loop = true,
     .voice = {.seconds = 1.0, .f0 = 58, .f1 = 0, .decay = 0, .tone = 1.2, .grit = 0.4, .count = 0}},
    {.name = "shot", .render = zap, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.18, .f0 = 2600, .f1 = 420, .decay = 0.07, .tone = 3.0, .grit = 0.12, .count = 0}},
    {.name = "zap_dirt", .render = dirt_spray, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.45, .f0 = 3200, .f1 = 1100, .decay = 0.12, .tone = 3000, .grit = 0.8, .count = 0}},
    {.name = "saucehit", .render = saucer_struck, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.6, .f0 = 440, .f1 = 400, .decay = 0.18, .tone = 6000, .grit = 0.35, .count = 0}},
    {.name = "bounce", .render = rebound, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.35, .f0 = 150, .f1 = 60, .decay = 0.07, .tone = 900, .grit = 0.35, .count = 0}},
    {.name = "skid", .render = scrape, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.1, .f0 = 1900, .f1 = 1700, .decay = 0.04, .tone = 2600, .grit = 1.0, .count = 0}},
    {.name = "asplode", .render = blast, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 2.0, .f0 = 60, .f1 = 30, .decay = 0.5, .tone = 450, .grit = 0.35, .count = 3}},
    {.name = "land", .render = touchdown, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.5, .f0 = 95, .f1 = 45, .decay = 0.1, .tone = 600, .grit = 0.3, .count = 0}},
    {.name = "finish", .render = farewell, .level = LEVEL_JINGLE, .loop = false,
     .voice = {.seconds = 1.0, .f0 = 180, .f1 = 2400, .decay = 0.6, .tone = 0.8, .grit = 0.0, .count = 0}},
    {.name = "expl1", .render = crump, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 0.8, .f0 = 90, .f1 = 40, .decay = 0.12, .tone = 700, .grit = 0.5, .count = 0}},
    {.name = "expl5", .render = sputter, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 0.55, .f0 = 140, .f1 = 0, .decay = 0.02, .tone = 1800, .grit = 0.4, .count = 6}},
    {.name = "expl2", .render = pop, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 0.4, .f0 = 420, .f1 = 300, .decay = 0.05, .tone = 1400, .grit = 0.3, .count = 0}},
    {.name = "expl4", .render = blast, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 1.0, .f0 = 110, .f1 = 50, .decay = 0.16, .tone = 1600, .grit = 0.5, .count = 1}},
    {.name = "expl3", .render = blast, .level = LEVEL_BLAST, .loop = false,
     .voice = {.seconds = 1.5, .f0 = 80, .f1 = 38, .decay = 0.32, .tone = 650, .grit = 0.3, .count = 2}},
    {.name = "hit", .render = clang, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.35, .f0 = 620, .f1 = 600, .decay = 0.09, .tone = 7000, .grit = 0.45, .count = 0}},
    {.name = "hit2", .render = saucer_damaged, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.5, .f0 = 330, .f1 = 280, .decay = 0.14, .tone = 5000, .grit = 0.4, .count = 0}},
    {.name = "doorhit", .render = door_bang, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.8, .f0 = 140, .f1 = 125, .decay = 0.25, .tone = 4000, .grit = 0.5, .count = 0}},
    {.name = "gun", .render = cannon, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.6, .f0 = 120, .f1 = 45, .decay = 0.09, .tone = 1200, .grit = 0.6, .count = 0}},
    {.name = "tankgun", .render = flak, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.7, .f0 = 200, .f1 = 90, .decay = 0.05, .tone = 2500, .grit = 0.5, .count = 1}},
    {.name = "tank", .render = tank_engine, .level = LEVEL_LOOP, .loop = true,
     .voice = {.seconds = 1.0, .f0 = 24, .f1 = 6, .decay = 0, .tone = 260, .grit = 0.5, .count = 0}},
    {.name = "burn", .render = whoosh, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 1.4, .f0 = 350, .f1 = 900, .decay = 0.15, .tone = 1.5, .grit = 0.55, .count = 0}},
    {.name = "jet", .render = jet_engine, .level = LEVEL_LOOP, .loop = true,
     .voice = {.seconds = 1.0, .f0 = 1700, .f1 = 0, .decay = 0, .tone = 700, .grit = 1.0, .count = 0}},
    {.name = "dronegun", .render = zap, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.12, .f0 = 800, .f1 = 250, .decay = 0.03, .tone = 4.0, .grit = 0.65, .count = 0}},
    {.name = "chopper", .render = chopper_rotor, .level = LEVEL_LOOP, .loop = true,
     .voice = {.seconds = 1.0, .f0 = 45, .f1 = 11, .decay = 0, .tone = 700, .grit = 1.0, .count = 0}},
    {.name = "samshot", .render = launch, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.8, .f0 = 600, .f1 = 2600, .decay = 0.05, .tone = 2.0, .grit = 0.35, .count = 0}},
    {.name = "thrust", .render = whoosh, .level = LEVEL_WEAPON, .loop = false,
     .voice = {.seconds = 0.6, .f0 = 1400, .f1 = 700, .decay = 0.03, .tone = 1.2, .grit = 0.4, .count = 0}},
    {.name = "trans3", .render = beam_shimmer, .level = LEVEL_LOOP, .loop = true,
     .voice = {.seconds = 1.0, .f0 = 523, .f1 = 0, .decay = 0, .tone = 0, .grit = 0.6, .count = 0}},
    {.name = "kill", .render = squelch, .level = LEVEL_IMPACT, .loop = false,
     .voice = {.seconds = 0.3, .f0 = 1400, .f1 = 220, .decay = 0.09, .tone = 2.0, .grit = 0.1, .count = 0}},
    {.name = "board", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.13, .f0 = 420, .f1 = 1250, .decay = 0.08, .tone = 0.0, .grit = 0.3, .count = 1}},
    {.name = "error", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.36, .f0 = 233, .f1 = 233, .decay = 1.0, .tone = 5.0, .grit = 0.0, .count = 3,
               .melody = kBeepBeep}},
    {.name = "menubip1", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.045, .f0 = 1568, .f1 = 1568, .decay = 0.02, .tone = 1.5, .grit = 0.0, .count = 1}},
    {.name = "menubip2", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.12, .f0 = 659, .f1 = 659, .decay = 0.05, .tone = 1.5, .grit = 0.2, .count = 2,
               .melody = kDown2}},
    {.name = "menubip6", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.12, .f0 = 988, .f1 = 988, .decay = 0.05, .tone = 1.5, .grit = 0.2, .count = 2,
               .melody = kUp2}},
    {.name = "menubip5", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.25, .f0 = 1047, .f1 = 1047, .decay = 0.08, .tone = 0.8, .grit = 0.3, .count = 3,
               .melody = kArpeggio}},
    {.name = "menubip3", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.07, .f0 = 880, .f1 = 1480, .decay = 0.04, .tone = 4.0, .grit = 0.0, .count = 1}},
    {.name = "menubip4", .render = notes, .level = LEVEL_UI, .loop = false,
     .voice = {.seconds = 0.09, .f0 = 700, .f1 = 330, .decay = 0.04, .tone = 2.0, .grit = 0.0, .count = 1}},
    {.name = "tally", .render = notes, .level = LEVEL_JINGLE, .loop = false,
     .voice = {.seconds = 0.6, .f0 = 1760, .f1 = 1760, .decay = 0.22, .tone = 0.0, .grit = 0.5, .count = 1}},
    {.name = "tally2", .render = notes, .level = LEVEL_JINGLE, .loop = false,
     .voice = {.seconds = 0.3, .f0 = 147, .f1 = 120, .decay = 0.07, .tone = 3.0, .grit = 0.0, .count = 1}},
    {.name = "bonus", .render = notes, .level = LEVEL_JINGLE, .loop = false,
     .voice = {.seconds = 1.3, .f0 = 523, .f1 = 523, .decay = 0.5, .tone = 1.2, .grit = 0.35, .count = 4,
               .melody = kFanfare}},
    {.name = "nobonus", .render = notes, .level = LEVEL_JINGLE, .loop = false,
     .voice = {.seconds = 1.1, .f0 = 262, .f1 = 262, .decay = 0.45, .tone = 2.0, .grit = 0.0, .count = 3,
               .melody = kLament}},
};
constexpr int kRecipeCount = sizeof(kRecipes) / sizeof(kRecipes[0]);
static_assert(kRecipeCount == 40, "the game loads forty sound files");

// ---- levelling and writing -------------------------------------------------

// A second-order filter section (direct form I), for the loudness weighting.
struct Biquad {
    double b0, b1, b2, a1, a2;   // normalised by a0
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad high_pass(double hz, double q)
{
    const double w = kTau * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return {.b0 = (1.0 + c) / 2.0 / a0, .b1 = -(1.0 + c) / a0, .b2 = (1.0 + c) / 2.0 / a0,
            .a1 = -2.0 * c / a0, .a2 = (1.0 - alpha) / a0};
}

Biquad high_shelf(double hz, double gain_db)
{
    const double a = std::pow(10.0, gain_db / 40.0);
    const double w = kTau * hz / kRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);   // shelf slope 1
    const double r = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * c + r;
    return {.b0 = a * ((a + 1.0) + (a - 1.0) * c + r) / a0, .b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0,
            .b2 = a * ((a + 1.0) + (a - 1.0) * c - r) / a0, .a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0,
            .a2 = ((a + 1.0) - (a - 1.0) * c - r) / a0};
}

// How loud a sound is heard: weighted the way ears and small speakers hear (little
// below 80 Hz, more from 1.7 kHz up), as the RMS of its loudest stretch.
double loudness(const Wave& w)
{
    Biquad rumble_cut = high_pass(80.0, 0.5);
    Biquad presence = high_shelf(1700.0, 4.0);
    Wave heard(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        heard[i] = presence.run(rumble_cut.run(w[i]));
    const int window = std::min<int>(frames(kLoudnessWindow), static_cast<int>(w.size()));
    double sum = 0.0;
    for (int i = 0; i < window; ++i)
        sum += heard[i] * heard[i];
    double best = sum;
    for (size_t i = window; i < heard.size(); ++i) {
        sum += heard[i] * heard[i] - heard[i - window] * heard[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / window);
}

// Above the knee, peaks are bent smoothly towards the ceiling instead of clipping.
double limit(double x)
{
    constexpr double kKnee = 0.6;
    const double a = std::fabs(x);
    if (a <= kKnee)
        return x;
    const double bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return x < 0.0 ? -bent : bent;
}

// A loop starts where it crosses zero upwards, so its first and last samples are both near silence
// and the seam sits where the wave itself passes through zero.
void rotate_to_crossing(Wave& w)
{
    const size_t n = w.size();
    size_t best = 0;
    double best_gap = 1e9;
    for (size_t i = 0; i < n; ++i) {
        const double before = w[(i + n - 1) % n];
        if (before < 0.0 && w[i] >= 0.0 && std::fabs(before) + w[i] < best_gap) {
            best_gap = std::fabs(before) + w[i];
            best = i;
        }
    }
    std::rotate(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(best), w.end());
}

void level_and_trim(Wave& w, const Recipe& recipe)
{
    const double target = std::pow(10.0, kLevels[recipe.level].rms_db / 20.0);
    const double gain = target / std::max(loudness(w), 1e-9);
    for (double& x : w)
        x = limit(x * gain);
    if (recipe.loop) {
        rotate_to_crossing(w);
        return;
    }
    w = ended(std::move(w));
}

void put_u32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put_u16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// A canonical 44-byte header and 16-bit little-endian mono PCM.
bool write_wav(const std::string& path, const Wave& w)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t data_bytes = static_cast<uint32_t>(w.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put_u32(f, 36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_u32(f, 16);          // format chunk size
    put_u16(f, 1);           // PCM
    put_u16(f, 1);           // mono
    put_u32(f, kRate);
    put_u32(f, kRate * 2);   // bytes per second
    put_u16(f, 2);           // bytes per frame
    put_u16(f, 16);          // bits per sample
    std::fwrite("data", 1, 4, f);
    put_u32(f, data_bytes);
    for (double x : w) {
        const long q = std::lround(std::clamp(x, -1.0, 1.0) * kFullScale);
        put_u16(f, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (int r = 0; r < kRecipeCount; ++r) {
        const Recipe& recipe = kRecipes[r];
        // Each sound has its own fixed seed, so changing one recipe leaves the others' bytes alone.
        Noise noise{.state = 0x9E3779B9u ^ static_cast<uint32_t>((r + 1) * 2654435761u)};
        Wave wave = recipe.render(recipe.voice, noise);
        level_and_trim(wave, recipe);
        const std::string path = dir + "/" + recipe.name + ".wav";
        if (!write_wav(path, wave)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
