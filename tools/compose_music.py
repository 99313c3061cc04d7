# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Composes and renders the looping music: one track per station zone, the
title theme and the ending theme.

Each track is written out as a score first (chords per bar, a melody made
from a motif, a bass line and a drum pattern), then rendered voice by voice
with numpy into a buffer that is treated as a circle: a note that rings past
the last bar carries on at the first, and the echo runs round the loop too,
so the end flows into the start with no seam. The loop point is the bar line
at the buffer's start. Every choice comes from fixed seeds.
"""

import math

import numpy as np

RATE = 44100

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)
LYDIAN = (0, 2, 4, 6, 7, 9, 11)
PENTATONIC = (0, 2, 4, 7, 9)

# Chord qualities as semitones above the chord's root.
QUALITY = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7), "sus2": (0, 2, 7), "add9": (0, 4, 7, 14), "6": (0, 4, 7, 9), "m9": (0, 3, 7, 10, 14),
}
NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "Ab": 8,
        "A": 9, "Bb": 10, "B": 11}


def chord(name):
    """'F#m7' -> (pitch class of the root, intervals)."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    return NOTE[root], QUALITY[name[len(root):]]


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- instruments
def envelope(n, attack, decay, hold, release):
    """Attack ramp, exponential decay, then a linear release after `hold`
    samples; the last 5 ms always fall to zero."""
    t = np.arange(n) / RATE
    env = np.minimum(1.0, t / max(attack, 1e-4))
    if decay:
        env *= np.exp(-t / decay)
    r = max(1, int(release * RATE))
    tail = np.clip((hold + r - np.arange(n)) / r, 0.0, 1.0)
    env *= tail
    k = min(n, int(0.005 * RATE))
    env[n - k:] *= np.linspace(1.0, 0.0, k)
    return env


def partials(f, seconds, parts, attack, decay, release, detune=0.0, vibrato=0.0, phase=0.0):
    """A sum of sine partials (ratio, level, decay factor) under one envelope."""
    hold = int(seconds * RATE)
    n = hold + int(release * RATE)
    t = np.arange(n) / RATE
    wobble = 0.0
    if vibrato:
        wobble = vibrato * np.sin(2 * math.pi * 5.0 * t) * np.minimum(1.0, t / 0.3)
    out = np.zeros(n)
    total = 0.0
    for ratio, level, dfac in parts:
        for d in ((0.0,) if not detune else (-detune, detune)):
            w = 2 * math.pi * f * ratio * (1 + d)
            p = np.sin(w * t + wobble * ratio + phase * ratio)
            if decay and dfac != 1.0:
                p *= np.exp(-t / (decay * dfac))
            out += p * level
            total += level
    out *= envelope(n, attack, decay, hold, release) / total
    return out


def keys(f, s):  # a soft electric piano
    return partials(f, s, ((1, 1, 1), (2, 0.4, 0.5), (3, 0.12, 0.35), (7, 0.03, 0.1)), 0.004, 1.4, 0.15)


def pad(f, s):  # a slow, wide pad under everything
    return partials(f, s, ((1, 1, 1), (2, 0.28, 1), (3, 0.1, 1)), min(0.8, s / 3), None, 0.9, detune=0.003)


def mallet(f, s):  # plucked or struck: the garden's lead
    return partials(f, min(s, 0.5), ((1, 1, 1), (3.93, 0.3, 0.25), (9.2, 0.06, 0.12)), 0.002, 0.5, 0.08)


def music_box(f, s):
    return partials(f, min(s, 1.2), ((1, 1, 1), (2, 0.2, 0.6), (4.1, 0.25, 0.3), (6.2, 0.08, 0.2)),
                    0.001, 1.1, 0.3)


def bell(f, s):
    return partials(f, min(s, 1.5), ((1, 1, 1), (2.76, 0.3, 0.5), (5.4, 0.1, 0.3)), 0.002, 1.0, 0.3)


def arp(f, s):  # a bright synth pluck whose upper partials die first
    return partials(f, s, tuple((k, 1.0 / k, 1.0 / (1 + 0.5 * k)) for k in range(1, 8)), 0.003, 0.35, 0.05)


def lead(f, s):  # a reedy synth line with a little vibrato
    return partials(f, s, ((1, 1, 1), (2, 0.25, 1), (3, 0.3, 1), (5, 0.1, 1)), 0.02, 3.0, 0.12,
                    vibrato=0.004 * 2 * math.pi)


def bass(f, s):
    v = partials(f, s, ((1, 1, 1), (2, 0.45, 0.6), (3, 0.2, 0.4)), 0.006, 0.9, 0.07)
    return np.tanh(1.6 * v) / math.tanh(1.6)


def sub_bass(f, s):
    return partials(f, s, ((1, 1, 1), (2, 0.15, 1)), 0.08, None, 0.4)


INSTRUMENTS = {"keys": keys, "pad": pad, "mallet": mallet, "music_box": music_box, "bell": bell,
               "arp": arp, "lead": lead, "bass": bass, "sub_bass": sub_bass}


class Drums:
    """Percussion hits, each drawn fresh from the track's own noise."""

    def __init__(self, rng):
        self.rng = rng

    def noise(self, n):
        return self.rng.uniform(-1.0, 1.0, n)

    @staticmethod
    def smooth(x, width):
        k = np.hanning(width + 2)[1:-1]
        return np.convolve(x, k / k.sum(), mode="same")

    def finish(self, v):
        k = min(len(v), int(0.005 * RATE))
        v[len(v) - k:] *= np.linspace(1.0, 0.0, k)
        v[:8] *= np.linspace(0.0, 1.0, 8)
        return v

    def kick(self):
        n = int(0.35 * RATE)
        t = np.arange(n) / RATE
        f = 45.0 + 75.0 * np.exp(-t / 0.035)
        v = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.14)
        v[:200] += self.smooth(self.noise(200), 6) * 0.3
        return self.finish(v)

    def snare(self):
        n = int(0.28 * RATE)
        t = np.arange(n) / RATE
        x = self.noise(n)
        body = x - self.smooth(x, 12)
        v = body * np.exp(-t / 0.09) * 0.8 + np.sin(2 * math.pi * 185.0 * t) * np.exp(-t / 0.05) * 0.6
        return self.finish(v)

    def hat(self, open_=False):
        n = int((0.22 if open_ else 0.07) * RATE)
        t = np.arange(n) / RATE
        x = self.noise(n)
        x = x - self.smooth(x, 4)
        return self.finish(x * np.exp(-t / (0.09 if open_ else 0.022)))

    def shaker(self):
        n = int(0.09 * RATE)
        t = np.arange(n) / RATE
        x = self.noise(n)
        x = x - self.smooth(x, 6)
        return self.finish(x * np.minimum(1.0, t / 0.012) * np.exp(-t / 0.03))

    def metal(self):
        n = int(0.4 * RATE)
        t = np.arange(n) / RATE
        v = sum(np.sin(2 * math.pi * 520.0 * r * t) * np.exp(-t / (0.22 / r)) * lv
                for r, lv in ((1, 1), (1.47, 0.8), (2.09, 0.6), (2.56, 0.5), (3.13, 0.4), (4.2, 0.3)))
        v = v / 3.6
        v[:150] += (self.noise(150)) * 0.5
        return self.finish(v)

    def wood(self):
        n = int(0.12 * RATE)
        t = np.arange(n) / RATE
        v = (np.sin(2 * math.pi * 820.0 * t) + 0.3 * np.sin(2 * math.pi * 2250.0 * t)) * np.exp(-t / 0.03)
        return self.finish(v)

    def tick(self):
        n = int(0.05 * RATE)
        t = np.arange(n) / RATE
        v = np.sin(2 * math.pi * 2600.0 * t) * np.exp(-t / 0.008) + self.noise(n) * np.exp(-t / 0.004) * 0.3
        return self.finish(v)

    def pulse(self):  # a low heartbeat for the hull
        n = int(0.6 * RATE)
        t = np.arange(n) / RATE
        f = 42.0 + 25.0 * np.exp(-t / 0.06)
        v = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.minimum(1.0, t / 0.01) * np.exp(-t / 0.25)
        return self.finish(v)

    def hit(self, kind):
        return {"k": self.kick, "s": self.snare, "h": self.hat, "o": lambda: self.hat(True),
                "x": self.shaker, "m": self.metal, "w": self.wood, "t": self.tick, "p": self.pulse}[kind]()


# ---------------------------------------------------------------- the score
class Score:
    """A loop of whole bars, rendered into separate voices."""

    def __init__(self, bpm, beats, bars):
        self.beat = 60.0 / bpm
        self.beats = beats
        self.bars = bars
        self.length = int(round(bars * beats * self.beat * RATE))
        self.voices = {v: np.zeros(self.length) for v in ("melody", "harmony", "bass", "rhythm")}

    def sample_at(self, beat):
        return int(round(beat * self.beat * RATE)) % self.length

    def add(self, voice, beat, wave, gain):
        buf = self.voices[voice]
        s = self.sample_at(beat)
        n = min(len(wave), self.length)
        end = s + n
        if end <= self.length:
            buf[s:end] += wave[:n] * gain
        else:  # rings on past the loop point: the rest sounds at the start
            k = self.length - s
            buf[s:] += wave[:k] * gain
            buf[:n - k] += wave[k:n] * gain

    def note(self, voice, instrument, beat, beats, midi, gain):
        self.add(voice, beat, INSTRUMENTS[instrument](freq(midi), beats * self.beat), gain)


def degree_midi(root, scale, degree):
    return root + 12 * (degree // len(scale)) + scale[degree % len(scale)]


def nearest_chord_degree(root, scale, degree, chord_pcs):
    """The scale degree nearest to `degree` whose note is in the chord."""
    for d in (0, -1, 1, -2, 2, -3, 3):
        if degree_midi(root, scale, degree + d) % 12 in chord_pcs:
            return degree + d
    return degree


def chord_pcs(name, key_shift=0):
    r, ints = chord(name)
    return {(r + i + key_shift) % 12 for i in ints}


def voicing(name, center, previous):
    """The chord's notes near `center`, each moved to the octave nearest the
    note it follows, so the harmony moves smoothly."""
    r, ints = chord(name)
    notes = []
    for k, i in enumerate(ints[:4]):
        pc = (r + i) % 12
        target = previous[k] if previous and k < len(previous) else center + 3 * k
        best = min((pc + 12 * o for o in range(2, 8)), key=lambda m: abs(m - target))
        notes.append(best)
    return sorted(notes)


def melody_line(rng, track, progression, variation):
    """Notes (beat in bar, beats, degree) per bar for one section, built from a
    two-bar motif: stated, answered, varied, and closed on a long note."""
    rhythms = track["rhythms"]
    root, scale = track["root"], track["scale"]
    motif_rhythm = [rhythms[int(rng.integers(len(rhythms)))] for _ in range(2)]
    steps = [int(x) for x in rng.integers(-2, 3, 16)]
    bars = []
    degree = track["melody_start"]
    for b, name in enumerate(progression):
        pcs = chord_pcs(name)
        if b in (4, 5):  # the middle of the phrase gets a rhythm of its own
            rhythm = rhythms[(b + variation + len(bars)) % len(rhythms)]
        elif b == len(progression) - 1:
            rhythm = ((0, 2), (2, track["beats"] - 2)) if track["beats"] > 2 else ((0, track["beats"]),)
        else:
            rhythm = motif_rhythm[b % 2]
        notes = []
        for k, (at, length) in enumerate(rhythm):
            step = steps[(k + 3 * (b % 2)) % len(steps)]
            if b in (2, 3) and variation == 0:
                step = -step  # the answer turns the motif's contour over
            degree = max(track["melody_low"], min(track["melody_high"], degree + step))
            if at == 0 or length >= 1.5 or at == track["beats"] // 2:
                degree = nearest_chord_degree(root, scale, degree, pcs)
            notes.append((at, length, degree))
        if variation and notes:  # a varied repeat: some notes an octave up, passing notes in gaps
            extra = []
            for at, length, d in notes:
                if length >= 1.0 and rng.random() < 0.5:
                    extra.append((at, length / 2, d))
                    extra.append((at + length / 2, length / 2, d + (1 if rng.random() < 0.5 else -1)))
                else:
                    extra.append((at, length, d))
            notes = extra
        bars.append(notes)
    return bars


def compose(track):
    form = track["form"]
    bars = sum(len(track["sections"][s.rstrip("'")]) for s in form)
    score = Score(track["bpm"], track["beats"], bars)
    rng = np.random.default_rng(track["seed"])
    drums = Drums(np.random.default_rng(track["seed"] + 1))
    beats = track["beats"]
    lines = {}
    seen = {}
    bar = 0
    previous = None
    for section in form:
        base = section.rstrip("'")
        progression = track["sections"][base]
        variation = seen.get(base, 0)
        seen[base] = variation + 1
        if base not in lines:
            lines[base] = melody_line(np.random.default_rng(track["seed"] + 10 + len(lines)), track, progression, 0)
        melody = lines[base] if variation == 0 else melody_line(
            np.random.default_rng(track["seed"] + 10 + list(lines).index(base)), track, progression, variation)
        level = track.get("section_level", {}).get(section, 1.0)
        for b, name in enumerate(progression):
            at = (bar + b) * beats
            last_bar = bar + b == bars - 1
            # harmony
            notes = voicing(name, track["harmony_center"], previous)
            previous = notes
            for kind, pattern in track["harmony"]:
                if kind == "pad":
                    for k, m in enumerate(notes):
                        score.note("harmony", "pad", at + 0.01 * k, beats, m, 0.16 * level)
                elif kind == "arp":
                    seq = notes + [n + 12 for n in notes]
                    for i, (off, length) in enumerate(pattern):
                        score.note("harmony", "arp", at + off, length, seq[(i * 2 + b) % len(seq)], 0.2 * level)
                else:
                    for off, length in pattern:
                        for k, m in enumerate(notes):
                            score.note("harmony", kind, at + off + 0.008 * k, length, m, 0.17 * level)
            # bass
            r, ints = chord(name)
            low = track["bass_low"]
            root_note = low + (r - low) % 12
            tones = {"r": root_note, "5": root_note + 7, "8": root_note + 12, "3": root_note + ints[1],
                     "7": root_note + (ints[3] if len(ints) > 3 else 12)}
            for off, length, tone in track["bass"]:
                score.note("bass", track.get("bass_sound", "bass"), at + off, length, tones[tone], 0.3 * level)
            # melody
            for off, length, degree in melody[b]:
                midi = degree_midi(track["root"], track["scale"], degree) + track.get("melody_octave", 0)
                score.note("melody", track["lead"], at + off, length, midi, 0.3 * level)
            # rhythm: one character per sixteenth; the loop's last bar gets a fill
            pattern = track["drums"].get(section, track["drums"][base]) if isinstance(track["drums"], dict) \
                else track["drums"]
            if last_bar and "fill" in track:
                pattern = track["fill"]
            for row, gain in pattern:
                for i, c in enumerate(row):
                    if c != ".":
                        score.add("rhythm", at + i * 0.25, drums.hit(c), gain * level)
        bar += len(progression)
    return score


def circular_echo(x, delay_seconds, feedback, passes=5):
    """A feedback echo that runs round the loop, so the tail of the end
    sounds over the start."""
    d = int(delay_seconds * RATE)
    out = x.copy()
    for _ in range(passes):
        out = x + feedback * np.roll(out, d)
    return out


def room_sound(x, taps=((0.031, 0.35), (0.047, 0.3), (0.071, 0.25), (0.113, 0.2), (0.167, 0.14))):
    out = x.copy()
    for t, g in taps:
        out += g * np.roll(x, int(t * RATE))
    return out


def render(track):
    """The finished mono mix, and the voices apart."""
    score = compose(track)
    v = score.voices
    mix = track.get("mix", {})
    wet = room_sound(v["melody"] * mix.get("melody", 1.0) + v["harmony"] * mix.get("harmony", 1.0))
    wet = circular_echo(wet, score.beat * track.get("echo_beats", 0.75), track.get("echo", 0.25))
    out = wet + v["bass"] * mix.get("bass", 1.0) + room_sound(v["rhythm"], ((0.023, 0.2), (0.041, 0.12))) \
        * mix.get("rhythm", 1.0)
    return out, score


# ---------------------------------------------------------------- the tracks
S = 0.25  # a sixteenth, in beats

TRACKS = {
    # Warm and lived-in: soft keys and a pad, light percussion, F Lydian.
    "music_crew": dict(
        seed=11, bpm=90, beats=4, root=65, scale=LYDIAN, form=("A", "A'", "B", "A''"),
        sections={"A": ("Fmaj7", "G6", "Am7", "Em7", "Dm7", "G", "Fmaj7", "Csus4"),
                  "B": ("Dm7", "Am7", "G", "Fmaj7", "Dm7", "Em7", "Gsus4", "C")},
        rhythms=(((0, 1), (1, 0.5), (1.5, 1.5), (3, 1)), ((0, 1.5), (1.5, 0.5), (2, 2)),
                 ((0.5, 0.5), (1, 1), (2, 1), (3, 1)), ((0, 2), (2, 1), (3, 0.5), (3.5, 0.5))),
        melody_start=7, melody_low=2, melody_high=13, lead="keys", melody_octave=0,
        harmony=(("pad", None), ("keys", ((0, 1.5), (2.5, 1.5)))), harmony_center=57,
        bass_low=36, bass=((0, 1.5, "r"), (1.5, 0.5, "5"), (2, 1.5, "r"), (3.5, 0.5, "3")),
        drums=(("k.......k.......", 0.35), ("....w.......w...", 0.12), ("x.x.x.x.x.x.x.x.", 0.06)),
        fill=(("k.......k.......", 0.35), ("....w.......w.ww", 0.12), ("x.x.x.x.x.x.xxxx", 0.06)),
        mix={"melody": 0.9, "harmony": 0.8, "bass": 0.6, "rhythm": 0.8}, echo=0.22),
    # Cold and vertiginous: a pulse, an arpeggio in sixteenths, a clear bass, D Dorian.
    "music_hub": dict(
        seed=23, bpm=110, beats=4, root=62, scale=DORIAN, form=("A", "B", "A'", "B'", "A''"),
        sections={"A": ("Dm7", "Dm7", "C", "C", "Bbmaj7", "Bbmaj7", "C", "Asus4"),
                  "B": ("Gm7", "Am7", "Bbmaj7", "C", "Gm7", "Am7", "Bbmaj7", "Asus4")},
        rhythms=(((0, 1.5), (1.5, 1), (2.5, 1.5)), ((0, 0.5), (0.5, 0.5), (1, 2), (3, 1)),
                 ((0, 3), (3, 1)), ((1, 1), (2, 1), (3, 1))),
        melody_start=7, melody_low=3, melody_high=12, lead="lead", melody_octave=0,
        harmony=(("pad", None), ("arp", tuple((i * S, 0.3) for i in range(16)))), harmony_center=60,
        bass_low=38, bass=((0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "8"), (1.5, 0.5, "r"), (2, 0.5, "r"),
                           (2.5, 0.5, "5"), (3, 0.5, "r"), (3.5, 0.5, "8")),
        drums={"A": (("k...k...k...k...", 0.3), ("..h...h...h...h.", 0.08)),
               "B": (("k...k...k...k...", 0.33), ("....s.......s...", 0.16), ("hhhhhhhhhhhhhhhh", 0.05))},
        fill=(("k...k...k...k.k.", 0.33), ("....s.......s.ss", 0.16), ("hhhhhhhhhhhhhhhh", 0.05)),
        mix={"melody": 0.7, "harmony": 0.7, "bass": 0.7, "rhythm": 0.9}, echo=0.3, echo_beats=0.75),
    # Hot and loud: a driving bass ostinato and metal percussion, E minor.
    "music_engineering": dict(
        seed=37, bpm=120, beats=4, root=64, scale=MINOR, form=("A", "A'", "B", "A''", "B'"),
        sections={"A": ("Em", "Em", "C", "D", "Em", "Em", "C", "B7"),
                  "B": ("Am", "Am", "C", "D", "Am", "C", "B7", "B7")},
        rhythms=(((0, 0.5), (0.5, 0.5), (1, 1), (2.5, 1.5)), ((0, 1), (1.5, 0.5), (2, 0.5), (2.5, 1.5)),
                 ((0, 2), (2, 0.5), (2.5, 0.5), (3, 1)), ((0, 0.75), (0.75, 0.75), (1.5, 2.5))),
        melody_start=7, melody_low=2, melody_high=12, lead="lead", melody_octave=0,
        harmony=(("pad", None), ("arp", ((0, 0.4), (0.75, 0.4), (1.5, 0.4), (2.5, 0.4), (3, 0.4)))),
        harmony_center=59,
        bass_low=28, bass=((0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "8"), (1.5, 0.5, "r"), (2, 0.5, "5"),
                           (2.5, 0.5, "r"), (3, 0.5, "7"), (3.5, 0.5, "8")),
        drums={"A": (("k.....k.k.......", 0.35), ("....s.......s...", 0.2), ("..m...m...m..m.m", 0.08),
                     ("h.h.h.h.h.h.h.h.", 0.05)),
               "B": (("k.....k.k.....k.", 0.35), ("....s.......s...", 0.2), ("m..m..m...m.m...", 0.09),
                     ("hhhhhhhhhhhhhhhh", 0.05))},
        fill=(("k.....k.k.k.k.k.", 0.35), ("....s.......ssss", 0.2), ("m..m..m...m.m...", 0.09)),
        mix={"melody": 0.7, "harmony": 0.55, "bass": 0.8, "rhythm": 1.0}, echo=0.18, echo_beats=0.5),
    # Soft and alive: a mallet over a pad, wood and shaker, G major pentatonic.
    "music_garden": dict(
        seed=41, bpm=80, beats=4, root=67, scale=PENTATONIC, form=("A", "A'", "B", "A''"),
        sections={"A": ("G", "Em7", "Cadd9", "D", "G", "Bm7", "Cadd9", "Dsus4"),
                  "B": ("Em7", "Cadd9", "G", "D", "Em7", "Cadd9", "Am7", "D")},
        rhythms=(((0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)), ((0, 1.5), (1.5, 0.5), (2, 2)),
                 ((0, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)), ((0, 1), (1, 1), (2, 2))),
        melody_start=5, melody_low=0, melody_high=10, lead="mallet", melody_octave=0,
        harmony=(("pad", None),), harmony_center=55,
        bass_low=31, bass=((0, 2, "r"), (2, 1.5, "5"), (3.5, 0.5, "8")),
        drums=(("k.......k.......", 0.22), ("..w.....w..w....", 0.1), ("..x...x...x...x.", 0.07)),
        fill=(("k.......k.......", 0.22), ("..w.....w..w.www", 0.1), ("..x...x...x...x.", 0.07)),
        mix={"melody": 1.0, "harmony": 0.8, "bass": 0.5, "rhythm": 0.8}, echo=0.3, echo_beats=0.75),
    # Quiet wonder: a music box in three-four over an ambient bed, B flat major.
    "music_archive": dict(
        seed=53, bpm=72, beats=3, root=70, scale=MAJOR, form=("A", "A'", "B", "A''"),
        sections={"A": ("Bb", "Gm", "Eb", "F", "Bb", "Gm", "Cm7", "F"),
                  "B": ("Eb", "F", "Dm", "Gm", "Eb", "Cm7", "Fsus4", "F")},
        rhythms=(((0, 1), (1, 1), (2, 1)), ((0, 2), (2, 1)), ((0, 1.5), (1.5, 0.5), (2, 1)),
                 ((0, 0.5), (0.5, 0.5), (1, 2))),
        melody_start=7, melody_low=3, melody_high=13, lead="music_box", melody_octave=12,
        harmony=(("pad", None),), harmony_center=58,
        bass_low=34, bass=((0, 3, "r"),), bass_sound="sub_bass",
        drums=(("t...t...t...", 0.09), ("k...........", 0.14)),
        mix={"melody": 0.9, "harmony": 1.0, "bass": 0.45, "rhythm": 1.0}, echo=0.4, echo_beats=1.5),
    # Exposed: sparse and tense, a heartbeat pulse and a low pad, opening out
    # in the middle, C minor.
    "music_hull": dict(
        seed=67, bpm=72, beats=4, root=60, scale=MINOR, form=("A", "B", "A'"),
        sections={"A": ("Cm", "Cm", "Abmaj7", "Abmaj7", "Fm", "Fm", "Gsus4", "G"),
                  "B": ("Ab", "Eb", "Bb", "Cm", "Ab", "Eb", "Fm", "G")},
        section_level={"A": 0.8, "A'": 0.8},
        rhythms=(((0, 3), (3, 1)), ((0, 4),), ((1, 1), (2, 2)), ((0, 1.5), (1.5, 2.5))),
        melody_start=7, melody_low=3, melody_high=11, lead="bell", melody_octave=0,
        harmony=(("pad", None),), harmony_center=55,
        bass_low=36, bass=((0, 4, "r"),), bass_sound="sub_bass",
        drums={"A": (("p.....p.........", 0.4), ("........t.......", 0.05)),
               "B": (("p.....p.p.......", 0.4), ("....s.......s...", 0.07), ("..x...x...x...x.", 0.05))},
        mix={"melody": 1.2, "harmony": 1.1, "bass": 0.7, "rhythm": 0.9}, echo=0.35, echo_beats=1.5),
    # The title: D major, keys and bells, a gentle beat.
    "music_title": dict(
        seed=71, bpm=84, beats=4, root=62, scale=MAJOR, form=("A", "B", "A'"),
        sections={"A": ("D", "Bm7", "Gmaj7", "A", "D", "F#m7", "Gmaj7", "Asus4"),
                  "B": ("Em7", "F#m7", "Gmaj7", "D", "Em7", "F#m7", "G", "A")},
        rhythms=(((0, 1.5), (1.5, 0.5), (2, 2)), ((0, 1), (1, 1), (2, 1), (3, 1)),
                 ((0, 2), (2, 1), (3, 1)), ((0.5, 0.5), (1, 1.5), (2.5, 1.5))),
        melody_start=7, melody_low=3, melody_high=12, lead="bell", melody_octave=12,
        harmony=(("pad", None), ("keys", ((0, 1), (1.5, 1), (3, 1)))), harmony_center=57,
        bass_low=38, bass=((0, 2, "r"), (2, 1, "5"), (3, 1, "8")),
        drums=(("k.......k.......", 0.25), ("....x.......x...", 0.1), ("..x...x...x...x.", 0.05)),
        fill=(("k.......k.....k.", 0.25), ("....x.......x.xx", 0.1), ("..x...x...x...x.", 0.05)),
        mix={"melody": 0.8, "harmony": 0.8, "bass": 0.6, "rhythm": 0.8}, echo=0.3),
    # The ending: the drift out, hopeful and open, C major.
    "music_ending": dict(
        seed=83, bpm=76, beats=4, root=60, scale=MAJOR, form=("A", "B", "A'"),
        sections={"A": ("C", "Am7", "Fmaj7", "G", "C", "Em7", "Fmaj7", "Gsus4"),
                  "B": ("Am7", "Fmaj7", "C", "G", "Am7", "Fmaj7", "Dm7", "G")},
        rhythms=(((0, 2), (2, 1), (3, 1)), ((0, 1.5), (1.5, 0.5), (2, 2)), ((0, 1), (1, 1), (2, 2)),
                 ((0, 3), (3, 1))),
        melody_start=7, melody_low=2, melody_high=12, lead="lead", melody_octave=0,
        harmony=(("pad", None), ("keys", ((0, 2), (2, 2)))), harmony_center=57,
        bass_low=36, bass=((0, 3, "r"), (3, 1, "5")),
        drums=(("k.......k.......", 0.22), ("....w.......w...", 0.08), ("x.x.x.x.x.x.x.x.", 0.04)),
        mix={"melody": 0.9, "harmony": 0.9, "bass": 0.6, "rhythm": 0.7}, echo=0.35),
}
