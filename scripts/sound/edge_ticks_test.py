#!/usr/bin/env python3
"""The edge metric on synthetic material whose cuts, faded entries and
onsets are known: held chords in a quiet and a loud stretch, struck notes
throughout (onsets the log does not hold), hard cuts of a held layer and
bright chords that enter over a 10 ms ramp (both logged)."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import edge_ticks as et  # noqa: E402

RATE = et.RATE
RAMP = 441


def chord(n, amplitude, base, partials, phase=0.0):
    t = np.arange(n) / RATE
    x = sum(np.sin(2 * np.pi * base * k * t + phase * k) / k for k in range(1, partials + 1))
    return amplitude * x / np.abs(x).max()


def material(onsets=True, cut=True):
    """A 24 s stereo bed (quiet chord 0-12 s, loud 12-24 s), its edges and
    the frames of its cuts; without `cut` the held layer goes on instead."""
    n = 24 * RATE
    half = n // 2
    bed = np.concatenate([chord(half, 400, 110, 30), chord(n - half, 9000, 110, 30)])
    x = bed.copy()
    if onsets:
        # A bright note struck every 0.4 s with a 1 ms attack: the material's own.
        note = chord(RATE // 4, 1, 660, 12) * np.exp(-np.arange(RATE // 4) / (0.05 * RATE))
        note[:44] *= np.linspace(0, 1, 44)
        for at in range(RATE // 10, n - RATE // 4, int(0.4 * RATE)):
            level = 300 if at < half else 6000
            x[at:at + len(note)] += level * note
    edges = []
    # Hard cuts of one size: a 55 Hz layer stopped at its crest. In the quiet
    # stretch they must tick (about 9 dB over masking); in the loud one the
    # chord masks them (about 18 dB under).
    layer = chord(n, 1, 55, 1)
    crests = np.where((layer[1:-1] > 0.9999) & (layer[1:-1] >= layer[:-2]) &
                      (layer[1:-1] >= layer[2:]))[0] + 1
    cuts = {"loud": [], "faint": []}
    entries = range(RATE // 3, n - RATE, int(1.3 * RATE))
    for at in crests[::30]:
        if min(abs(at - e) for e in entries) < RATE // 2:
            continue
        if RATE < at < half - RATE:
            kind = "loud"
        elif half + RATE < at < n - RATE:
            kind = "faint"
        else:
            continue
        seg = slice(at - RATE // 10, at if cut else at + RATE // 10)
        x[seg] += 300 * layer[seg]
        edges.append((at, "hit-end", 300, 0))
        cuts[kind].append(at)
    # Bright chords entering over the ramp, as the clean mode lays a hit.
    for at in entries:
        size = 3000 if at < half else 9000
        bright = chord(RATE // 5, size, 880, 8)
        k = np.arange(RAMP)
        bright[:RAMP] *= 0.5 * (1 - np.cos(np.pi * (k + 0.5) / RAMP))
        bright[-RAMP:] *= 0.5 * (1 - np.cos(np.pi * (k[::-1] + 0.5) / RAMP))
        x[at:at + len(bright)] += bright
        edges.append((at, "hit-start", size, RAMP))
        edges.append((at + len(bright), "hit-end", size, RAMP))
    edges.sort()
    log = (np.array([e[0] for e in edges], dtype=np.int64), np.array([e[1] for e in edges]),
           np.array([float(e[2]) for e in edges]), np.array([e[3] for e in edges], dtype=np.int64))
    return np.stack([x, x], axis=1), log, cuts


class EdgeTicks(unittest.TestCase):
    def test_finds_the_known_cuts_and_nothing_else(self):
        mix, log, cuts = material()
        minutes = len(mix) / RATE / 60
        result = et.ticks(mix, log)
        # Every loud cut, no faint one and no faded entry.
        self.assertAlmostEqual(result["hit-end"][1] * minutes, len(cuts["loud"]), places=6)
        self.assertAlmostEqual(result["hit-start"][1], 0.0)
        # The struck notes are not edges: without them the count is the same.
        quiet_mix, quiet_log, _ = material(onsets=False)
        self.assertEqual(et.ticks(quiet_mix, quiet_log)["all"][1], result["all"][1])

    def test_a_predicted_tick_is_a_measured_burst(self):
        # The prediction against the output itself, on the held chords alone:
        # where the metric predicts a tick, the band power at the edge rises
        # by more than 3 dB over the same material held on and stands over the
        # masking level; at a masked cut it rises by less than 1 dB.
        mix, log, cuts = material(onsets=False)
        held, _, _ = material(onsets=False, cut=False)
        predicted = et.ticks(mix, log)["hit-end"][1] * len(mix) / RATE / 60
        self.assertEqual(predicted, len(cuts["loud"]))
        cut_band = (et.band(mix) ** 2).mean(axis=1)
        held_band = (et.band(held) ** 2).mean(axis=1)

        def loudest(b, at):  # the 1.5 ms around the edge
            return b[at - et.HOP // 2:at + et.HOP // 2].mean()
        for kind in ("loud", "faint"):
            self.assertTrue(cuts[kind])
            for at in cuts[kind]:
                rise = loudest(cut_band, at) / loudest(held_band, at)
                level = et.masking_levels(mix, np.array([at]))[0]
                if kind == "loud":
                    self.assertGreater(rise, 2.0, "loud cut at %d" % at)
                    self.assertGreater(loudest(cut_band, at), level, "loud cut at %d" % at)
                else:
                    self.assertLess(rise, 1.26, "faint cut at %d" % at)


if __name__ == "__main__":
    unittest.main()
