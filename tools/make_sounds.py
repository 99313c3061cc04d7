#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises every sound the game plays and writes them as Ogg Vorbis files.

Run from anywhere: `python3 tools/make_sounds.py` (under a minute; Debian's
python3, with python3-numpy for the long tracks). All sounds are built here
from sine tones, shaped noise, pitch sweeps and envelopes, with fixed seeds,
so every run writes the same files. The zone music and the themes are
composed and rendered in compose_music.py. It also writes assets/sounds.txt. Format: mono, 44100 Hz (the mixer's own rate, so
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

try:
    import numpy
except ImportError:
    sys.exit("make_sounds.py needs numpy: apt-get install python3-numpy")
import compose_music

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
QUIET_LOUDNESS = 0.11   # footsteps, ladder rungs, crawlers and menus: 6 dB under the rest
PASSING_LOUDNESS = 0.165  # doors and cannons come often: 2.5 dB under the rest
PEAK_LIMIT = 0.95       # no sound clips, whatever its target
TAIL_SECONDS = 0.005    # every sound and every tone in it ends on a fade this long
WINDOW_SECONDS = 0.05
OGG_QUALITY = "5"
LOOP_QUALITY = "3"  # the long tracks: about a third of the size, still clean
# The zone tracks and the themes: an average level near -22 dBFS, their
# loudest 50 ms and their peaks held well under the effects.
LOOP_AVERAGE = 0.079
LOOP_LOUDEST = 0.12
LOOP_PEAK = 0.5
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


def fade_edges(buf, seconds=0.004, tail=TAIL_SECONDS):
    # A few milliseconds at each end keep every sound free of clicks: it
    # starts from silence and its last 5 ms fall to silence.
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        buf[i] *= i / float(n)
    n = min(len(buf) // 2, int(tail * RATE))
    for i in range(n):
        buf[-1 - i] *= i / float(n)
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
    return encode(name, bytes(data))


def write_loop(name, track):
    """A zone track or a theme: composed, levelled by its average, and
    written with no edge fades, since its end runs on into its start."""
    buf, _ = compose_music.render(track)
    squares = buf * buf
    window = int(WINDOW_SECONDS * RATE)
    sums = numpy.convolve(squares, numpy.ones(window), mode="valid")
    loudest = math.sqrt(float(sums.max()) / window)
    k = min(LOOP_AVERAGE / math.sqrt(float(squares.mean())), LOOP_LOUDEST / loudest,
            LOOP_PEAK / float(numpy.abs(buf).max()))
    buf = buf * k
    LEVELS.append((name, loudest * k, float(numpy.abs(buf).max())))
    data = numpy.round(numpy.clip(buf, -1.0, 1.0) * 32767).astype("<i2").tobytes()
    return encode(name, data, LOOP_QUALITY)


def encode(name, data, quality=OGG_QUALITY):
    path = os.path.join(SOUNDS, name + ".ogg")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, name + ".wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data)
        # A fixed serial number: the same sound gives the same file.
        serial = sum(ord(c) * 31 ** i for i, c in enumerate(name)) % (1 << 31)
        subprocess.run(["oggenc", "--quiet", "-q", quality, "-s", str(serial), "-o", path, wav_path],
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
    # Without a release of its own a tone still dies away over its last
    # milliseconds rather than stopping on a non-zero sample.
    r_n = int((release or TAIL_SECONDS) * RATE)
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
    r_n = int(TAIL_SECONDS * RATE)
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
        if i > n - r_n:
            g *= (n - i) / float(r_n)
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


# Repeated sounds come in four variants a few percent apart in pitch, so a
# run of footsteps never sounds like one sample played again.
SPREAD = (1.0, 0.965, 1.035, 0.985)
METAL = ((1.0, 1.0), (2.41, 0.55), (3.93, 0.3), (5.37, 0.15))


def step_metal(variant):
    # A boot on a steel plate: a dull knock with a short ring.
    p = SPREAD[variant]
    buf = silence(0.2)
    add_noise(buf, 0.0, 0.05, 0.8, Rng(700 + variant), 3800.0 * p, 700.0, 0.012)
    add_tone(buf, 0.0, 0.08, 95.0 * p, 0.8, 0.002, 0.025, sweep_to=70.0 * p)
    add_tone(buf, 0.002, 0.19, 610.0 * p, 0.22, 0.002, 0.045, METAL)
    return buf


def step_carpet(variant):
    # Rubber soles on a carpeted deck: a soft, low thud and a little brush.
    p = SPREAD[variant]
    buf = silence(0.16)
    add_noise(buf, 0.0, 0.09, 1.0, Rng(710 + variant), 1100.0 * p, 250.0, 0.022, attack=0.006)
    add_tone(buf, 0.0, 0.1, 78.0 * p, 0.7, 0.004, 0.03, sweep_to=60.0 * p)
    return buf


def step_grating(variant):
    # An open grating: the bars rattle in a quick cluster of clicks.
    p = SPREAD[variant]
    buf = silence(0.2)
    rng = Rng(720 + variant)
    for k in range(3):
        add_noise(buf, k * (0.011 + 0.003 * variant), 0.03, 0.7 - 0.18 * k, rng, 5200.0 * p, 1500.0, 0.008)
    add_tone(buf, 0.0, 0.19, 820.0 * p, 0.2, 0.001, 0.035, METAL)
    add_tone(buf, 0.0, 0.06, 110.0 * p, 0.4, 0.002, 0.02, sweep_to=80.0 * p)
    return buf


def step_soil(variant):
    # Soil and leaves: a crunch of many tiny grains over a soft thump.
    p = SPREAD[variant]
    buf = silence(0.2)
    rng = Rng(730 + variant)
    for _ in range(9):
        t = rng.uniform() * 0.07
        add_noise(buf, t, 0.025, 0.25 + 0.2 * rng.uniform(), rng, 4200.0 * p, 1600.0 * p, 0.006)
    add_noise(buf, 0.0, 0.08, 0.6, rng, 900.0 * p, 300.0, 0.02)
    add_tone(buf, 0.0, 0.08, 85.0 * p, 0.4, 0.004, 0.025, sweep_to=65.0 * p)
    return buf


def ladder_step(variant):
    # A hand or a boot on a hollow rung: a short, bright tap.
    p = SPREAD[variant]
    buf = silence(0.16)
    add_noise(buf, 0.0, 0.02, 0.5, Rng(740 + variant), 6000.0, 2000.0, 0.004)
    add_tone(buf, 0.0, 0.15, 980.0 * p, 0.35, 0.001, 0.035, METAL)
    add_tone(buf, 0.0, 0.07, 240.0 * p, 0.35, 0.002, 0.02)
    return buf


def crawler_step(variant):
    # The crawler's legs: a dry, insect tick in two quick parts.
    p = SPREAD[variant]
    buf = silence(0.09)
    rng = Rng(750 + variant)
    add_noise(buf, 0.0, 0.015, 0.6, rng, 7000.0, 3000.0, 0.003)
    add_tone(buf, 0.0, 0.03, 2300.0 * p, 0.3, 0.0005, 0.008)
    add_noise(buf, 0.028, 0.015, 0.45, rng, 6000.0, 2500.0, 0.003)
    add_tone(buf, 0.028, 0.03, 1900.0 * p, 0.25, 0.0005, 0.008)
    return buf


def cannon(variant):
    # The cannon's shot: a hollow thump with a hiss of gas after it.
    p = SPREAD[variant]
    buf = silence(0.55)
    add_tone(buf, 0.0, 0.3, 160.0 * p, 0.9, 0.002, 0.07, ((1.0, 1.0), (2.0, 0.3)), sweep_to=55.0 * p)
    add_noise(buf, 0.0, 0.5, 0.7, Rng(760 + variant), 3200.0 * p, 350.0, 0.11, attack=0.004)
    add_noise(buf, 0.0, 0.03, 0.6, Rng(765 + variant), 6000.0, 3000.0, 0.008)
    return buf


def disk_gate(opening):
    # A heavy shutter that counts disks: a motor, a clunk, and a two-note
    # chime that rises as it opens and falls as it closes.
    buf = silence(0.9)
    a, b = (160.0, 260.0) if opening else (260.0, 160.0)
    add_tone(buf, 0.0, 0.5, a, 0.45, 0.04, 0.6, ((1.0, 1.0), (2.0, 0.5), (3.0, 0.25), (4.0, 0.12)),
             sweep_to=b, release=0.06)
    add_noise(buf, 0.45, 0.15, 0.8, Rng(770 + opening), 2000.0, 250.0, 0.04)
    add_tone(buf, 0.45, 0.2, 90.0, 0.8, 0.002, 0.05, sweep_to=55.0)
    lo, hi = note_freq(74), note_freq(81)
    first, second = (lo, hi) if opening else (hi, lo)
    add_tone(buf, 0.5, 0.35, first, 0.25, 0.003, 0.15, BELL)
    add_tone(buf, 0.6, 0.3, second, 0.25, 0.003, 0.15, BELL)
    return buf


def laserdisk_gate(opening):
    # Beams of light switching: a glassy sweep with a shimmer on it.
    buf = silence(0.8)
    a, b = (660.0, 1320.0) if opening else (1320.0, 660.0)
    shimmer = [0.0] * len(buf)
    add_tone(shimmer, 0.0, 0.6, a, 0.5, 0.01, 0.4, GLASS, sweep_to=b, detune=0.006, release=0.15)
    for i in range(len(shimmer)):
        buf[i] += shimmer[i] * (0.7 + 0.3 * math.sin(2 * math.pi * 31.0 * i / RATE))
    notes = (81, 88, 93) if opening else (93, 88, 81)
    for k, midi in enumerate(notes):
        add_tone(buf, 0.05 + 0.12 * k, 0.6 - 0.12 * k, note_freq(midi), 0.22, 0.002, 0.18, GLASS)
    add_noise(buf, 0.0, 0.5, 0.12, Rng(780 + opening), 9000.0, 4000.0, 0.2, attack=0.05)
    return buf


def door():
    # Passing a door: a breath of air through the frame, rising then falling.
    buf = silence(0.55)
    rng = Rng(790)
    n = len(buf)
    y1 = y2 = 0.0
    for i in range(n):
        t = i / float(n)
        fc = 300.0 + 2200.0 * math.sin(math.pi * t) ** 2
        a = 1.0 - math.exp(-2 * math.pi * fc / RATE)
        y1 += a * (rng.noise() - y1)
        y2 += a * (y1 - y2)
        buf[i] += y2 * math.sin(math.pi * t) ** 1.5
    add_tone(buf, 0.05, 0.45, 110.0, 0.25, 0.12, 0.5, ((1.0, 1.0), (2.0, 0.3)), sweep_to=150.0, release=0.2)
    return buf


def respawn():
    # Coming back at the door: a rising shimmer that settles on a chord.
    buf = silence(0.9)
    for k, midi in enumerate((62, 66, 69, 74, 78)):
        add_tone(buf, 0.06 * k, 0.8 - 0.06 * k, note_freq(midi), 0.35, 0.01, 0.35, GLASS, detune=0.004,
                 release=0.2)
    add_tone(buf, 0.0, 0.35, note_freq(50), 0.3, 0.08, 0.3, sweep_to=note_freq(62), release=0.1)
    add_noise(buf, 0.0, 0.3, 0.15, Rng(800), 6000.0, 9000.0, 0.5, attack=0.2)
    return buf


def message(opening):
    # A terminal's panel: two soft blips, up as it opens, down as it closes.
    buf = silence(0.22)
    lo, hi = note_freq(76), note_freq(83)
    first, second = (lo, hi) if opening else (hi, lo)
    add_tone(buf, 0.0, 0.09, first, 0.45, 0.003, 0.05, SOFT_SQUARE)
    add_tone(buf, 0.07, 0.14, second, 0.45, 0.003, 0.06, SOFT_SQUARE)
    return buf


def menu_move():
    buf = silence(0.07)
    add_tone(buf, 0.0, 0.065, note_freq(86), 0.5, 0.001, 0.02, GLASS)
    add_noise(buf, 0.0, 0.01, 0.2, Rng(810), 8000.0, 4000.0, 0.003)
    return buf


def menu_select():
    buf = silence(0.4)
    add_tone(buf, 0.0, 0.12, note_freq(81), 0.45, 0.002, 0.06, GLASS)
    add_tone(buf, 0.06, 0.34, note_freq(88), 0.45, 0.002, 0.08, GLASS)
    return buf


def menu_back():
    buf = silence(0.22)
    add_tone(buf, 0.0, 0.11, note_freq(83), 0.45, 0.002, 0.05, GLASS)
    add_tone(buf, 0.055, 0.16, note_freq(76), 0.45, 0.002, 0.06, GLASS)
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
    for floor, make in (("metal", step_metal), ("carpet", step_carpet), ("grating", step_grating),
                        ("soil", step_soil)):
        for v in range(4):
            lines.append(write_sound("step_%s%d" % (floor, v + 1), make(v), target=QUIET_LOUDNESS))
    for v in range(4):
        lines.append(write_sound("ladder%d" % (v + 1), ladder_step(v), target=QUIET_LOUDNESS))
        lines.append(write_sound("crawler%d" % (v + 1), crawler_step(v), target=QUIET_LOUDNESS))
    for v in range(3):
        lines.append(write_sound("cannon%d" % (v + 1), cannon(v), target=PASSING_LOUDNESS))
    lines.append(write_sound("disk_gate_open", disk_gate(True)))
    lines.append(write_sound("disk_gate_close", disk_gate(False)))
    lines.append(write_sound("laserdisk_gate_open", laserdisk_gate(True)))
    lines.append(write_sound("laserdisk_gate_close", laserdisk_gate(False)))
    lines.append(write_sound("door", door(), target=PASSING_LOUDNESS))
    lines.append(write_sound("respawn", respawn()))
    lines.append(write_sound("message_open", message(True), target=QUIET_LOUDNESS))
    lines.append(write_sound("message_close", message(False), target=QUIET_LOUDNESS))
    lines.append(write_sound("menu_move", menu_move(), target=QUIET_LOUDNESS))
    lines.append(write_sound("menu_select", menu_select(), target=QUIET_LOUDNESS))
    lines.append(write_sound("menu_back", menu_back(), target=QUIET_LOUDNESS))
    for name, track in compose_music.TRACKS.items():
        lines.append(write_loop(name, track))
    with open(os.path.join(ASSETS, "sounds.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%-20s %9s %9s" % ("sound", "loudness", "peak"))
    for name, loud, peak in LEVELS:
        print("%-20s %6.1f dB %6.1f dB" % (name, db(loud), db(peak)))


if __name__ == "__main__":
    main()
