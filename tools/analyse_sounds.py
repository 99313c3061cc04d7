#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the shipped sounds, since nobody here can listen to them.

    python3 tools/analyse_sounds.py [--png DIR]

Decodes every file in assets/sounds.txt with `oggdec` (vorbis-tools) and
prints, per sound: length, peak and RMS level, the loudest 50 ms, the level
of the first and last 5 ms and the last sample. For the looping tracks it
also measures the seam: the level step and the spectral distance between the
last and the first 50 ms, beside the same distance between neighbouring
windows elsewhere in the track (what "no step" looks like there), and the
sample step across the loop point beside the track's typical step. With
--png it draws a spectrogram of each looping track into DIR.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose_music  # noqa: E402  (the bar length of each track)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
WINDOW = 0.05


def db(v):
    return 20 * math.log10(max(float(v), 1e-9))


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "x.wav")
        subprocess.run(["oggdec", "--quiet", "-o", out, path], check=True)
        with wave.open(out) as w:
            rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
            if w.getnchannels() > 1:
                x = x.reshape(-1, w.getnchannels()).mean(axis=1)
    return x, rate


def rms(x):
    return math.sqrt(float(np.mean(x * x))) if len(x) else 0.0


def log_spectrum(x):
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x)))) + 1e-7
    # in third-octave-like bands, so one partial moving does not dominate
    edges = np.unique(np.geomspace(1, len(spectrum) - 1, 40).astype(int))
    bands = np.array([spectrum[a:b].mean() for a, b in zip(edges[:-1], edges[1:])])
    return 20 * np.log10(bands)


def spectral_distance(a, b):
    return float(np.sqrt(np.mean((log_spectrum(a) - log_spectrum(b)) ** 2)))


def cut(x, c, n):
    """Level step (dB) and spectral distance across a cut at sample c."""
    before, after = np.take(x, range(c - n, c), mode="wrap"), np.take(x, range(c, c + n), mode="wrap")
    return db(rms(after)) - db(rms(before)), spectral_distance(before, after)


def seam(x, rate, bar_seconds):
    """The loop point beside the track's other bar lines: a seam that is no
    worse than a bar line inside the music is not heard as a seam."""
    n = int(WINDOW * rate)
    level_step, distance = cut(x, 0, n)
    bars = int(round(len(x) / (bar_seconds * rate)))
    inside = [cut(x, int(round(b * bar_seconds * rate)), n) for b in range(1, bars)]
    steps = np.abs(np.diff(x))
    return {
        "level_step_db": level_step,
        "level_bars_db": float(np.median([abs(a) for a, _ in inside])),
        "level_bars_max_db": float(max(abs(a) for a, _ in inside)),
        "spectral_db": distance,
        "spectral_bars_db": float(np.median([d for _, d in inside])),
        "spectral_bars_max_db": float(max(d for _, d in inside)),
        "sample_step": abs(float(x[0] - x[-1])),
        "typical_step": float(np.percentile(steps, 99)),
    }


def write_png(path, index, palette):
    """An indexed-colour PNG: a spectrogram needs few colours, and so stays small."""
    h, w = index.shape
    raw = b"".join(b"\x00" + index[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)) +
                chunk(b"PLTE", palette.tobytes()) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


LEVELS = 24


def spectrogram(path, x, rate, width=720, height=200):
    """Time across, frequency up on a log scale from 40 Hz to 11 kHz, the top
    60 dB in 24 steps from dark blue to yellow."""
    hop = max(1, len(x) // width)
    size = 4096
    pad = np.concatenate([x, x[:size]])  # the track loops: the last columns see its start
    window = np.hanning(size)
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    rows = np.geomspace(40.0, 11000.0, height)
    idx = np.searchsorted(freqs, rows)
    img = np.zeros((height, width))
    for c in range(width):
        seg = pad[c * hop:c * hop + size]
        if len(seg) < size:
            break
        mag = np.abs(np.fft.rfft(seg * window))
        img[:, c] = 20 * np.log10(mag[idx] + 1e-6)
    img = np.clip((img - img.max() + 60) / 60, 0, 1)[::-1]
    index = np.minimum(LEVELS - 1, (img * LEVELS).astype(np.uint8))
    t = np.arange(LEVELS) / (LEVELS - 1.0)
    palette = np.stack([np.clip(t * 1.6 - 0.4, 0, 1), np.clip(t * 1.2 - 0.1, 0, 1) * 0.9,
                        np.clip(0.35 + t * 0.9 - t * t * 1.1, 0, 1)], axis=1)
    write_png(path, index, (palette * 255).astype(np.uint8))


def main():
    png_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        png_dir = sys.argv[2]
        os.makedirs(png_dir, exist_ok=True)
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    entries = []
    with open(os.path.join(ASSETS, "sounds.txt")) as f:
        for line in f:
            w = line.split()
            if len(w) >= 2 and not w[0].startswith("#"):
                entries.append((w[0], os.path.join(ASSETS, w[1])))
    print("%-21s %6s %7s %7s %8s %8s %8s %9s %9s" % ("sound", "s", "peak", "rms", "loudest", "first5ms",
                                                      "last5ms", "first", "last"))
    loops = []
    for name, path in entries:
        x, rate = decode(path)
        n5 = int(0.005 * rate)
        n50 = int(WINDOW * rate)
        loudest = math.sqrt(float(np.convolve(x * x, np.ones(n50), mode="valid").max()) / n50) \
            if len(x) >= n50 else rms(x)
        print("%-21s %6.2f %7.1f %7.1f %8.1f %8.1f %8.1f %9.5f %9.5f" % (
            name, len(x) / rate, db(np.abs(x).max()), db(rms(x)), db(loudest), db(rms(x[:n5])),
            db(rms(x[-n5:])), x[0], x[-1]))
        if name.startswith("music_"):
            loops.append((name, x, rate))
    print()
    print("Loop seams: across the loop point, and across the track's other bar lines (median, largest)")
    print("%-21s %8s %17s %9s %17s %8s %8s" % ("loop", "level", "level at bars", "spectrum", "spectrum at bars",
                                                "sample", "99% of"))
    for name, x, rate in loops:
        track = compose_music.TRACKS[name]
        s = seam(x, rate, track["beats"] * 60.0 / track["bpm"])
        print("%-21s %5.1f dB %5.1f dB %5.1f dB %6.1f dB %7.1f dB %5.1f dB %8.4f %8.4f" % (
            name, s["level_step_db"], s["level_bars_db"], s["level_bars_max_db"], s["spectral_db"],
            s["spectral_bars_db"], s["spectral_bars_max_db"], s["sample_step"], s["typical_step"]))
        if png_dir:
            spectrogram(os.path.join(png_dir, name + ".png"), x, rate)


if __name__ == "__main__":
    main()
