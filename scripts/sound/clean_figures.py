#!/usr/bin/env python3
"""Figures of the clean mode beside the exact one, from renders that
measure_clean.sh makes (raw little-endian 16-bit stereo at the manifest's
rate; the clean ones with the limiter's gain-reduction log beside them).

  clean_figures.py ticks MANIFEST WORK_DIR START...
      Per start, WORK_DIR/<start>/{exact,clean}-{mix,tonal}.raw and the
      mixes' edge logs {exact,clean}.edges: ticks at the edges above the
      mix's masking level (edge_ticks.py), tonal under the mix, and how the
      clean mix differs from the exact one.
  clean_figures.py reduction LOG
      The limiter's gain reduction over a render: median while it works and
      the share of time over 1 and over 3 dB.
  clean_figures.py split RAW WAV_PREFIX PARTS
      Cuts a raw render into PARTS equal WAV files WAV_PREFIX-<k>.wav.
  clean_figures.py clipped FLOAT_RAW
      Samples of a decoded stream (32-bit float) at or over full scale.
"""
import sys

import numpy as np

import edge_ticks
import sound_figures as sf

# The limiter hands each frame out this many frames after the exact mix
# (TruePeakLimiter::kLatencyFrames) at this fixed gain (CleanMix).
LATENCY = 104
GAIN = 1.4125


def read_raw(path):
    return np.fromfile(path, dtype="<i2").reshape(-1, 2).astype(np.float64)


def compare(exact, clean, reduction):
    """Shares of frames: differing from the exact mix at the fixed gain,
    the limiter working, and differing where it does not."""
    x = exact[:len(exact) - LATENCY] * GAIN
    expected = np.sign(x) * np.floor(np.abs(x) + 0.5)
    differ = np.any(clean[LATENCY:] != expected, axis=1)
    active = reduction[LATENCY:len(clean)] > 0
    clipped = np.any(np.abs(exact[:len(exact) - LATENCY]) >= 32767, axis=1)
    return differ.mean(), active.mean(), (differ & ~active).mean(), (differ & ~active & ~clipped).mean()


def ticks(manifest, work, starts):
    rows = {"exact": [], "clean": []}
    for start in starts:
        d = "%s/%s" % (work, start)
        reduction = np.fromfile(d + "/clean.gr", dtype=np.uint8)
        mixes = {}
        for mode in rows:
            mix = read_raw("%s/%s-mix.raw" % (d, mode))
            tonal = read_raw("%s/%s-tonal.raw" % (d, mode))
            measures = len(mix) // (sf.RATE * 4)
            by_kind = edge_ticks.ticks(mix, edge_ticks.read_edges("%s/%s.edges" % (d, mode)))
            a, b = by_kind["all"][1:]
            print("start %-10s %-5s ticks by kind: %s" % (start, mode, ", ".join(
                "%s %.2f (%.2f)" % (k, v[1], v[2]) for k, v in by_kind.items() if k != "all")))
            lm = per_measure_loudness(mix / 32768, measures)
            lt = per_measure_loudness(tonal / 32768, measures)
            under = np.median([p - q for p, q in zip(lm, lt) if p > -60])
            rows[mode].append((a, b, under))
            mixes[mode] = mix
            print("start %-10s %-5s ticks %5.2f / %5.2f a minute, tonal under the mix %.1f LU"
                  % (start, mode, a, b, under))
        differ, active, outside, unexplained = compare(mixes["exact"], mixes["clean"], reduction)
        print("start %-10s clean against exact: %.2f %% of frames differ, the limiter works in "
              "%.2f %%, %.3f %% differ where it rests (%.3f %% where the exact mix did not clip)"
              % (start, 100 * differ, 100 * active, 100 * outside, 100 * unexplained))
        sys.stdout.flush()
    for mode, r in rows.items():
        r = np.array(r)
        print("%s: ticks at the edges above the masking level %.2f a minute, %.2f by more than 6 dB; "
              "tonal layers under the mix %.1f LU" % (mode, r[:, 0].mean(), r[:, 1].mean(),
                                                      np.median(r[:, 2])))


def per_measure_loudness(x, measures):
    frames = len(x) // measures
    freqs = np.fft.rfftfreq(frames, 1 / sf.RATE)
    w = sf.k_weight(freqs)
    out = []
    for m in range(measures):
        spec = np.fft.rfft(x[m * frames:(m + 1) * frames], axis=0)
        ms = (2 * (np.abs(spec) ** 2).sum(axis=1) / frames ** 2 * w).sum()
        out.append(-0.691 + sf.db(ms))
    return out


def reduction(path):
    r = np.fromfile(path, dtype=np.uint8)
    working = r[r > 0]
    median = np.median(working) / 10 if len(working) else 0.0
    print("limiter: works %.2f %% of the time, median reduction then %.1f dB; "
          "over 1 dB %.3f %%, over 3 dB %.3f %%, largest %.1f dB"
          % (100 * len(working) / len(r), median, 100 * np.mean(r > 10), 100 * np.mean(r > 30),
             r.max() / 10))


def split(raw, prefix, parts):
    x = np.fromfile(raw, dtype="<i2").reshape(-1, 2)
    n = len(x) // parts
    for k in range(parts):
        sf.write_wav("%s-%d.wav" % (prefix, k), x[k * n:(k + 1) * n])


def clipped(path):
    x = np.fromfile(path, dtype="<f4")
    print("%d samples at or over full scale, peak %.3f" % (int(np.sum(np.abs(x) >= 1.0)),
                                                           float(np.abs(x).max())))


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "ticks":
        ticks(sf.Manifest(sys.argv[2]), sys.argv[3], sys.argv[4:])
    elif len(sys.argv) == 3 and sys.argv[1] == "reduction":
        reduction(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "split":
        split(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif len(sys.argv) == 3 and sys.argv[1] == "clipped":
        clipped(sys.argv[2])
    else:
        sys.exit(__doc__)
