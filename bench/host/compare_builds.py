#!/usr/bin/env python3
"""Plays random patterns in two builds of the plug-in through one qvhost and compares their note-ons.

Each case: tracks 1-3 with random steps, velocities, sizes, forward/backward blocks, probabilities
0 or 1, shifts and swing; chainers 1-3 with random speed, size, entries and a direction 0-3;
random master chainers; a constant tempo, a rate, a block size or pattern, a start on the grid
and sometimes a loop on a sixteenth grid (now and then one the host does not cut at its end).
No random directions and no probabilities between 0 and 1: those draw from clock-seeded
generators. Note-ons of both builds must agree in count, channel, note and velocity, each within
one sample. Run through compare_builds.sh.
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

TRACKS = 3
TRACK_STRIDE = 142
CHAINER_BASE = 1140
CHAINER_STRIDE = 36
SWING_AMOUNT = 1428
SPEED_QUARTERS = [0.5, 1.0, 2.0, 4.0]


def stepped(value, top):
    """Normalised value of an integer parameter 0..top."""
    return "%.9f" % (value / top)


def make_case(rng, number):
    sets = []
    masters = []
    for t in range(TRACKS):
        o = TRACK_STRIDE * t
        master = rng.randrange(3)
        masters.append(master)
        sets.append((o, stepped(master, 7)))
        for b in range(4):
            sets.append((o + 1 + 10 * b, stepped(rng.randrange(2), 2)))
            sets.append((o + 2 + 10 * b, stepped(rng.randrange(8), 7)))
            density = rng.choice([0.25, 0.5, 0.75, 1.0])
            for s in range(8):
                sets.append((o + 3 + 10 * b + s, "1" if rng.random() < density else "0"))
            v = o + 41 + 24 * b
            for s in range(8):
                sets.append((v + s, "%.4f" % rng.uniform(0.05, 1.0)))
                sets.append((v + 8 + s, "0" if rng.random() < 0.1 else "1"))
                sets.append((v + 16 + s, "%.4f" % rng.uniform(0.0, 1.0) if rng.random() < 0.3 else "0"))
    speeds = []
    for c in range(3):
        q = CHAINER_BASE + CHAINER_STRIDE * c
        speed = rng.randrange(4)
        speeds.append(speed)
        sets.append((q, stepped(rng.randrange(4), 4)))
        sets.append((q + 1, stepped(speed, 3)))
        sets.append((q + 2, stepped(rng.randrange(32), 31)))
        for k in range(32):
            sets.append((q + 3 + k, stepped(rng.randrange(4), 3)))
    sets.append((SWING_AMOUNT, "%.4f" % rng.uniform(0.0, 1.0) if rng.random() < 0.5 else "0"))
    for t in range(TRACKS):
        sets.append((SWING_AMOUNT + 1 + t, "1" if rng.random() < 0.7 else "0"))

    case = {
        "number": number,
        "bpm": round(rng.uniform(40.0, 300.0), 2),
        "rate": rng.choice([44100, 48000, 96000]),
        "sets": sets,
        "masters": masters,
        "speeds": speeds,
    }

    if rng.random() < 0.7:
        case["block"] = rng.choice([16, 32, 64, 100, 128, 256, 441, 480, 512, 1000, 1024, 2048])
        case["pattern"] = None
    else:
        pattern = [rng.randint(1, 1024) for _ in range(rng.randint(2, 5))]
        case["block"] = max(pattern)
        case["pattern"] = pattern

    kind = rng.choice(["zero", "beat", "sixteenth"])
    if kind == "zero":
        case["start"] = 0.0
    elif kind == "beat":
        case["start"] = float(rng.randint(1, 16))
    else:
        case["start"] = rng.randint(1, 64) / 4.0

    case["loop"] = None
    case["uncut"] = None
    if rng.random() < 0.5:
        start16 = int(case["start"] * 4)
        end = rng.randint(start16 + 1, start16 + 48)
        begin = rng.randint(max(0, end - 40), end - 1)
        case["loop"] = (begin / 4.0, end / 4.0)
        if rng.random() < 0.2:
            case["uncut"] = rng.choice(["carry", "restart"])
    return case


def fmt(x):
    return ("%.4f" % x).rstrip("0").rstrip(".")


def host_args(case):
    args = ["--rate", str(case["rate"]), "--bpm", fmt(case["bpm"]), "--bars", "4",
            "--start", fmt(case["start"]), "--block", str(case["block"])]
    if case["pattern"]:
        args += ["--block-pattern", ",".join(map(str, case["pattern"]))]
    if case["loop"]:
        args += ["--loop", "%s:%s" % (fmt(case["loop"][0]), fmt(case["loop"][1]))]
    if case["uncut"]:
        args += ["--loop-uncut", case["uncut"]]
    for index, value in case["sets"]:
        args += ["--set", "%d=%s" % (index, value)]
    return args


def settings_line(case):
    parts = ["rate %d" % case["rate"], "bpm %s" % fmt(case["bpm"]), "start %s" % fmt(case["start"])]
    parts.append("blocks %s" % (",".join(map(str, case["pattern"])) if case["pattern"] else case["block"]))
    if case["loop"]:
        parts.append("loop %s:%s%s" % (fmt(case["loop"][0]), fmt(case["loop"][1]),
                                      " uncut " + case["uncut"] if case["uncut"] else ""))
    parts.append("masters %s" % ",".join(str(m + 1) for m in case["masters"]))
    parts.append("chain steps %s q" % ",".join(fmt(SPEED_QUARTERS[s]) for s in case["speeds"]))
    return ", ".join(parts)


def run(host, plugin, args, home):
    # No editor is opened: a display of another session that comes and goes must not reach the plug-in.
    env = dict(os.environ, HOME=home, DISPLAY=":" + str(9000 + os.getpid() % 1000))
    out = subprocess.run([host, plugin] + args, capture_output=True, text=True, env=env, timeout=120)
    if out.returncode != 0:
        raise RuntimeError("qvhost failed (%d): %s" % (out.returncode, out.stderr.strip()[:400]))
    events = []
    for line in out.stdout.splitlines():
        f = line.split()
        if len(f) == 7 and f[0] == "midi" and f[4] == "note-on":
            events.append((int(f[2]), float(f[1]), int(f[3]), int(f[5]), int(f[6])))
    return events


def compare(old, new, tolerance=1):
    """Pairs equal note-ons within the tolerance; returns the unpaired indices of each list."""
    used = [False] * len(new)
    old_only = []
    j0 = 0
    for i, (s, _, ch, note, vel) in enumerate(old):
        while j0 < len(new) and new[j0][0] < s - tolerance:
            j0 += 1
        hit = None
        j = j0
        while j < len(new) and new[j][0] <= s + tolerance:
            if not used[j] and new[j][2:] == (ch, note, vel):
                hit = j
                break
            j += 1
        if hit is None:
            old_only.append(i)
        else:
            used[hit] = True
    new_only = [j for j, u in enumerate(used) if not u]
    return old_only, new_only


def track_of(note):
    return {36: 0, 38: 1, 39: 2}.get(note)


def timeline(case):
    """Samples per quarter, the wrap samples (where the host goes back to the loop start) and the
    sample of the first wrap."""
    spb = case["rate"] * 60.0 / case["bpm"]
    wraps = []
    loop = case["loop"]
    if loop and loop[1] > case["start"] and loop[1] > loop[0]:
        x = (loop[1] - case["start"]) * spb
        while x < 16 * spb + 1:
            wraps.append(x)
            x += (loop[1] - loop[0]) * spb
    return spb, wraps


def chain_quarters(case, note):
    t = track_of(note)
    return SPEED_QUARTERS[case["speeds"][case["masters"][t]]] if t is not None else 1.0


def on_chain_step(case, note, beat):
    q = chain_quarters(case, note)
    return abs(beat / q - round(beat / q)) * q < 2e-3


def classify(case, old, new, old_only, new_only):
    """The cause of a case's first difference, from where it lies against the start, the loop and
    the chain grid (later differences in a case mostly follow from the first)."""
    spb, wraps = timeline(case)
    block = case["block"]
    firsts = sorted([(old[i][0], "old", i) for i in old_only] + [(new[j][0], "new", j) for j in new_only])
    s, side, idx = firsts[0]
    events, other = (old, new) if side == "old" else (new, old)
    e = events[idx]
    q = chain_quarters(case, e[3])
    near_wrap = [w for w in wraps if -(block + 2) <= s - w <= block + 2]

    # The same note on the other side a little away (not within a sample): moved.
    twin = [o for o in other if o[2:] == e[2:] and 1 < abs(o[0] - s) <= max(64, spb / 64)]
    same_track_close = [o for k, o in enumerate(events) if k != idx and o[2:4] == e[2:4] and abs(o[0] - s) <= 4]

    if case["uncut"] and wraps and s >= wraps[0] - 2 * block - 2:
        return "uncut loop (--loop-uncut %s): the wrap inside a block" % case["uncut"]
    if twin:
        o_s, n_s = (s, twin[0][0]) if side == "old" else (twin[0][0], s)
        size = "2-8" if abs(n_s - o_s) <= 8 else ">8"
        lo, hi = min(o_s, n_s), max(o_s, n_s)
        if any(lo - 2 <= w <= hi + 2 for w in wraps):
            return "moved %s samples: old plays the loop start's step before the wrap, new at it" % size
        if any(w <= lo for w in wraps):
            extra = " to a loop start off the beat" if case["loop"][0] % 1.0 else ""
            return "moved %s samples later in a pass after a wrap%s" % (size, extra)
        return "moved %s samples, no wrap before" % size
    if same_track_close:
        where = "at a wrap" if near_wrap else ("on a chain step" if on_chain_step(case, e[3], e[1]) else "elsewhere")
        return "%s: doubled note (same track within 4 samples) %s" % (side, where)
    if near_wrap:
        w = near_wrap[0]
        if side == "old" and s < w and w >= 16 * spb - 1:
            return "old only: the loop start's step on the last sample before the wrap (the run ends there)"
        if side == "old" and s < w:
            return "old only: a step due at the loop end, played in the block before the wrap"
        if side == "old":
            return "old only: a note at/after the wrap"
        if s < w - 1:
            return "new only: a note in the block before the wrap"
        return "new only: a note at the loop start (wrap)"
    if s < q * spb + block:
        lead = (-case["start"]) % q
        if lead > 1e-9:
            return "%s only: start %s q before a chain step (%s q chain)" % (side, fmt(lead), fmt(q))
        return "%s only: in the first chain step after a start on a chain step" % side
    if wraps and s > wraps[0]:
        return "%s only: later in a pass after a wrap" % side
    if on_chain_step(case, e[3], e[1]):
        return "%s only: on a chain step" % side
    return "%s only: elsewhere" % side


def self_check(case, events):
    """Faults visible in one build alone: two note-ons of a track within 4 samples, and passes of a
    cut loop that play differently (each pass starts from the loop start and the same counter)."""
    faults = []
    by_track = {}
    for e in events:
        by_track.setdefault(e[3], []).append(e[0])
    for note, samples in by_track.items():
        for x, y in zip(samples, samples[1:]):
            if y - x <= 4:
                faults.append("doubled note %d at samples %d and %d" % (note, x, y))
                break
    spb, wraps = timeline(case)
    if case["loop"] and not case["uncut"] and len(wraps) >= 3:
        period = wraps[1] - wraps[0]
        passes = []
        for k in range(len(wraps) - 1):
            # The host's wrap lands on the first sample at or after the loop end, and the sample
            # holding the exact loop end may already play the loop start's step: a pass starts on
            # the sample the exact loop end falls in.
            lo, hi = math.floor(wraps[k]), math.floor(wraps[k + 1])
            passes.append([(round(e[0] - lo),) + e[1:] for e in events if lo - 0.5 <= e[0] < hi - 0.5])
        ref = passes[0]
        for k, p in enumerate(passes[1:], 1):
            if compare(ref, p) != ([], []):
                faults.append("loop pass %d differs from pass 1 (%d vs %d note-ons, pass of %.1f samples)"
                              % (k + 1, len(p), len(ref), period))
                break
    return faults


def show(events, idx_set, lo, hi, label, spb):
    lines = []
    for k in range(max(0, lo), min(len(events), hi)):
        s, beat, ch, note, vel = events[k]
        mark = "*" if k in idx_set else " "
        lines.append("   %s %s %8d smp %9.4f q (host) %9.4f q (elapsed) ch %d note %d vel %d"
                     % (mark, label, s, beat, s / spb, ch, note, vel))
    return lines


def report_case(case, old, new, old_only, new_only, context, show_full_command, host, plugins):
    spb = case["rate"] * 60.0 / case["bpm"]
    out = ["case %d: %s" % (case["number"], settings_line(case)),
           "  note-ons: old %d, new %d; old only %d, new only %d" % (len(old), len(new), len(old_only), len(new_only))]
    first = min([old[i][0] for i in old_only] + [new[j][0] for j in new_only])
    oi = min(range(len(old)), key=lambda k: abs(old[k][0] - first)) if old else 0
    ni = min(range(len(new)), key=lambda k: abs(new[k][0] - first)) if new else 0
    out += show(old, set(old_only), oi - context, oi + context + 1, "old", spb)
    out += show(new, set(new_only), ni - context, ni + context + 1, "new", spb)
    if show_full_command:
        args = host_args(case)
        out.append("  command: HOME=$(mktemp -d) %s <plugin.so> %s" % (host, " ".join(args)))
    return out


def print_side_by_side(case, old, new, old_only, new_only):
    spb = case["rate"] * 60.0 / case["bpm"]
    rows = [(e[0], 0, k) for k, e in enumerate(old)] + [(e[0], 1, k) for k, e in enumerate(new)]
    rows.sort()
    for s, side, k in rows:
        e = (old, new)[side][k]
        mark = "*" if k in (old_only, new_only)[side] else " "
        pad = "" if side == 0 else " " * 44
        print("  %s%s%8d %9.4f q %9.4f el ch%d n%d v%d" % (pad, mark, s, e[1], s / spb, e[2], e[3], e[4]))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", required=True, help="plug-in .so taken as the reference")
    ap.add_argument("--new", required=True, help="plug-in .so under test")
    ap.add_argument("--host", required=True, help="qvhost binary that runs both")
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--only", type=int, action="append", help="run only this case number (repeatable)")
    ap.add_argument("--context", type=int, default=3, help="events shown on each side of a difference")
    ap.add_argument("--commands", action="store_true", help="print the qvhost command of each differing case")
    ap.add_argument("--full", action="store_true", help="print both lists whole, side by side")
    ap.add_argument("--print-command", type=int, metavar="CASE", help="print the qvhost arguments of a case and stop")
    a = ap.parse_args()

    rng = random.Random(a.seed)
    cases = [make_case(rng, k) for k in range(a.count)]

    if a.print_command is not None:
        print(" ".join(host_args(cases[a.print_command])))
        return 0

    wanted = set(a.only) if a.only else None
    home = tempfile.mkdtemp(prefix="qv-compare-")
    same = 0
    ran = 0
    tally = {}
    faults = {}
    differing = []
    for case in cases:
        if wanted is not None and case["number"] not in wanted:
            continue
        ran += 1
        args = host_args(case)
        old = run(a.host, a.old, args, home)
        new = run(a.host, a.new, args, home)
        old_only, new_only = compare(old, new)
        for label, events in (("old", old), ("new", new)):
            for fault in self_check(case, events):
                faults.setdefault(label, []).append((case["number"], fault))
        if not old_only and not new_only:
            same += 1
            continue
        causes = [classify(case, old, new, old_only, new_only)]
        for c in set(causes):
            tally.setdefault(c, []).append(case["number"])
        differing.append(case["number"])
        if a.full:
            print_side_by_side(case, old, new, set(old_only), set(new_only))
        print("\n".join(report_case(case, old, new, old_only, new_only, a.context, a.commands, a.host, (a.old, a.new))))
        print("  first difference: " + causes[0])
        print()

    print("cases: %d, identical within a sample: %d, differing: %d" % (ran, same, ran - same))
    for cause in sorted(tally, key=lambda c: -len(tally[c])):
        nums = tally[cause]
        print("  %-80s %4d (e.g. cases %s)" % (cause, len(nums), ", ".join(map(str, nums[:6]))))
    for label in ("old", "new"):
        found = faults.get(label, [])
        print("self-check of the %s build: %d cases with a fault" % (label, len(set(n for n, _ in found))))
        for number, fault in found[:40]:
            print("  case %d: %s" % (number, fault))
    return 0


if __name__ == "__main__":
    sys.exit(main())
