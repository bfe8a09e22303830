#!/usr/bin/env python3
"""Ticks at the song's edges: every edge that `quorvane-tool render
--edge-log FILE` logs (a hit or echo entering or leaving sounding material,
a fill's or a break variation's seam, a fading layer's gain step, the
reverb forgetting its echoes) makes a burst of 2-10 kHz energy that is
predicted from the size of its step and its ramp, and compared with the
output's own 2-10 kHz level around it: a tick where the burst stands over
that level.

  edge_ticks.py RAW EDGE_LOG
      Ticks a minute above masking (and more than 6 dB above), in total and
      by kind, of a raw render (little-endian 16-bit stereo, 44.1 kHz) and
      its edge log.

The prediction: a unit step, or a raised-cosine ramp of the logged length,
through the same 2-10 kHz band as the output, its loudest 1.5 ms taken; the
edge's burst is that times its step. Masking: the median 1.5 ms level of the
output's band over the 50 ms on either side. Only the edges count, so the
material's own onsets (a piano struck inside a hit) and the faded entries
of hits, which an onset detector counts as clicks, add nothing.
"""
import sys

import numpy as np

RATE = 44100
HOP = 64                      # 1.5 ms
AROUND = 50 * RATE // 1000    # 50 ms each side
LOW, HIGH = 2000, 10000


def band(x):
    """The 2-10 kHz band of each column of x, through the FFT in pieces
    short enough for memory, overlapped so that no piece's edge shows."""
    pad, piece = 4096, 1 << 20
    out = np.empty_like(x)
    for at in range(0, len(x), piece):
        lo, hi = max(0, at - pad), min(len(x), at + piece + pad)
        seg = x[lo:hi]
        spec = np.fft.rfft(seg, axis=0)
        f = np.fft.rfftfreq(len(seg), 1 / RATE)
        spec[(f < LOW) | (f >= HIGH)] = 0
        out[at:min(len(x), at + piece)] = np.fft.irfft(spec, len(seg), axis=0)[at - lo:at - lo + piece]
    return out


def unit_burst(ramp):
    """Loudest 1.5 ms mean power in the band of a unit step taken over
    `ramp` frames with a raised cosine (0: a hard step)."""
    n = 8192
    x = np.zeros(n)
    mid = n // 2
    if ramp == 0:
        x[mid:] = 1.0
    else:
        k = np.arange(ramp)
        x[mid:mid + ramp] = 0.5 * (1 - np.cos(np.pi * (k + 0.5) / ramp))
        x[mid + ramp:] = 1.0
    # A step alone has a level forever; what is heard is the transition, so
    # the step is taken against its own plateaus: band() removes them.
    b = band(x[:, None])[:, 0]
    power = np.convolve(b ** 2, np.ones(HOP) / HOP, mode="valid")
    return float(power[mid - 2 * HOP:mid + ramp + 2 * HOP].max())


def read_edges(path):
    frames, kinds, steps, ramps = [], [], [], []
    with open(path) as f:
        for line in f:
            frame, kind, _layer, step, ramp = line.split()
            frames.append(int(frame))
            kinds.append(kind)
            steps.append(float(step))
            ramps.append(int(ramp))
    return (np.array(frames, dtype=np.int64), np.array(kinds), np.array(steps),
            np.array(ramps, dtype=np.int64))


def masking_levels(mix, frames):
    """The median 1.5 ms band power of the output over the 50 ms on either
    side of each frame (the power of the two channels averaged)."""
    b = band(mix)
    power = (b ** 2).mean(axis=1)
    n = len(power) // HOP
    hops = power[:n * HOP].reshape(n, HOP).mean(axis=1)
    span = AROUND // HOP
    levels = np.empty(len(frames))
    for i, frame in enumerate(frames):
        h = int(frame) // HOP
        window = hops[max(0, h - span):min(n, h + span + 1)]
        levels[i] = np.median(window) if len(window) else 0.0
    return levels


def ticks(mix, edges):
    """Per kind (and "all"): edges, ticks above masking and ticks more than
    6 dB above, each a minute."""
    frames, kinds, steps, ramps = edges
    inside = frames < len(mix)
    frames, kinds, steps, ramps = frames[inside], kinds[inside], steps[inside], ramps[inside]
    cache = {r: unit_burst(r) for r in set(ramps.tolist())}
    bursts = steps ** 2 * np.array([cache[int(r)] for r in ramps]) if len(steps) else np.zeros(0)
    levels = masking_levels(mix, frames) + 1e-9
    above = bursts > levels
    above6 = bursts > 4 * levels
    minutes = len(mix) / RATE / 60
    out = {}
    for kind in ["all"] + sorted(set(kinds.tolist())):
        sel = np.ones(len(kinds), bool) if kind == "all" else kinds == kind
        out[kind] = (sel.sum() / minutes, (above & sel).sum() / minutes,
                     (above6 & sel).sum() / minutes)
    return out


def report(result, label=""):
    for kind, (n, a, a6) in result.items():
        print("%sedges %-12s %8.1f a minute, ticks above masking %6.2f (more than 6 dB: %.2f)"
              % (label, kind, n, a, a6))


def read_raw(path):
    return np.fromfile(path, dtype="<i2").reshape(-1, 2).astype(np.float64)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    report(ticks(read_raw(sys.argv[1]), read_edges(sys.argv[2])))
