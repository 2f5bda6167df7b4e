#!/usr/bin/env python3
"""Writes the placeholder sounds under content/sounds/: short tones made of sine waves with an
envelope, one WAV each (16-bit PCM, mono, 22050 Hz; Python 3 standard library only). Run from anywhere:
    python3 scripts/make_placeholder_sounds.py
The output is deterministic, so rerunning it changes no file unless this script changed."""

import math
import os
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
RATE = 22050


def tone(seconds, partials, attack=0.005, release=0.05, level=0.5):
    """`partials`: (frequency, amplitude, decay per second) triples summed into one voice."""
    count = int(round(seconds * RATE))
    samples = []
    for i in range(count):
        t = i / RATE
        value = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * f * t) for f, a, d in partials)
        envelope = min(1.0, t / attack if attack > 0 else 1.0, (seconds - t) / release if release > 0 else 1.0)
        samples.append(level * envelope * value)
    return samples


def noise(seconds, level, seed):
    """A soft rustle: filtered pseudo-random values from a fixed seed, so the file is always the same."""
    state, smooth, samples = seed, 0.0, []
    count = int(round(seconds * RATE))
    for i in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        smooth += 0.25 * ((state / 0x7FFFFFFF) * 2 - 1 - smooth)
        t = i / RATE
        swell = math.sin(math.pi * t / seconds) * (0.6 + 0.4 * math.sin(2 * math.pi * 18 * t))
        samples.append(level * swell * smooth)
    return samples


def concat(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def music_loop():
    """Four soft chords (C, A minor, F, G) of one second each;
    every chord fades in and out, so the loop joins without a click."""
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    out = []
    for chord in chords:
        out.extend(tone(1.0, [(f, 0.3, 0.8) for f in chord] + [(chord[0] / 2, 0.25, 0.5)],
                        attack=0.02, release=0.1, level=0.35))
    return out


def write(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("scanner_beep.wav", tone(0.15, [(1760.0, 1.0, 0.0)], release=0.01))
    write("coin.wav", concat(tone(0.06, [(2637.0, 0.7, 20.0), (3951.0, 0.3, 30.0)]),
                             tone(0.25, [(3136.0, 0.7, 12.0), (4699.0, 0.3, 18.0)], release=0.1)))
    write("button_click.wav", tone(0.04, [(1200.0, 1.0, 80.0), (600.0, 0.5, 60.0)], attack=0.001, release=0.01))
    write("receipt.wav", noise(0.4, 0.35, 20261226))
    write("music_loop.wav", music_loop())


if __name__ == "__main__":
    main()
