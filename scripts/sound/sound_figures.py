#!/usr/bin/env python3
"""Figures of how the song sounds, from renders of quorvane-tool and the
data directory (measure_sound.sh, beside it, makes the renders). What the
builder made (sample keys, the kit's cells, the format) comes from the
manifest it writes beside the data directory, BUILD_DIR/data-manifest.json.

  sound_figures.py stems DATA_DIR MANIFEST WORK_DIR
      Copies of the data directory with parts silenced, in WORK_DIR/<stem>:
      drums, tonal (primary and secondary), primary, secondary, kick.
  sound_figures.py files DATA_DIR MANIFEST
      DC of every sample, kick pitches against the keys, drum-cell decay.
  sound_figures.py song MANIFEST WORK_DIR START...
      Per start, WORK_DIR/<start>/{mix,tonal,primary,secondary,kick}.wav and
      trace.json: tonal-to-mix LU per measure, bass-to-kick, octave bands,
      presence, top end, edges above the local masking level, in-key share.
"""
import json
import math
import os
import sys
import wave

import numpy as np

NOTE_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
MINOR_PENTATONIC = (0, 3, 5, 7, 10)
# Palette root of each of the eight keys (a major key uses the notes of its
# relative minor's pentatonic scale).
KEY_ROOT = {1: 9, 2: 2, 3: 4, 4: 7, 5: 6, 6: 11, 7: 0, 8: 5}


def palette(root):
    return {(root + s) % 12 for s in MINOR_PENTATONIC}


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == CHANNELS
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, 2).astype(np.float64) / 32768.0


def db(x):
    return 10 * math.log10(max(x, 1e-30))


RATE = 44100  # set from the manifest's format
CHANNELS = 2


class Manifest:
    """What the data builder made: the song's keys by section, the key of
    each primary sample, the kit's cells by kind and their size in frames."""

    def __init__(self, path):
        global RATE, CHANNELS
        with open(path) as f:
            m = json.load(f)
        RATE, CHANNELS = m["format"]["rate"], m["format"]["channels"]
        self.section_keys = [s["key"] for s in m["sections"]]
        self.key_of_primary = {s["number"]: s["key"] for s in m["samples"]
                               if s["kind"] == "primary"}
        self.kit_file = m["drum_kit"]["file"]
        self.cell_frames = m["drum_kit"]["cell_bytes"] // m["format"]["bytes_per_frame"]
        self.kit_cells = {kind: [c["cell"] for c in cells]
                          for kind, cells in m["drum_kit"]["kinds"].items()}
        self.sample_kinds = {s["file"]: s["kind"] for s in m["samples"]}

    def cell(self, kit, c):
        return kit[c * self.cell_frames:(c + 1) * self.cell_frames]


# ---------------------------------------------------------------- stems

def write_wav(path, stereo):
    with wave.open(path, "wb") as w:
        w.setnchannels(CHANNELS)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(stereo.astype("<i2").tobytes())


def stems(data_dir, manifest, work):
    import glob

    with wave.open(data_dir + "/" + manifest.kit_file, "rb") as w:
        kit = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, CHANNELS)
    kicks = np.zeros_like(kit)
    for c in manifest.kit_cells["kick"]:
        manifest.cell(kicks, c)[:] = manifest.cell(kit, c)
    write_wav(work + "/kick_kit.wav", kicks)
    write_wav(work + "/silent_kit.wav", np.zeros_like(kit))
    silent_samples = {}
    keep = {"drums": (), "tonal": ("primary", "secondary"), "primary": ("primary",),
            "secondary": ("secondary",), "kick": ()}
    for stem, kinds in keep.items():
        os.makedirs(work + "/" + stem, exist_ok=True)
        for path in glob.glob(data_dir + "/*"):
            name = os.path.basename(path)
            target = path
            kind = manifest.sample_kinds.get(name)
            if kind and kind not in kinds:
                with wave.open(path, "rb") as w:
                    frames = w.getnframes()
                if frames not in silent_samples:
                    silent_samples[frames] = "%s/silent_%d.wav" % (work, frames)
                    write_wav(silent_samples[frames], np.zeros((frames, CHANNELS)))
                target = silent_samples[frames]
            elif name == manifest.kit_file and stem != "drums":
                target = work + ("/kick_kit.wav" if stem == "kick" else "/silent_kit.wav")
            os.symlink(os.path.abspath(target), "%s/%s/%s" % (work, stem, name))


# ---------------------------------------------------------------- files alone

def kick_end_hz(x):
    """Pitch of the kick's tail: the median period of the last ten cycles
    before it falls 30 dB under its peak."""
    peak = np.max(np.abs(x))
    loud = np.nonzero(np.abs(x) > peak * 10 ** (-30 / 20))[0]
    end = loud[-1]
    up = np.nonzero((x[:-1] < 0) & (x[1:] >= 0))[0]
    crossings = []
    for i in up[up < end]:
        frac = -x[i] / (x[i + 1] - x[i])
        crossings.append(i + frac)
    periods = np.diff(crossings[-11:])
    return RATE / float(np.median(periods))


def fall_time(x, drop_db):
    """Seconds from the peak of a cell until its 5 ms RMS stays `drop_db`
    under the largest such RMS."""
    win = 220
    e = np.convolve(x * x, np.ones(win) / win, mode="same")
    top = np.argmax(e)
    limit = e[top] * 10 ** (-drop_db / 10)
    above = np.nonzero(e[top:] > limit)[0]
    return (above[-1] if len(above) else 0) / RATE


def files(data_dir, manifest):
    keys = manifest.section_keys
    print("DC of the samples (dBFS, and relative to the file's RMS):")
    worst = -200.0
    for name in sorted(manifest.sample_kinds):
        path = data_dir + "/" + name
        x = read_wav(path)
        dc = np.abs(x.mean(axis=0)).max()
        rms = math.sqrt(float(np.mean(x * x)))
        worst = max(worst, db(dc * dc))
        if db(dc * dc) > -60:
            print("  %-14s DC %6.1f dBFS (%5.1f dB under RMS %5.1f dBFS)"
                  % (os.path.basename(path), db(dc * dc), db(rms * rms) - db(dc * dc), db(rms * rms)))
    print("  largest DC of any sample: %.1f dBFS" % worst)

    kit = read_wav(data_dir + "/" + manifest.kit_file).mean(axis=1)
    sections = len(keys)
    print("Kicks: tail pitch, nearest note, cents off, decay, keys (of 8) and sections (of %d)"
          " whose scale holds the note:"
          % sections)
    in_pairs = in_sections = 0
    for c in manifest.kit_cells["kick"]:
        x = manifest.cell(kit, c)
        hz, length = kick_end_hz(x), fall_time(x, 20)
        midi = 69 + 12 * math.log2(hz / 440)
        note = round(midi)
        pc = note % 12
        cents = 100 * (midi - note)
        # A note more than a quarter tone off is no note of any scale.
        on_note = abs(cents) <= 25
        nkeys = sum(1 for r in KEY_ROOT.values() if on_note and pc in palette(r))
        nsec = sum(1 for k in keys if on_note and pc in palette(KEY_ROOT[k]))
        in_pairs += nkeys
        in_sections += nsec
        print("  cell %2d: %5.1f Hz  %-2s%d %+4.0f cents  20 dB down after %.2f s  %d keys  %2d sections"
              % (c, hz, NOTE_NAMES[pc], note // 12 - 1, cents, length, nkeys, nsec))
    n = len(manifest.kit_cells["kick"])
    print("  kick and key pairs in scale: %.0f %%; kick and section pairs: %.0f %%"
          % (100 * in_pairs / (8 * n), 100 * in_sections / (sections * n)))

    print("Drum cells: time to fall 20 dB from their peak (s):")
    for name in ("snare", "hi_hat", "accent"):
        times = [fall_time(manifest.cell(kit, c), 20) for c in manifest.kit_cells[name]]
        slow = sum(1 for t in times if t > 0.08)
        print("  %-10s median %.3f  longest %.3f  over 80 ms: %d of %d"
              % (name, float(np.median(times)), max(times), slow, len(times)))


# ---------------------------------------------------------------- the song

def k_weight(freqs):
    """Power response of the loudness meters' K filter at `freqs` Hz."""
    def biquad_power(b, a, f):
        z = np.exp(-2j * np.pi * f / RATE)
        num = b[0] + b[1] * z + b[2] * z * z
        den = a[0] + a[1] * z + a[2] * z * z
        return np.abs(num / den) ** 2

    g, q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    a_ = 10 ** (g / 40)
    w0 = 2 * math.pi * fc / RATE
    al = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    shelf_b = [a_ * ((a_ + 1) + (a_ - 1) * c + 2 * math.sqrt(a_) * al),
               -2 * a_ * ((a_ - 1) + (a_ + 1) * c),
               a_ * ((a_ + 1) + (a_ - 1) * c - 2 * math.sqrt(a_) * al)]
    shelf_a = [(a_ + 1) - (a_ - 1) * c + 2 * math.sqrt(a_) * al,
               2 * ((a_ - 1) - (a_ + 1) * c),
               (a_ + 1) - (a_ - 1) * c - 2 * math.sqrt(a_) * al]
    q, fc = 0.5003270373253953, 38.13547087613982
    w0 = 2 * math.pi * fc / RATE
    al = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    hp_b = [1, -2, 1]
    hp_a = [1 + al, -2 * c, 1 - al]
    return biquad_power(shelf_b, shelf_a, freqs) * biquad_power(hp_b, hp_a, freqs)


class Spectra:
    """Power spectra of every measure of a render, both channels summed."""

    def __init__(self, path, measures):
        x = read_wav(path)
        self.frames = len(x) // measures
        self.measures = measures
        self.freqs = np.fft.rfftfreq(self.frames, 1 / RATE)
        self.power = np.empty((measures, len(self.freqs)), dtype=np.float32)
        for m in range(measures):
            seg = x[m * self.frames:(m + 1) * self.frames]
            spec = np.fft.rfft(seg, axis=0)
            # One-sided: twice the power of each bin gives the mean square.
            self.power[m] = 2 * (np.abs(spec) ** 2).sum(axis=1) / self.frames ** 2
        self.samples = x

    def band(self, lo, hi, measure=None):
        sel = (self.freqs >= lo) & (self.freqs < hi)
        p = self.power if measure is None else self.power[measure:measure + 1]
        return float(p[:, sel].sum())

    def loudness_per_measure(self):
        w = k_weight(self.freqs).astype(np.float32)
        ms = (self.power * w).sum(axis=1)  # mean square, summed over the channels
        return np.array([-0.691 + db(v) for v in ms])


def band_filter(x, lo, hi):
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    spec[(f < lo) | (f >= hi)] = 0
    return np.fft.irfft(spec, len(x))


def edges(tonal, mix, measures):
    """Clicks of the tonal layers that stand above the mix's local 2-10 kHz
    level: frames of 1.5 ms whose 2-10 kHz energy in the tonal stem jumps
    10 dB over its own surroundings, compared with the mix's median level in
    the 100 ms around them. Returns (above, above by 6 dB) per minute."""
    hop = 64
    frames_per_measure = len(tonal) // measures
    above = above6 = 0
    for m in range(measures):
        seg = slice(m * frames_per_measure, (m + 1) * frames_per_measure)
        t = band_filter(tonal[seg].mean(axis=1), 2000, 10000)
        x = band_filter(mix[seg].mean(axis=1), 2000, 10000)
        n = len(t) // hop
        et = (t[:n * hop] ** 2).reshape(n, hop).mean(axis=1) + 1e-14
        ex = (x[:n * hop] ** 2).reshape(n, hop).mean(axis=1) + 1e-14
        around, mask = 14, 34  # 20 ms and 50 ms each side
        win = np.lib.stride_tricks.sliding_window_view
        idx = np.arange(mask, n - mask)
        peak = (et[idx] >= et[idx - 1]) & (et[idx] >= et[idx + 1])
        ctx = win(et, 2 * around + 1)[idx - around]
        local = np.median(np.concatenate((ctx[:, :around - 3], ctx[:, around + 4:]), axis=1),
                          axis=1)
        level = np.median(win(ex, 2 * mask + 1)[idx - mask], axis=1)
        click = peak & (et[idx] > 10 * local)
        above += int(np.sum(click & (et[idx] > level)))
        above6 += int(np.sum(click & (et[idx] > 4 * level)))
    minutes = len(tonal) / RATE / 60
    return above / minutes, above6 / minutes


def chroma(spectra, m, lo=40, hi=2000):
    sel = (spectra.freqs >= lo) & (spectra.freqs < hi)
    f = spectra.freqs[sel]
    p = spectra.power[m, sel]
    pc = (np.round(12 * np.log2(f / 440)).astype(int) + 9) % 12
    c = np.bincount(pc, weights=p, minlength=12)
    return c / max(c.sum(), 1e-30)


def key_figures(spectra, measure_keys):
    in_key = clashes = counted = 0
    share = 0.0
    for m, key in enumerate(measure_keys):
        c = chroma(spectra, m)
        if c.sum() == 0:
            continue
        counted += 1
        pal = palette(KEY_ROOT[key])
        share += sum(c[p] for p in pal)
        best = max(range(12), key=lambda r: sum(c[p] for p in palette(r)))
        in_key += best == KEY_ROOT[key]
        strong = {p for p in range(12) if c[p] > 0.08}
        clashes += any((p + 1) % 12 in strong for p in strong)
    return share / counted, in_key / counted, clashes / counted


def song(manifest, work, starts):
    key_of_primary = manifest.key_of_primary
    octaves = [31.5 * 2 ** i for i in range(10)]
    diffs, mix_b, tonal_b, kick_b = [], [], [], []
    bands = np.zeros(len(octaves))
    total = low = low_kick = top = mid = pres = tonal_total = 0.0
    edge_rates = []
    keyed = {"mix": [], "tonal": []}
    stems = {s: [] for s in ("mix", "tonal", "primary", "secondary", "kick", "drums")}
    for start in starts:
        d = "%s/%s" % (work, start)
        # The trace also holds the measures that lead up to the start.
        trace = [t for t in map(json.loads, open(d + "/trace.json")) if t["measure"] >= int(start)]
        measures = len(trace)
        measure_keys = [key_of_primary[t["primary"]] for t in trace]
        sp = {s: Spectra("%s/%s.wav" % (d, s), measures) for s in ("mix", "tonal", "kick")}
        for s in stems:
            if s in sp:
                stems[s].append(float(np.mean(sp[s].samples ** 2)))
            elif os.path.exists("%s/%s.wav" % (d, s)):
                stems[s].append(float(np.mean(read_wav("%s/%s.wav" % (d, s)) ** 2)))
        lm, lt = sp["mix"].loudness_per_measure(), sp["tonal"].loudness_per_measure()
        for a, b in zip(lm, lt):
            if a > -60:
                diffs.append(a - b)
        total += sp["mix"].band(0, RATE)
        for i, fc in enumerate(octaves):
            bands[i] += sp["mix"].band(fc / math.sqrt(2), fc * math.sqrt(2))
        low += sp["mix"].band(30, 120)
        low_kick += sp["kick"].band(30, 120)
        top += sp["mix"].band(10000, 20000)
        mid += sp["mix"].band(500, 2000)
        tonal_b.append(sp["tonal"].band(80, 250))
        kick_b.append(sp["kick"].band(0, RATE))
        pres += sp["tonal"].band(1000, 5000)
        tonal_total += sp["tonal"].band(0, RATE)
        edge_rates.append(edges(sp["tonal"].samples, sp["mix"].samples, measures))
        for s in keyed:
            keyed[s].append(key_figures(sp[s], measure_keys))
        print("start %-10s %3d measures: tonal under mix median %.1f LU" %
              (start, measures, float(np.median([a - b for a, b in zip(lm, lt) if a > -60]))))
        sys.stdout.flush()

    diffs = np.array(diffs)
    print("Stems (mean square, dBFS; loudness of the stems is printed by measure_sound.sh):")
    for s, v in stems.items():
        if v:
            print("  %-9s %6.1f dB" % (s, db(sum(v) / len(v))))
    print("Tonal layers under the mix per measure: median %.1f LU; over 12 LU in %.0f %%; "
          "within 10 dB in %.0f %%; within 6 dB in %.0f %%"
          % (float(np.median(diffs)), 100 * np.mean(diffs > 12), 100 * np.mean(diffs < 10),
             100 * np.mean(diffs <= 6)))
    print("Bass line (80-250 Hz of the tonal stem) against the kick: %+.1f dB"
          % (db(sum(tonal_b)) - db(sum(kick_b))))
    print("Octave bands of the mix relative to the total (dB):")
    print("  " + " ".join("%6s" % (("%g" % fc) if fc < 1000 else "%gk" % round(fc / 1000))
                          for fc in octaves))
    print("  " + " ".join("%6.1f" % (db(b) - db(total)) for b in bands))
    print("30-120 Hz: %.0f %% of the energy, %.0f %% of it from the kicks"
          % (100 * low / total, 100 * low_kick / low))
    print("10-20 kHz against 500 Hz-2 kHz: %+.1f dB" % (db(top) - db(mid)))
    print("Tonal stem 1-5 kHz relative to its total: %.1f dB" % (db(pres) - db(tonal_total)))
    e = np.array(edge_rates)
    print("Edges above the local 2-10 kHz masking level: %.0f a minute, %.0f by more than 6 dB"
          % (e[:, 0].mean(), e[:, 1].mean()))
    for s, figs in keyed.items():
        f = np.array(figs)
        print("In key (%s): palette share %.0f %%, best-fitting scale is the section's in %.0f %% "
              "of measures, semitone clashes in %.0f %%"
              % (s, 100 * f[:, 0].mean(), 100 * f[:, 1].mean(), 100 * f[:, 2].mean()))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "stems":
        stems(sys.argv[2], Manifest(sys.argv[3]), sys.argv[4])
    elif len(sys.argv) == 4 and sys.argv[1] == "files":
        files(sys.argv[2], Manifest(sys.argv[3]))
    elif len(sys.argv) >= 5 and sys.argv[1] == "song":
        song(Manifest(sys.argv[2]), sys.argv[3], sys.argv[4:])
    else:
        sys.exit(__doc__)
