#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into assets/audio/.

Every sound is made here from oscillators, noise and envelopes (Python standard library
only), so the files can be rebuilt and changed at will:

    python3 tools/gen_sounds.py            # writes assets/audio/*.wav
    python3 tools/gen_sounds.py --list     # names and lengths only

Effects are named "S_" + sound name (+ "_" + variant): the game plays a random variant of
a name. Music loops are named "M_" + scene and loop seamlessly (notes that run past the end
wrap round to the start). Files are 22050 Hz mono WAV: effects as 16-bit PCM (clean
transients), music as IMA ADPCM (4 bits a sample; its noise hides in the dense mix and the
loops stay a quarter of the size). SDL decodes both without help. Every length is a whole
number of ADPCM blocks, so no silence is padded onto a loop.
"""
import argparse
import math
import os
import random
import struct
import sys

RATE = 22050
BLOCK_ALIGN = 512                         # bytes per ADPCM block (mono)
BLOCK_SAMPLES = (BLOCK_ALIGN - 4) * 2 + 1  # 1017 samples per block
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def n_samples(seconds):
    """Sample count for a duration, rounded up to whole ADPCM blocks."""
    n = max(1, int(round(seconds * RATE)))
    return ((n + BLOCK_SAMPLES - 1) // BLOCK_SAMPLES) * BLOCK_SAMPLES


def silence(n):
    return [0.0] * n


def mix_into(dst, src, start=0, gain=1.0, wrap=False):
    """Adds src into dst at start; with wrap, what runs past the end continues at 0."""
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def env_adsr(n, a, d, s, r):
    """Attack/decay/sustain/release envelope over n samples (times in seconds)."""
    a_n, d_n, r_n = int(a * RATE), int(d * RATE), int(r * RATE)
    out = [0.0] * n
    rel_start = max(0, n - r_n)
    for i in range(n):
        if i < a_n:
            e = i / a_n
        elif i < a_n + d_n:
            e = 1.0 - (1.0 - s) * (i - a_n) / max(1, d_n)
        else:
            e = s
        if i >= rel_start and r_n > 0:
            e *= max(0.0, (n - i) / r_n)
        out[i] = e
    return out


def exp_decay(n, tau, attack=0.002):
    a_n = max(1, int(attack * RATE))
    k = 1.0 / (tau * RATE)
    return [(i / a_n if i < a_n else 1.0) * math.exp(-(i) * k) for i in range(n)]


def osc(n, freq, shape="sine", phase=0.0, vibrato=0.0, vib_rate=5.0, sweep_to=None, curve=1.0):
    """An oscillator; freq may glide to sweep_to over n samples (curve shapes the glide)."""
    out = [0.0] * n
    p = phase
    for i in range(n):
        f = freq
        if sweep_to is not None:
            t = (i / max(1, n - 1)) ** curve
            f = freq * (sweep_to / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * i / RATE)
        p += f / RATE
        x = p - math.floor(p)
        if shape == "sine":
            v = math.sin(TAU * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "pulse25":
            v = 1.0 if x < 0.25 else -1.0
        elif shape == "saw":
            v = 2.0 * x - 1.0
        elif shape == "tri":
            v = 4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x
        else:
            raise ValueError(shape)
        out[i] = v
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, cutoff_to=None):
    """One-pole low-pass; the cutoff may move linearly to cutoff_to."""
    out = [0.0] * len(x)
    y = 0.0
    n = len(x)
    for i, v in enumerate(x):
        c = cutoff if cutoff_to is None else cutoff + (cutoff_to - cutoff) * i / max(1, n - 1)
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def resonator(x, freq, q_decay):
    """Two-pole resonator: rings at freq, decaying with time constant q_decay seconds."""
    r = math.exp(-1.0 / (q_decay * RATE))
    c = 2 * r * math.cos(TAU * freq / RATE)
    y1 = y2 = 0.0
    out = [0.0] * len(x)
    g = (1 - r * r) * 0.5
    for i, v in enumerate(x):
        y = g * v + c * y1 - r * r * y2
        y2, y1 = y1, y
        out[i] = y
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def add(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def fade_out(x, seconds):
    m = min(len(x), int(seconds * RATE))
    for k in range(m):
        x[len(x) - m + k] *= 1.0 - k / m
    return x


def fade_in(x, seconds):
    m = min(len(x), max(1, int(seconds * RATE)))
    for k in range(m):
        x[k] *= k / m
    return x


def normalise(x, peak):
    """Soft-limits and scales to the given peak."""
    x = [math.tanh(v * 1.2) for v in x]
    m = max((abs(v) for v in x), default=0.0)
    return scale(x, peak / m) if m > 0 else x


def fit(x, n):
    """Pads with silence or cuts to exactly n samples."""
    return (x + [0.0] * n)[:n]


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def nn(name):
    """'A4' -> midi number."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE[pitch]


def tone(seconds, freq, shape="sine", a=0.005, d=0.05, s=0.7, r=0.05, **kw):
    n = int(seconds * RATE)
    return mul(osc(n, freq, shape, **kw), env_adsr(n, a, d, s, r))


def bell(seconds, freq, partials=((1.0, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)), tau=0.4):
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, g in partials:
        mix_into(out, mul(osc(n, freq * ratio), exp_decay(n, tau / ratio ** 0.5)), 0, g)
    return out


def metal(seconds, base, rng, tau=0.15, partials=(1.0, 1.47, 2.09, 2.56, 3.37)):
    """An inharmonic metallic ring, excited by a click of noise."""
    n = int(seconds * RATE)
    exc = mul(noise(n, rng), exp_decay(n, 0.004))
    out = [0.0] * n
    for k, ratio in enumerate(partials):
        mix_into(out, resonator(exc, base * ratio, tau / (1 + 0.4 * k)), 0, 1.0 / (1 + k * 0.5))
    return out


# ---------------------------------------------------------------- effects

def fx_click(variant):
    rng = random.Random(10 + variant)
    f = (2100, 1750)[variant - 1]
    n = n_samples(0.06)
    body = mul(osc(n, f, "sine", sweep_to=f * 0.6), exp_decay(n, 0.012, attack=0.0005))
    tick = mul(highpass(noise(n, rng), 3000), exp_decay(n, 0.003, attack=0.0002))
    return normalise(add(body, scale(tick, 0.4)), 0.6)


def fx_part_equiped(variant):
    rng = random.Random(20 + variant)
    base = (520, 440)[variant - 1]
    n = n_samples(0.32)
    clunk = metal(0.32, base, rng, tau=0.08)
    thump = mul(osc(int(0.32 * RATE), 140, sweep_to=60, curve=0.5), exp_decay(int(0.32 * RATE), 0.05))
    snap = mul(bandpass(noise(int(0.32 * RATE), rng), 800, 4000), exp_decay(int(0.32 * RATE), 0.01))
    return normalise(fit(add(scale(clunk, 3.0), thump, scale(snap, 0.5)), n), 0.75)


def fx_lootbox_open():
    rng = random.Random(30)
    n = n_samples(1.4)
    out = silence(n)
    # A rising whoosh as the lid flies open...
    w = int(0.5 * RATE)
    whoosh = mul(lowpass(noise(w, rng), 300, 5000), env_adsr(w, 0.35, 0.05, 0.6, 0.1))
    mix_into(out, whoosh, 0, 0.5)
    # ...then a sparkling arpeggio and a shimmer.
    for k, note in enumerate(("C6", "E6", "G6", "C7", "E7")):
        mix_into(out, bell(0.9, midi(nn(note)), tau=0.25), int((0.35 + 0.07 * k) * RATE), 0.5)
    for k in range(18):
        start = int(rng.uniform(0.4, 1.1) * RATE)
        mix_into(out, bell(0.25, rng.uniform(2500, 5000), partials=((1.0, 1.0), (2.0, 0.3)), tau=0.06), start, 0.15)
    return normalise(fade_out(out, 0.2), 0.8)


def brass(seconds, freq, vib=0.004):
    n = int(seconds * RATE)
    raw = add(osc(n, freq, "saw", vibrato=vib, vib_rate=5.5), scale(osc(n, freq * 1.003, "square", vibrato=vib), 0.4))
    return mul(lowpass(raw, 900, 2600), env_adsr(n, 0.02, 0.08, 0.75, 0.08))


def fx_victory():
    n = n_samples(2.4)
    out = silence(n)
    seq = (("G4", 0.0, 0.14), ("C5", 0.15, 0.14), ("E5", 0.30, 0.14), ("G5", 0.45, 0.30), ("E5", 0.78, 0.12),
           ("G5", 0.92, 1.3))
    for note, at, dur in seq:
        mix_into(out, brass(dur, midi(nn(note))), int(at * RATE), 0.5)
    for note in ("C4", "E4", "G4", "C5"):  # the closing chord
        mix_into(out, brass(1.3, midi(nn(note)), vib=0.006), int(0.92 * RATE), 0.25)
    drum = mul(osc(int(0.4 * RATE), 120, sweep_to=45), exp_decay(int(0.4 * RATE), 0.12))
    for at in (0.0, 0.45, 0.92):
        mix_into(out, drum, int(at * RATE), 0.6)
    cymbal = mul(highpass(noise(int(1.4 * RATE), random.Random(41)), 5000), exp_decay(int(1.4 * RATE), 0.4))
    mix_into(out, cymbal, int(0.92 * RATE), 0.25)
    return normalise(fade_out(out, 0.3), 0.8)


def fx_defeat():
    n = n_samples(2.3)
    out = silence(n)
    seq = (("G4", 0.0, 0.45), ("F#4", 0.45, 0.45), ("F4", 0.9, 0.45), ("E4", 1.35, 0.9))
    for k, (note, at, dur) in enumerate(seq):
        f = midi(nn(note))
        last = k == len(seq) - 1
        v = tone(dur, f, "tri", a=0.02, d=0.1, s=0.8, r=0.2, vibrato=0.012 if last else 0.004,
                 vib_rate=3.0 if last else 5.0)
        mix_into(out, v, int(at * RATE), 0.6)
        mix_into(out, tone(dur, f / 2, "square", a=0.02, d=0.1, s=0.5, r=0.2), int(at * RATE), 0.12)
    thud = mul(osc(int(0.6 * RATE), 90, sweep_to=35), exp_decay(int(0.6 * RATE), 0.2))
    mix_into(out, thud, int(1.35 * RATE), 0.5)
    return normalise(fade_out(out, 0.4), 0.75)


def fx_hit(variant):
    rng = random.Random(50 + variant)
    base = (310, 380, 260)[variant - 1]
    n = n_samples(0.3)
    m = int(0.3 * RATE)
    ring = metal(0.3, base, rng, tau=0.12)
    crack = mul(bandpass(noise(m, rng), 400, 6000), exp_decay(m, 0.018, attack=0.0005))
    thump = mul(osc(m, 110, sweep_to=50), exp_decay(m, 0.04))
    return normalise(fit(add(scale(ring, 2.5), crack, scale(thump, 0.8)), n), 0.8)


def fx_explosion(variant):
    rng = random.Random(60 + variant)
    seconds = (1.5, 1.2)[variant - 1]
    n = n_samples(seconds)
    m = int(seconds * RATE)
    blast = mul(lowpass(noise(m, rng), 2500, 200), exp_decay(m, 0.35 if variant == 1 else 0.25, attack=0.003))
    rumble = mul(osc(m, 70, sweep_to=28, curve=0.6), exp_decay(m, 0.4))
    crackle = silence(m)
    for _ in range(40):
        at = int(rng.uniform(0.02, seconds * 0.7) * RATE)
        c = int(0.01 * RATE)
        mix_into(crackle, mul(noise(c, rng), exp_decay(c, 0.002)), at, rng.uniform(0.1, 0.4))
    return normalise(fade_out(fit(add(scale(blast, 1.6), rumble, scale(crackle, 0.6)), n), 0.3), 0.9)


def fx_break():
    rng = random.Random(70)
    n = n_samples(0.55)
    m = int(0.55 * RATE)
    crunch = mul(bandpass(noise(m, rng), 200, 3000), exp_decay(m, 0.08))
    out = fit(scale(crunch, 1.2), n)
    for k in range(7):  # debris
        at = int((0.05 + 0.06 * k + rng.uniform(0, 0.03)) * RATE)
        mix_into(out, metal(0.12, rng.uniform(700, 1600), rng, tau=0.03), at, 1.5 * (1 - k / 8))
    return normalise(fade_out(out, 0.1), 0.8)


def fx_saw():
    rng = random.Random(80)
    n = n_samples(0.6)
    buzz = osc(n, 95, "saw", vibrato=0.03, vib_rate=23)
    teeth = [0.6 + 0.4 * math.sin(TAU * 46 * i / RATE) for i in range(n)]
    grind = highpass(noise(n, rng), 2500)
    body = add(lowpass(mul(buzz, teeth), 3000), scale(grind, 0.35))
    return normalise(mul(body, env_adsr(n, 0.02, 0.05, 0.9, 0.12)), 0.7)


def fx_blade():
    rng = random.Random(90)
    n = n_samples(0.4)
    swish = mul(lowpass(highpass(noise(n, rng), 600), 1500, 7000), env_adsr(n, 0.12, 0.05, 0.5, 0.2))
    ring = metal(0.4, 2300, rng, tau=0.2, partials=(1.0, 1.31, 1.83))
    return normalise(fit(add(swish, scale(ring, 1.2)), n), 0.7)


def fx_hammer():
    rng = random.Random(100)
    n = n_samples(0.45)
    m = int(0.45 * RATE)
    thump = mul(osc(m, 90, sweep_to=40, curve=0.5), exp_decay(m, 0.09))
    knock = mul(lowpass(noise(m, rng), 1800), exp_decay(m, 0.015, attack=0.0005))
    ring = metal(0.45, 180, rng, tau=0.15)
    return normalise(fit(add(scale(thump, 1.2), knock, scale(ring, 1.5)), n), 0.85)


def fx_drill():
    rng = random.Random(110)
    n = n_samples(0.7)
    whine = osc(n, 620, "saw", sweep_to=880, curve=0.4)
    trem = [0.65 + 0.35 * math.sin(TAU * 31 * i / RATE) for i in range(n)]
    chatter = bandpass(noise(n, rng), 1500, 5000)
    body = add(lowpass(mul(whine, trem), 2500), scale(chatter, 0.3))
    return normalise(mul(body, env_adsr(n, 0.05, 0.05, 0.85, 0.15)), 0.65)


def fx_flamethrower():
    rng = random.Random(120)
    n = n_samples(0.9)
    roar = lowpass(noise(n, rng), 900)
    hiss = highpass(noise(n, rng), 3500)
    flicker = lowpass([rng.uniform(0.4, 1.0) for _ in range(n)], 12)
    body = mul(add(scale(roar, 2.0), scale(hiss, 0.25)), flicker)
    return normalise(mul(body, env_adsr(n, 0.06, 0.1, 0.8, 0.3)), 0.7)


def fx_gun(variant):
    rng = random.Random(130 + variant)
    n = n_samples(0.28)
    m = int(0.28 * RATE)
    crack = mul(lowpass(noise(m, rng), 7000, 1200), exp_decay(m, 0.025, attack=0.0003))
    pop = mul(osc(m, (180, 150)[variant - 1], sweep_to=55), exp_decay(m, 0.04))
    tail = mul(lowpass(noise(m, rng), 700), exp_decay(m, 0.09))
    return normalise(fit(add(scale(crack, 1.4), pop, scale(tail, 0.4)), n), 0.85)


def fx_whoosh():
    rng = random.Random(140)
    n = n_samples(0.35)
    return normalise(mul(lowpass(highpass(noise(n, rng), 300), 500, 4000), env_adsr(n, 0.15, 0.05, 0.6, 0.15)), 0.5)


def fx_reward():
    n = n_samples(0.8)
    out = fit(bell(0.8, midi(nn("E6")), tau=0.35), n)
    mix_into(out, bell(0.7, midi(nn("B6")), tau=0.3), int(0.08 * RATE), 0.6)
    return normalise(fade_out(out, 0.1), 0.65)


def fx_coin():
    n = n_samples(0.28)
    out = silence(n)
    mix_into(out, tone(0.08, midi(nn("B5")), "square", a=0.002, d=0.03, s=0.6, r=0.02), 0, 0.3)
    mix_into(out, tone(0.2, midi(nn("E6")), "square", a=0.002, d=0.05, s=0.5, r=0.12), int(0.07 * RATE), 0.3)
    return normalise(lowpass(out, 6000), 0.5)


def fx_spikes():
    rng = random.Random(150)
    n = n_samples(0.5)
    scrape = mul(bandpass(noise(n, rng), 1200, 4500), env_adsr(n, 0.03, 0.1, 0.6, 0.2))
    ring = metal(0.5, 900, rng, tau=0.1)
    return normalise(fit(add(scrape, scale(ring, 1.5)), n), 0.7)


def fx_tick():
    rng = random.Random(160)
    n = n_samples(0.03)
    return normalise(mul(highpass(noise(n, rng), 2000), exp_decay(n, 0.003, attack=0.0002)), 0.45)


# ---------------------------------------------------------------- music

def kick(level=1.0):
    m = int(0.35 * RATE)
    return scale(mul(osc(m, 150, sweep_to=45, curve=0.35), exp_decay(m, 0.09, attack=0.001)), level)


def snare(rng, level=1.0):
    m = int(0.25 * RATE)
    body = mul(osc(m, 190, sweep_to=150), exp_decay(m, 0.04))
    rattle = mul(bandpass(noise(m, rng), 1200, 8000), exp_decay(m, 0.06))
    return scale(add(scale(body, 0.6), rattle), level)


def hat(rng, level=1.0, open_=False):
    m = int((0.18 if open_ else 0.05) * RATE)
    return scale(mul(highpass(noise(m, rng), 7000), exp_decay(m, 0.05 if open_ else 0.012)), level)


def pluck(seconds, freq, bright=3000):
    n = int(seconds * RATE)
    raw = add(osc(n, freq, "saw"), scale(osc(n, freq * 2.0, "sine"), 0.3))
    return mul(lowpass(raw, bright, 400), exp_decay(n, 0.25, attack=0.003))


def pad(seconds, freqs):
    n = int(seconds * RATE)
    out = [0.0] * n
    for f in freqs:
        for det in (0.997, 1.003):
            mix_into(out, osc(n, f * det, "saw"), 0, 0.5 / len(freqs))
    return mul(lowpass(out, 1100), env_adsr(n, 0.4, 0.3, 0.8, 0.5))


def bass_note(seconds, freq, shape="square", cutoff=700):
    n = int(seconds * RATE)
    return mul(lowpass(osc(n, freq, shape), cutoff), env_adsr(n, 0.005, 0.08, 0.7, 0.03))


def chord_notes(root, minor):
    third = 3 if minor else 4
    return (root, root + third, root + 7)


def music_lobby():
    """A relaxed garage groove: 96 BPM, 8 bars of Am F C G, melody on the second half."""
    rng = random.Random(200)
    bpm = 96.0
    beat = 60.0 / bpm
    bars = 8
    n = n_samples(bars * 4 * beat)
    beat = n / RATE / (bars * 4)  # stretch slightly so the loop is whole blocks
    out = silence(n)
    at = lambda b: int(b * beat * RATE)
    progression = [(nn("A3"), True), (nn("F3"), False), (nn("C4"), False), (nn("G3"), False)] * 2
    for bar, (root, minor) in enumerate(progression):
        b0 = bar * 4
        notes = chord_notes(root, minor)
        mix_into(out, pad(4 * beat, [midi(x) for x in notes]), at(b0), 0.22, wrap=True)
        for k, off in enumerate((0, 1.5, 2, 3, 3.5)):  # bass: a lazy syncopated line
            note = root - 12 if k != 3 else root - 5
            mix_into(out, bass_note(0.45 * beat, midi(note)), at(b0 + off), 0.35, wrap=True)
        for b in range(4):
            if b in (0, 2):
                mix_into(out, kick(0.7), at(b0 + b), 1.0, wrap=True)
            if b in (1, 3):
                mix_into(out, snare(rng, 0.35), at(b0 + b), 1.0, wrap=True)
            for half in (0, 0.5):
                mix_into(out, hat(rng, 0.18 if half else 0.12), at(b0 + b + half), 1.0, wrap=True)
    # Pentatonic melody over bars 5-8, an answer to the first half's silence.
    melody = [("E5", 16, 1), ("G5", 17, 0.5), ("A5", 17.5, 1.5), ("C6", 19, 1), ("A5", 20, 1),
              ("G5", 21, 0.5), ("E5", 21.5, 1.5), ("D5", 23, 1), ("E5", 24, 1.5), ("G5", 25.5, 0.5),
              ("A5", 26, 1), ("G5", 27, 1), ("E5", 28, 1), ("D5", 29, 1), ("C5", 30, 1), ("A4", 31, 1)]
    for note, b, d in melody:
        mix_into(out, pluck(d * beat + 0.2, midi(nn(note)), 2500), at(b), 0.28, wrap=True)
    return normalise(out, 0.7)


def music_combat():
    """A driving fight loop: 140 BPM, 16 bars of Em C D B, power-chord riffs and a lead."""
    rng = random.Random(300)
    bpm = 140.0
    beat = 60.0 / bpm
    bars = 16
    n = n_samples(bars * 4 * beat)
    beat = n / RATE / (bars * 4)
    out = silence(n)
    at = lambda b: int(b * beat * RATE)
    roots = [nn("E2"), nn("C2"), nn("D2"), nn("B1")]
    for bar in range(bars):
        b0 = bar * 4
        root = roots[bar % 4]
        # Bass in driving eighths, the last eighth up an octave.
        for k in range(8):
            note = root + (12 if k == 7 else 0)
            mix_into(out, bass_note(0.45 * beat, midi(note), "saw", 900), at(b0 + k * 0.5), 0.3, wrap=True)
        # Drums: four on the floor, backbeat snare, sixteenth hats; a fill every fourth bar.
        for b in range(4):
            mix_into(out, kick(0.9), at(b0 + b), 1.0, wrap=True)
            if b in (1, 3):
                mix_into(out, snare(rng, 0.55), at(b0 + b), 1.0, wrap=True)
            for q in range(4):
                mix_into(out, hat(rng, 0.1 if q % 2 else 0.16), at(b0 + b + q * 0.25), 1.0, wrap=True)
        if bar % 4 == 3:
            for q in range(4):
                mix_into(out, snare(rng, 0.3 + 0.08 * q), at(b0 + 3 + q * 0.25), 1.0, wrap=True)
            mix_into(out, hat(rng, 0.2, open_=True), at(b0 + 3.5), 1.0, wrap=True)
        # Power chords (root, fifth, octave) on a riff rhythm from bar 5.
        if bar >= 4:
            for off, d in ((0, 0.75), (0.75, 0.75), (1.5, 0.5), (2.5, 0.5), (3, 1)):
                for iv in (0, 7, 12):
                    f = midi(root + 12 + iv)
                    m = int(d * beat * RATE)
                    v = mul(lowpass(add(osc(m, f, "saw"), osc(m, f * 1.005, "pulse25")), 1600),
                            env_adsr(m, 0.004, 0.05, 0.6, 0.04))
                    mix_into(out, v, at(b0 + off), 0.07, wrap=True)
    # Lead over bars 9-16.
    lead = [("B4", 0, 1), ("G4", 1, 0.5), ("A4", 1.5, 0.5), ("B4", 2, 1), ("E5", 3, 1),
            ("D5", 4, 1.5), ("C5", 5.5, 0.5), ("B4", 6, 1), ("A4", 7, 1),
            ("F#4", 8, 1), ("A4", 9, 0.5), ("B4", 9.5, 0.5), ("D5", 10, 1.5), ("C5", 11.5, 0.5),
            ("B4", 12, 2), ("D#5", 14, 1), ("F#5", 15, 1)]
    for rep in range(2):
        for note, b, d in lead:
            f = midi(nn(note))
            m = int(d * beat * RATE)
            v = mul(lowpass(osc(m, f, "square", vibrato=0.006, vib_rate=6), 3000),
                    env_adsr(m, 0.01, 0.1, 0.7, 0.06))
            mix_into(out, v, at(32 + rep * 16 + b), 0.16, wrap=True)
    return normalise(out, 0.72)


# ---------------------------------------------------------------- files

def ima_adpcm_encode(samples):
    """IMA ADPCM mono blocks of BLOCK_ALIGN bytes; len(samples) is a multiple of BLOCK_SAMPLES."""
    steps = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
             88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
             598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749,
             3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635,
             13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
    index_adj = [-1, -1, -1, -1, 2, 4, 6, 8]
    pcm = [max(-32768, min(32767, int(round(v * 32767)))) for v in samples]
    out = bytearray()
    index = 0
    for b in range(0, len(pcm), BLOCK_SAMPLES):
        block = pcm[b:b + BLOCK_SAMPLES]
        pred = block[0]
        out += struct.pack("<hBB", pred, index, 0)
        nibbles = []
        for s in block[1:]:
            step = steps[index]
            diff = s - pred
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            delta = step >> 3
            if diff >= step:
                code |= 4
                diff -= step
                delta += step
            if diff >= step >> 1:
                code |= 2
                diff -= step >> 1
                delta += step >> 1
            if diff >= step >> 2:
                code |= 1
                delta += step >> 2
            pred = pred - delta if code & 8 else pred + delta
            pred = max(-32768, min(32767, pred))
            index = max(0, min(88, index + index_adj[code & 7]))
            nibbles.append(code)
        for k in range(0, len(nibbles), 2):
            out.append(nibbles[k] | (nibbles[k + 1] << 4))
    return bytes(out)


def write_pcm_wav(path, samples):
    data = struct.pack("<%dh" % len(samples), *[max(-32768, min(32767, int(round(v * 32767)))) for v in samples])
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_adpcm_wav(path, samples):
    assert len(samples) % BLOCK_SAMPLES == 0
    data = ima_adpcm_encode(samples)
    byte_rate = RATE * BLOCK_ALIGN // BLOCK_SAMPLES
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, byte_rate, BLOCK_ALIGN, 4, 2, BLOCK_SAMPLES)
    fact = struct.pack("<I", len(samples))
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


SOUNDS = {
    "S_Click_1": lambda: fx_click(1),
    "S_Click_2": lambda: fx_click(2),
    "S_PartEquiped_1": lambda: fx_part_equiped(1),
    "S_PartEquiped_2": lambda: fx_part_equiped(2),
    "S_LootboxOpen": fx_lootbox_open,
    "S_Victory": fx_victory,
    "S_Defeat": fx_defeat,
    "S_Hit_1": lambda: fx_hit(1),
    "S_Hit_2": lambda: fx_hit(2),
    "S_Hit_3": lambda: fx_hit(3),
    "S_Explosion_1": lambda: fx_explosion(1),
    "S_Explosion_2": lambda: fx_explosion(2),
    "S_PartBreak": fx_break,
    "S_Saw": fx_saw,
    "S_Blade": fx_blade,
    "S_Hammer": fx_hammer,
    "S_Drill": fx_drill,
    "S_Flamethrower": fx_flamethrower,
    "S_Gun_1": lambda: fx_gun(1),
    "S_Gun_2": lambda: fx_gun(2),
    "S_Whoosh": fx_whoosh,
    "S_Reward": fx_reward,
    "S_Coin": fx_coin,
    "S_Spikes": fx_spikes,
    "S_Tick": fx_tick,
    "M_Lobby": music_lobby,
    "M_Combat": music_combat,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio"))
    ap.add_argument("--list", action="store_true", help="print names and lengths, write nothing")
    ap.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = ap.parse_args()
    names = args.names or list(SOUNDS)
    unknown = [x for x in names if x not in SOUNDS]
    if unknown:
        sys.exit("unknown sounds: " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        samples = SOUNDS[name]()
        if len(samples) % BLOCK_SAMPLES:
            samples = fit(samples, n_samples(len(samples) / RATE))
        print(f"{name:18s} {len(samples) / RATE:6.2f} s")
        if not args.list:
            path = os.path.join(args.out, name + ".wav")
            (write_adpcm_wav if name.startswith("M_") else write_pcm_wav)(path, samples)


if __name__ == "__main__":
    main()
