#!/usr/bin/env python3
"""Loudness, peaks and clipping over a whole cycle of the song, from a raw
render of quorvane-tool (signed 16-bit stereo, 44100 Hz) and its trace.

  cycle_figures.py RAW TRACE [--reduction LOG] [--level LOG] [--sections] [--blame N]

Prints the per-measure figures: clipped samples (words at full scale, where
the mixdown saturates), the offset (DC), loudness per measure against the
median measure, the loudest 400 ms, 3 s and 4 s windows, the time in 3 s
windows more than 6 and 8 LU over the median measure and the runs of them,
each section's loudness, the 10th-90th percentile spread of the sections
and the jumps from one section to the next. With the clean mode's logs
(render --reduction-log, --level-log): the limiter's and the leveller's
gain reduction, their swings and how fast the leveller's gain moves.
--sections lists every
section; --blame N lists the N loudest measures and every file's share of
the loud and clipped measures, from the files and rows the trace names.
"""
import argparse
import json
import math

import numpy as np
from scipy.signal import lfilter

RATE = 44100
FRAMES_PER_MEASURE = 4 * RATE
BLOCK = RATE // 10  # 100 ms, so 40 blocks a measure
BLOCKS_PER_MEASURE = FRAMES_PER_MEASURE // BLOCK
MEASURES_PER_SECTION = 32
MASK_ROWS = 10
FILL_PHASES = 4
CHUNK_MEASURES = 64


def k_weighting():
    """The two stages of the loudness weighting, at 44100 Hz."""
    gain, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    a = 10 ** (gain / 40)
    w = 2 * math.pi * fc / RATE
    alpha = math.sin(w) / (2 * q)
    cw, sa = math.cos(w), 2 * math.sqrt(a) * alpha
    shelf_b = [a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
               a * ((a + 1) + (a - 1) * cw - sa)]
    shelf_a = [(a + 1) - (a - 1) * cw + sa, 2 * ((a - 1) - (a + 1) * cw),
               (a + 1) - (a - 1) * cw - sa]
    q, fc = 0.5003270373238773, 38.13547087602444
    w = 2 * math.pi * fc / RATE
    alpha = math.sin(w) / (2 * q)
    cw = math.cos(w)
    pass_b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    pass_a = [1 + alpha, -2 * cw, 1 - alpha]
    return (np.array(shelf_b), np.array(shelf_a)), (np.array(pass_b), np.array(pass_a))


def lufs(power):
    return -0.691 + 10 * np.log10(np.maximum(power, 1e-20))


def read_render(path):
    """Mean-square K-weighted power (summed over both channels) per 100 ms
    block, clipped samples per measure, and the mean sample (DC) of each
    channel as a fraction of full scale."""
    raw = np.memmap(path, dtype="<i2", mode="r")
    frames = raw.size // 2
    measures = frames // FRAMES_PER_MEASURE
    stages = k_weighting()
    state = [[np.zeros(2) for _ in stages] for _ in range(2)]
    blocks = np.empty(measures * BLOCKS_PER_MEASURE)
    clips = np.empty(measures, dtype=np.int64)
    sums = np.zeros(2)
    for first in range(0, measures, CHUNK_MEASURES):
        count = min(CHUNK_MEASURES, measures - first)
        words = np.asarray(raw[first * FRAMES_PER_MEASURE * 2:
                               (first + count) * FRAMES_PER_MEASURE * 2])
        at_full_scale = (words == 32767) | (words == -32768)
        clips[first:first + count] = at_full_scale.reshape(count, -1).sum(axis=1)
        stereo = words.reshape(-1, 2).astype(np.float64) / 32768.0
        sums += stereo.sum(axis=0)
        power = np.zeros(count * BLOCKS_PER_MEASURE)
        for channel in range(2):
            x = stereo[:, channel]
            for i, (b, a) in enumerate(stages):
                x, state[channel][i] = lfilter(b, a, x, zi=state[channel][i])
            power += (x * x).reshape(-1, BLOCK).mean(axis=1)
        blocks[first * BLOCKS_PER_MEASURE:(first + count) * BLOCKS_PER_MEASURE] = power
    return blocks, clips, sums / max(1, measures * FRAMES_PER_MEASURE)


def sliding(blocks, width):
    sums = np.convolve(blocks, np.ones(width), mode="valid")
    return sums / width


def gated(blocks):
    """Integrated loudness of the 400 ms windows (75% overlap) with the
    absolute and relative gates."""
    windows = sliding(blocks, 4)
    windows = windows[lufs(windows) > -70]
    if windows.size == 0:
        return -math.inf
    threshold = lufs(windows.mean()) - 10
    return float(lufs(windows[lufs(windows) > threshold].mean()))


def runs(over):
    """Starts and lengths of the runs of True."""
    edges = np.diff(np.concatenate(([0], over.astype(np.int8), [0])))
    starts = np.nonzero(edges == 1)[0]
    return starts, np.nonzero(edges == -1)[0] - starts


def gain_figures(name, path, numbers):
    """A gain-reduction log (a byte a frame, tenths of a dB): time at work,
    over 1 and 3 dB, the largest, the most swings of 3 dB or more (entries
    into a reduction over 3 dB) in one minute, and the fastest change of the
    gain over 100 ms."""
    r = np.fromfile(path, dtype=np.uint8)
    blocks = r[:r.size // BLOCK * BLOCK].reshape(-1, BLOCK).mean(axis=1, dtype=np.float64) / 10
    starts, _ = runs(r > 30)
    per_minute = np.bincount(starts // (60 * RATE)) if starts.size else np.zeros(1, np.int64)
    worst = int(np.argmax(per_minute))
    speed = np.abs(np.diff(blocks)) * 10  # dB a second
    print(f"{name:9s} works {100 * np.mean(r > 0):.2f} % of the time, over 1 dB "
          f"{100 * np.mean(r > 10):.3f} %, over 3 dB {100 * np.mean(r > 30):.3f} %, "
          f"largest {r.max() / 10:.1f} dB")
    print(f"{'':9s} swings over 3 dB: {starts.size} in all, at most {int(per_minute[worst])} in "
          f"a minute (from measure {numbers[0] + worst * 15}); gain moves at most "
          f"{speed.max() if speed.size else 0:.1f} dB/s over 100 ms "
          f"(99.9th percentile {np.percentile(speed, 99.9) if speed.size else 0:.1f})")


def read_trace(path):
    return [json.loads(line) for line in open(path) if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("raw")
    parser.add_argument("trace")
    parser.add_argument("--sections", action="store_true")
    parser.add_argument("--blame", type=int, default=0)
    parser.add_argument("--reduction")
    parser.add_argument("--level")
    args = parser.parse_args()

    blocks, clips, dc = read_render(args.raw)
    trace = read_trace(args.trace)
    measures = clips.size
    # A start past the first measures replays up to 64 measures silently
    # first; the trace lists them, the render does not.
    trace = trace[-measures:]
    numbers = np.array([t["measure"] for t in trace], dtype=np.int64)
    per_measure = lufs(blocks.reshape(measures, -1).mean(axis=1))
    median = float(np.median(per_measure))

    print(f"measures        {measures} from {numbers[0]} ({measures * 4 / 3600:.2f} h)")
    print(f"integrated      {gated(blocks):6.1f} LUFS (gated, 400 ms windows)")
    worst = int(np.argmax(clips))
    print(f"clipped         {int(clips.sum())} samples in {int((clips > 0).sum())} measures, "
          f"worst {int(clips[worst])} in measure {numbers[worst]}")
    traced = sum(t["clips"] for t in trace)
    if traced != int(clips.sum()):
        print(f"  the trace counts {traced} clipped samples")
    print(f"offset (DC)     {dc[0]:+.4f} / {dc[1]:+.4f} of full scale (left / right)")
    print(f"median measure  {median:6.1f} LUFS")
    loudest = int(np.argmax(per_measure))
    print(f"loudest measure {per_measure[loudest] - median:+6.1f} LU  (measure {numbers[loudest]})")
    for name, width in (("400 ms", 4), ("3 s", 30), ("4 s", 40)):
        windows = lufs(sliding(blocks, width))
        at = int(np.argmax(windows))
        second = (at * BLOCK) / RATE
        print(f"loudest {name:6s}  {windows[at] - median:+6.1f} LU  "
              f"(measure {numbers[0] + int(second // 4)}, {second % 4:.1f} s in)")
    windows = lufs(sliding(blocks, 30)) - median
    for over in (6, 8):
        starts, lengths = runs(windows > over)
        longest = int(np.argmax(lengths)) if lengths.size else 0
        where = (f", longest {(lengths[longest] + 29) / 10:.1f} s from measure "
                 f"{numbers[0] + starts[longest] // BLOCKS_PER_MEASURE}" if lengths.size else "")
        print(f"3 s over +{over} LU {100 * np.mean(windows > over):5.2f} % of the time, "
              f"{lengths.size} runs{where}")

    section_of = numbers // MEASURES_PER_SECTION
    sections = []
    for s in np.unique(section_of):
        rows = np.nonzero(section_of == s)[0]
        if rows.size < MEASURES_PER_SECTION // 2:
            continue
        span = blocks[rows[0] * BLOCKS_PER_MEASURE:(rows[-1] + 1) * BLOCKS_PER_MEASURE]
        t = trace[rows[0]]
        sections.append((int(s), gated(span), t["primary"], t["secondary"],
                         int(clips[rows].sum()), float(per_measure[rows].max())))
    loudness = np.array([s[1] for s in sections])
    p10, p50, p90 = np.percentile(loudness, [10, 50, 90])
    print(f"sections        {len(sections)}: median {p50:.1f} LUFS, 10th-90th percentile "
          f"{p90 - p10:.1f} LU ({p10:.1f} to {p90:.1f}), "
          f"range {loudness.max() - loudness.min():.1f} LU")

    jumps = np.abs(np.diff(loudness))
    print(f"section jumps   median {np.median(jumps):.1f} LU, 90th percentile "
          f"{np.percentile(jumps, 90):.1f}, largest {jumps.max():.1f}")
    if args.reduction:
        gain_figures("limiter", args.reduction, numbers)
    if args.level:
        gain_figures("leveller", args.level, numbers)

    if args.sections:
        print("section  LUFS  primary secondary row phase clipped loudest-measure-vs-median")
        for s, level, primary, secondary, clipped, top in sections:
            print(f"{s:7d} {level:6.1f} {primary:7d} {secondary:9d} {s % MASK_ROWS:3d} "
                  f"{s % FILL_PHASES:5d} {clipped:7d} {top - median:+6.1f}")

    if args.blame:
        print(f"loudest {args.blame} measures (LU over the median measure):")
        print("measure      LU  clipped primary secondary row phase slots")
        for i in np.argsort(per_measure)[::-1][:args.blame]:
            t, s = trace[i], int(numbers[i]) // MEASURES_PER_SECTION
            print(f"{numbers[i]:7d} {per_measure[i] - median:+6.1f} {int(clips[i]):8d} "
                  f"{t['primary']:7d} {t['secondary']:9d} {s % MASK_ROWS:3d} "
                  f"{s % FILL_PHASES:5d} {t['slots']}")
        loud = per_measure - median > 8
        for role in ("secondary", "primary"):
            print(f"by {role} file: clipped samples, measures over +8 LU, loudest measure, "
                  "median section")
            files = np.array([t[role] for t in trace])
            for f in sorted(set(files.tolist())):
                mine = files == f
                mine_sections = [s[1] for s in sections if s[2 if role == "primary" else 3] == f]
                print(f"  {role[:3]} {f:2d} {int(clips[mine].sum()):7d} {int(loud[mine].sum()):4d} "
                      f"{per_measure[mine].max() - median:+6.1f} "
                      f"{np.median(mine_sections) if mine_sections else math.nan:6.1f}")
        print("secondary file by mask row: loudest measure (LU over the median measure)")
        files = np.array([t["secondary"] for t in trace])
        rows = (numbers // MEASURES_PER_SECTION) % MASK_ROWS
        print("  file " + " ".join(f"{r:5d}" for r in range(MASK_ROWS)))
        for f in sorted(set(files.tolist())):
            cells = []
            for r in range(MASK_ROWS):
                mine = (files == f) & (rows == r)
                cells.append(f"{per_measure[mine].max() - median:+5.1f}" if mine.any() else
                             "    .")
            print(f"  {f:4d} " + " ".join(cells))


if __name__ == "__main__":
    main()
