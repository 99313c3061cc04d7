#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises every sound the game plays and writes them as Ogg Vorbis files.

Run from anywhere: `python3 tools/make_sounds.py` (a few minutes: it is plain
Python). All sounds are built here from sine tones, shaped noise, pitch sweeps
and envelopes, with fixed seeds, so every run writes the same files. It also
writes assets/sounds.txt. Format: mono, 44100 Hz (the mixer's own rate, so
nothing is converted at load), encoded by `oggenc` (Debian's vorbis-tools)
with a fixed stream serial.

Levels are set by loudness, not by peak: each sound is scaled so that its
loudest 50 ms has a set RMS level (its peak kept below full scale). Every
effect gets the same level, so none stands out; the chords, the title theme
and the music sit under them. The script prints the levels it wrote.
"""

import math
import os
import shutil
import sys
import struct
import subprocess
import tempfile
import wave

from gen_random import Rng

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SOUNDS = os.path.join(ASSETS, "sounds")

RATE = 44100
TABLE_BITS = 12
TABLE_SIZE = 1 << TABLE_BITS
TABLE_MASK = TABLE_SIZE - 1
SINE = [math.sin(2 * math.pi * i / TABLE_SIZE) for i in range(TABLE_SIZE)]

# Loudness targets: the RMS of the loudest 50 ms, as a fraction of full scale.
EFFECT_LOUDNESS = 0.22
CHORD_LOUDNESS = 0.07   # chords overlap in room 00 and hum under play
THEME_LOUDNESS = 0.09   # the title theme and the music sit under the effects
MUSIC_LOUDNESS = 0.08
PEAK_LIMIT = 0.95       # no sound clips, whatever its target
WINDOW_SECONDS = 0.05
OGG_QUALITY = "5"
MUSIC_SECONDS = 80.0  # ten chords of eight seconds, looping seamlessly


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def loudness(buf):
    """The RMS of the loudest window."""
    n = max(1, int(WINDOW_SECONDS * RATE))
    best = 0.0
    total = 0.0
    squares = [v * v for v in buf]
    for i, sq in enumerate(squares):
        total += sq
        if i >= n:
            total -= squares[i - n]
        best = max(best, total)
    return math.sqrt(best / min(n, len(buf)))


def level(buf, target):
    """Scales to the loudness target, or less if the peak would pass the limit."""
    top = max(1e-9, max(abs(v) for v in buf))
    k = min(target / max(1e-9, loudness(buf)), PEAK_LIMIT / top)
    return [v * k for v in buf]


def fade_edges(buf, seconds=0.004):
    # A few milliseconds at each end keep every sound free of clicks.
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / float(n)
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


LEVELS = []


def write_sound(name, buf, target=EFFECT_LOUDNESS, fade=True):
    buf = level(buf, target)
    if fade:
        buf = fade_edges(buf)
    LEVELS.append((name, loudness(buf), max(abs(v) for v in buf)))
    data = bytearray()
    for v in buf:
        data += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    path = os.path.join(SOUNDS, name + ".ogg")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, name + ".wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(data))
        # A fixed serial number: the same sound gives the same file.
        serial = sum(ord(c) * 31 ** i for i, c in enumerate(name)) % (1 << 31)
        subprocess.run(["oggenc", "--quiet", "-q", OGG_QUALITY, "-s", str(serial), "-o", path, wav_path],
                       check=True)
    return "%s sounds/%s.ogg" % (name, name)


def db(v):
    return 20 * math.log10(max(v, 1e-9))


def add_tone(buf, start, seconds, freq, amp, attack, decay, harmonics=((1.0, 1.0),),
             sweep_to=None, detune=0.0, wrap=False, release=None):
    """Adds one tone. decay is the time constant of the exponential fall.

    harmonics: (frequency ratio, level) pairs. sweep_to bends the pitch
    exponentially over the tone. With wrap the tone continues at the start of
    the buffer, which is how the music loops without a seam.
    """
    n = int(seconds * RATE)
    s0 = int(start * RATE)
    length = len(buf)
    a_n = max(1, int(attack * RATE))
    r_n = int((release or 0.0) * RATE)
    k_decay = math.exp(-1.0 / (decay * RATE)) if decay else 1.0
    parts = []
    for ratio, level in harmonics:
        parts.append([0.0, ratio, level])
        if detune:
            parts.append([TABLE_SIZE * 0.37, ratio * (1 + detune), level])
    scale = 1.0 / sum(p[2] for p in parts)
    ratio_step = (sweep_to / freq) ** (1.0 / max(1, n)) if sweep_to else 1.0
    f = freq
    env = 1.0
    base = TABLE_SIZE / float(RATE)
    for i in range(n):
        idx = s0 + i
        if idx >= length:
            if not wrap:
                break
            idx %= length
        g = env * (i / a_n if i < a_n else 1.0)
        if r_n and i > n - r_n:
            g *= (n - i) / float(r_n)
        v = 0.0
        inc = f * base
        for p in parts:
            v += SINE[int(p[0]) & TABLE_MASK] * p[2]
            p[0] += inc * p[1]
        buf[idx] += v * scale * g * amp
        if i >= a_n:
            env *= k_decay
        f *= ratio_step


def add_noise(buf, start, seconds, amp, rng, cutoff_from, cutoff_to, decay, attack=0.002):
    """Adds low-passed noise whose cut-off slides (one-pole filter, in Hz)."""
    n = int(seconds * RATE)
    s0 = int(start * RATE)
    a_n = max(1, int(attack * RATE))
    k_decay = math.exp(-1.0 / (decay * RATE))
    y1 = y2 = 0.0
    env = 1.0
    for i in range(n):
        if s0 + i >= len(buf):
            break
        t = i / float(n)
        fc = cutoff_from * (cutoff_to / cutoff_from) ** t
        a = 1.0 - math.exp(-2 * math.pi * fc / RATE)
        y1 += a * (rng.noise() - y1)
        y2 += a * (y1 - y2)          # two poles: a softer, rounder rumble
        g = env * (i / a_n if i < a_n else 1.0)
        buf[s0 + i] += y2 * g * amp
        env *= k_decay


# ---------------------------------------------------------------- effects
SOFT_SQUARE = ((1.0, 1.0), (3.0, 0.28), (5.0, 0.1))
BELL = ((1.0, 1.0), (2.76, 0.35), (5.4, 0.12))
GLASS = ((1.0, 1.0), (2.0, 0.18), (3.0, 0.06))


def jump(variant):
    buf = silence(0.2)
    f0 = (330.0, 370.0, 415.0)[variant]
    add_tone(buf, 0.0, 0.18, f0, 0.8, 0.004, 0.07, SOFT_SQUARE, sweep_to=f0 * 2.3)
    add_tone(buf, 0.0, 0.12, f0 * 2, 0.15, 0.002, 0.03, sweep_to=f0 * 4)
    return buf


def land(variant):
    buf = silence(0.16)
    rng = Rng(100 + variant)
    f0 = (120.0, 105.0, 135.0)[variant]
    add_tone(buf, 0.0, 0.15, f0, 0.9, 0.002, 0.035, sweep_to=f0 * 0.45)
    add_noise(buf, 0.0, 0.1, 0.9, rng, 2200.0, 400.0, 0.02)
    return buf


def boom(variant):
    buf = silence(1.1)
    rng = Rng(200 + variant)
    add_noise(buf, 0.0, 1.1, 1.0, rng, (2600.0, 2200.0, 3000.0)[variant], 120.0, 0.28)
    add_tone(buf, 0.0, 0.7, (95.0, 80.0, 110.0)[variant], 0.9, 0.003, 0.18, sweep_to=30.0)
    crackle = Rng(210 + variant)
    for _ in range(14):
        t = crackle.uniform() * 0.6
        add_noise(buf, t, 0.03, 0.35, crackle, 5000.0, 2000.0, 0.008)
    return buf


def rocket(variant):
    buf = silence(0.7)
    rng = Rng(300 + variant)
    add_noise(buf, 0.0, 0.7, 1.0, rng, (4200.0, 3600.0, 4800.0)[variant], 250.0, 0.15)
    add_tone(buf, 0.0, 0.3, (180.0, 160.0, 200.0)[variant], 0.7, 0.002, 0.08, sweep_to=50.0)
    return buf


PENTATONIC = (0, 2, 4, 7, 9)  # degrees of the major pentatonic on D


def pentatonic_note(root, step):
    return root + 12 * (step // 5) + PENTATONIC[step % 5]


def talk(variant):
    # Terminal chatter: a short run of soft blips.
    rng = Rng(400 + variant)
    count = (5, 4, 6)[variant]
    buf = silence(0.05 + count * 0.06 + 0.05)
    t = 0.0
    for _ in range(count):
        midi = pentatonic_note(74, 2 + rng.next() % 7)
        add_tone(buf, t, 0.05, note_freq(midi), 0.6, 0.003, 0.03, SOFT_SQUARE)
        t += 0.045 + (rng.next() % 3) * 0.012
    return buf


def trigger(up):
    # A lever clunk, then the hum of the station changing its spin.
    buf = silence(0.8)
    add_noise(buf, 0.0, 0.06, 0.8, Rng(500), 3000.0, 600.0, 0.015)
    add_tone(buf, 0.0, 0.08, 180.0, 0.8, 0.002, 0.02, sweep_to=90.0)
    lo, hi = 110.0, 196.0
    a, b = (lo, hi) if up else (hi, lo)
    add_tone(buf, 0.05, 0.72, a, 0.45, 0.08, 0.35,
             ((1.0, 1.0), (2.0, 0.4), (3.0, 0.2), (4.0, 0.1)), sweep_to=b, detune=0.004)
    add_tone(buf, 0.05, 0.72, a * 1.5, 0.15, 0.1, 0.3, sweep_to=b * 1.5)
    return buf


def gate(opening):
    # A servo whir with a wobble, then the shutter settling.
    buf = silence(0.6)
    a, b = (280.0, 470.0) if opening else (470.0, 280.0)
    n = int(0.42 * RATE)
    whir = [0.0] * len(buf)
    add_tone(whir, 0.0, 0.42, a, 0.5, 0.03, 0.5, SOFT_SQUARE, sweep_to=b)
    for i in range(n):
        whir[i] *= 0.75 + 0.25 * math.sin(2 * math.pi * 22.0 * i / RATE)
    for i in range(len(buf)):
        buf[i] += whir[i]
    end = 0.42
    add_noise(buf, end, 0.12, 0.9 if not opening else 0.5, Rng(600 + opening), 2500.0, 300.0, 0.03)
    add_tone(buf, end, 0.15, 140.0 if not opening else 220.0, 0.7, 0.002, 0.04, sweep_to=70.0)
    return buf


def disk():
    # A bright rising sparkle of bell tones.
    buf = silence(1.0)
    for k, midi in enumerate((86, 90, 93, 98, 102)):
        add_tone(buf, k * 0.055, 0.9 - k * 0.055, note_freq(midi), 0.5, 0.002, 0.22, BELL)
    add_tone(buf, 0.0, 0.3, note_freq(74), 0.25, 0.005, 0.12, GLASS)
    return buf


# ---------------------------------------------------------------- chords
# Voicings over D major pentatonic: any two of them sound well together,
# which matters because room 00 lets them overlap at random.
VOICINGS = (
    (0, 2, 4, 7), (1, 3, 5, 8), (2, 4, 5, 9), (3, 5, 7, 9), (4, 6, 8, 10),
    (0, 3, 5, 9), (1, 4, 6, 7), (2, 3, 6, 8), (0, 1, 4, 8),
)
# Three registers, as shifts along the same scale (from D3, A3 and D4), so
# every note of every chord stays inside one pentatonic set.
REGISTER_SHIFTS = (0, 3, 5)


def chord(index):
    voicing = VOICINGS[index % len(VOICINGS)]
    shift = REGISTER_SHIFTS[index // len(VOICINGS)]
    buf = silence(3.2)
    notes = [pentatonic_note(50, v + shift) for v in voicing]
    for k, midi in enumerate(notes):
        add_tone(buf, 0.02 * k, 3.1, note_freq(midi), 0.5, 0.35, 1.3, GLASS, detune=0.003)
    # a soft bell on the top note gives each chord its own colour
    add_tone(buf, 0.05, 2.5, note_freq(notes[-1] + 12), 0.12, 0.004, 0.6, BELL)
    return buf


def opening():
    # A gentle swell for the title screen.
    buf = silence(6.5)
    for k, midi in enumerate((38, 45, 52, 54, 57, 64)):
        add_tone(buf, 0.1 * k, 6.3 - 0.1 * k, note_freq(midi), 0.35, 2.6, 3.5, GLASS,
                 detune=0.004, release=2.2)
    for k, midi in enumerate((69, 74, 76, 81, 86)):
        add_tone(buf, 1.6 + 0.35 * k, 3.5, note_freq(midi), 0.12, 0.01, 0.9, BELL)
    return buf


# ---------------------------------------------------------------- music
PROGRESSION = (
    # (bass, chord tones) as midi numbers: D, Bm7, Gmaj7, A sus, D/F#, Em7, Gmaj9, A, Bm7, Gmaj7
    (38, (50, 57, 62, 64, 66)),
    (35, (50, 54, 57, 62, 66)),
    (31, (50, 54, 59, 62, 66)),
    (33, (52, 57, 59, 62, 64)),
    (30, (50, 54, 57, 62, 69)),
    (28, (50, 55, 59, 62, 66)),
    (31, (50, 54, 57, 59, 66)),
    (33, (49, 52, 57, 61, 64)),
    (35, (50, 54, 57, 62, 66)),
    (31, (50, 54, 59, 62, 67)),
)


def music():
    length = int(MUSIC_SECONDS * RATE)
    buf = [0.0] * length
    bar = MUSIC_SECONDS / len(PROGRESSION)
    for i, (bass, tones) in enumerate(PROGRESSION):
        t = i * bar
        # pads swell in over two seconds and ring past the bar, wrapping at the end
        for midi in tones:
            add_tone(buf, t, bar + 3.0, note_freq(midi), 0.16, 2.0, 6.0, GLASS,
                     detune=0.0035, wrap=True, release=3.5)
        add_tone(buf, t, bar + 1.5, note_freq(bass), 0.35, 0.6, 3.5,
                 ((1.0, 1.0), (2.0, 0.25)), wrap=True, release=1.5)
    # a sparse bell melody from the pentatonic, one phrase per bar
    rng = Rng(2024)
    step = 10
    for i in range(len(PROGRESSION)):
        t = i * bar + 0.5
        while t < (i + 1) * bar - 0.5:
            step = max(5, min(14, step + (rng.next() % 5) - 2))
            midi = pentatonic_note(62, step)
            add_tone(buf, t, 2.5, note_freq(midi), 0.14 + 0.05 * rng.uniform(), 0.004, 0.7,
                     BELL, wrap=True)
            t += (1.0, 1.5, 2.0, 0.5)[rng.next() % 4]
    # a slow echo, applied around the loop so the seam stays hidden
    delay = int(0.75 * RATE)
    echo = [0.0] * length
    for _ in range(3):
        for n in range(length):
            echo[n] = buf[n] + 0.3 * echo[(n - delay) % length]
    return echo


def main():
    if not shutil.which("oggenc"):
        sys.exit("make_sounds.py needs oggenc: apt-get install vorbis-tools")
    os.makedirs(SOUNDS, exist_ok=True)
    for f in os.listdir(SOUNDS):
        if f.endswith((".wav", ".ogg")):
            os.remove(os.path.join(SOUNDS, f))
    lines = ["# Sound database: name, then the Ogg Vorbis file (relative to assets/).",
             "# Written by tools/make_sounds.py; rerun it instead of editing by hand."]
    for v in range(3):
        lines.append(write_sound("jump%d" % (v + 1), jump(v)))
        lines.append(write_sound("boom%d" % (v + 1), boom(v)))
        lines.append(write_sound("talk%d" % (v + 1), talk(v)))
        lines.append(write_sound("land%d" % (v + 1), land(v)))
        lines.append(write_sound("rocket%d" % (v + 1), rocket(v)))
    for k in range(27):
        lines.append(write_sound("chord%d" % (k + 1), chord(k), target=CHORD_LOUDNESS))
    lines.append(write_sound("trigger_up", trigger(True)))
    lines.append(write_sound("trigger_down", trigger(False)))
    lines.append(write_sound("disk", disk()))
    lines.append(write_sound("gate_open", gate(True)))
    lines.append(write_sound("gate_close", gate(False)))
    lines.append(write_sound("opening", opening(), target=THEME_LOUDNESS))
    # the loop point must stay seamless, so the music gets no edge fades
    lines.append(write_sound("music", music(), target=MUSIC_LOUDNESS, fade=False))
    with open(os.path.join(ASSETS, "sounds.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%-14s %9s %9s" % ("sound", "loudness", "peak"))
    for name, loud, peak in LEVELS:
        print("%-14s %6.1f dB %6.1f dB" % (name, db(loud), db(peak)))


if __name__ == "__main__":
    main()
