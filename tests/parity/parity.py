#!/usr/bin/env python3
"""Every build computes the same audio.

Renders one signal through tovra-render (native build) and through the
plug-in libraries of every platform given with --plugins: the Linux shared
libraries with the native vsthost, the 32- and 64-bit Windows DLLs with
their vsthost.exe under wine. Both editions, with the default settings,
with a changed setting of every parameter, with all settings changed at
another rate and block size, and with bad input samples; every output must
equal tovra-render's byte for byte.

With --lv2, the same cases once more through the LV2 bundle with lv2apply
(32-bit float WAV in and out), each parameter set through its control
port; lv2apply runs a plug-in one frame at a time, so tovra-render and the
VST 2 libraries render these cases in blocks of one frame too.

usage: parity.py --render TOOL --work DIR [--wine-run SCRIPT]
                 --plugins LABEL VSTHOST VESK BRIN [--plugins ...]
                 [--lv2 LV2APPLY LV2INFO BUNDLE]
A VSTHOST ending in .exe runs under wine (--wine-run, default
scripts/wine-run next to this tree).
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

RATE = 44100
FRAMES = 40000

# Defaults in parameter order; a changed setting moves each away from its
# default to a value that is exact in binary (so both programs read the same
# float from the text).
DEFAULTS = {
    "vesk": [1.0, 0.0, 0.5, 1.0, 0.0, 1.0, 0.0, 0.5, 1.0, 0.0, 0.5, 0.5, 0.0, 0.5],
    "brin": [0.0, 0.5, 1.0, 0.0, 0.5, 0.5],
}


# The LV2 plug-ins of the bundle.
LV2_URIS = {
    "vesk": "https://korvid.com/tovra/vesk",
    "brin": "https://korvid.com/tovra/brin",
}
# lv2apply gives its plug-in one frame per run.
LV2APPLY_BLOCK = 1


def changed(default):
    return 0.75 if default < 0.5 else 0.25


def make_signal(path, bad_samples=False):
    """Clicks, noise bursts and a decaying tone; integer noise, no libm."""
    x = 0x2468ACE
    data = []
    for i in range(FRAMES):
        phase = i % 10000
        left = right = 0.0
        if phase == 0:
            left, right = 0.75, -0.5
        elif 2000 < phase < 3500:
            x ^= (x << 13) & 0xFFFFFFFF
            x ^= x >> 17
            x ^= (x << 5) & 0xFFFFFFFF
            left = (x / 4294967296.0 - 0.5) * 0.5
            right = -left * 0.5
        data.append(struct.pack("<ff", left, right))
    if bad_samples:
        for i, value in ((123, float("nan")), (4567, float("inf")), (9000, -1e30)):
            data[i] = struct.pack("<ff", value, 0.25)
    with open(path, "wb") as f:
        f.write(b"".join(data))


def write_wav(raw_path, wav_path, rate):
    """The raw stereo float file as a 32-bit float WAV file."""
    with open(raw_path, "rb") as f:
        data = f.read()
    fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)  # IEEE float, 2 channels
    with open(wav_path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def wav_samples(path):
    """The bytes of a WAV file's data chunk, or None."""
    with open(path, "rb") as f:
        b = f.read()
    if b[0:4] != b"RIFF" or b[8:12] != b"WAVE":
        return None
    i = 12
    while i + 8 <= len(b):
        chunk, size = b[i:i + 4], struct.unpack("<I", b[i + 4:i + 8])[0]
        if chunk == b"data":
            return b[i + 8:i + 8 + size]
        i += 8 + size + (size & 1)
    return None


def lv2_control_symbols(lv2info, env, uri):
    """The control ports' symbols in port order, as lv2info lists them."""
    out = subprocess.run([lv2info, uri], env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout
    ports, current = {}, None
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("Port ") and line.endswith(":"):
            current = {"index": int(line[5:-1]), "types": []}
            ports[current["index"]] = current
        elif current is not None and line.startswith("Type:"):
            current["types"].append(line.split()[-1])
        elif current is not None and line.startswith("http://lv2plug.in/ns/lv2core#"):
            current["types"].append(line)
        elif current is not None and line.startswith("Symbol:"):
            current["symbol"] = line.split()[-1]
    return [ports[i]["symbol"] for i in sorted(ports)
            if any(t.endswith("#ControlPort") for t in ports[i]["types"])]


def run(cmd, env=None):
    # Output into files, not pipes: a wineserver started by this run inherits
    # the handles and outlives it by seconds, which a pipe reader would wait
    # out every time.
    with tempfile.TemporaryFile() as out:
        status = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, env=env).returncode
        if status != 0:
            out.seek(0)
            sys.stderr.write("command failed (%d): %s\n%s" % (
                status, " ".join(cmd), out.read().decode(errors="replace")))
            return False
    return True


def first_difference(a, b):
    if len(a) != len(b):
        return "lengths differ: %d and %d bytes" % (len(a), len(b))
    for i in range(0, len(a), 4):
        if a[i:i + 4] != b[i:i + 4]:
            frame, channel = divmod(i // 4, 2)
            va = struct.unpack("<f", a[i:i + 4])[0]
            vb = struct.unpack("<f", b[i:i + 4])[0]
            return "first difference at frame %d channel %d: %r (tovra-render) vs %r" % (
                frame, channel, va, vb)
    return None


def host_path(vsthost, path):
    """A Windows vsthost under wine sees the Unix file system as drive Z:."""
    if vsthost.lower().endswith(".exe"):
        return "Z:" + os.path.abspath(path).replace("/", "\\")
    return os.path.abspath(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--render", required=True)
    ap.add_argument("--wine-run", default=os.path.join(here, "..", "..", "scripts", "wine-run"))
    ap.add_argument("--plugins", nargs=4, action="append", required=True,
                    metavar=("LABEL", "VSTHOST", "VESK", "BRIN"))
    ap.add_argument("--work", required=True)
    ap.add_argument("--lv2", nargs=3, metavar=("LV2APPLY", "LV2INFO", "BUNDLE"))
    args = ap.parse_args()

    os.makedirs(args.work, exist_ok=True)
    signal = os.path.join(args.work, "parity-in.f32")
    bad = os.path.join(args.work, "parity-bad-in.f32")
    make_signal(signal)
    make_signal(bad, bad_samples=True)

    cases = []  # (edition, label, input, rate, block, settings, through LV2)
    for edition, defaults in DEFAULTS.items():
        cases.append((edition, "defaults", signal, RATE, 512, [], False))
        for index, default in enumerate(defaults):
            cases.append((edition, "parameter %d" % index, signal, RATE, 512,
                          [(index, changed(default))], False))
        everything = [(i, changed(d)) for i, d in enumerate(defaults)]
        cases.append((edition, "all changed, 48000 Hz, blocks of 333", signal, 48000, 333,
                      everything, False))
        cases.append((edition, "bad input samples, blocks of 3000", bad, RATE, 3000, [], False))

    lv2_env, lv2_symbols = None, {}
    if args.lv2:
        lv2apply, lv2info, bundle = args.lv2
        # A folder of its own on LV2_PATH that holds just this bundle.
        lv2_path = os.path.join(args.work, "lv2-path")
        os.makedirs(lv2_path, exist_ok=True)
        link = os.path.join(lv2_path, "tovra.lv2")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.abspath(bundle), link)
        lv2_env = dict(os.environ, LV2_PATH=lv2_path)
        for edition, defaults in DEFAULTS.items():
            lv2_symbols[edition] = lv2_control_symbols(lv2info, lv2_env, LV2_URIS[edition])
            if len(lv2_symbols[edition]) != len(defaults):
                print("FAIL %s: lv2info lists %d control ports, not %d" % (
                    edition, len(lv2_symbols[edition]), len(defaults)))
                return 1
            block = LV2APPLY_BLOCK
            cases.append((edition, "LV2, defaults", signal, RATE, block, [], True))
            for index, default in enumerate(defaults):
                cases.append((edition, "LV2, parameter %d" % index, signal, RATE, block,
                              [(index, changed(default))], True))
            everything = [(i, changed(d)) for i, d in enumerate(defaults)]
            cases.append((edition, "LV2, all changed, 48000 Hz", signal, 48000, block,
                          everything, True))
            cases.append((edition, "LV2, bad input samples", bad, RATE, block, [], True))

    platforms = [(label, vsthost, {"vesk": vesk, "brin": brin})
                 for label, vsthost, vesk, brin in args.plugins]
    failures = 0
    for n, (edition, label, source, rate, block, settings, lv2) in enumerate(cases):
        what = "%s, %s" % (edition, label)
        sets = []
        for index, value in settings:
            sets += ["--set", "%d=%r" % (index, value)]
        reference = os.path.join(args.work, "parity-%d-render.f32" % n)
        if not run([args.render, "--edition", edition, "--quiet", "--tail", "0",
                    "--rate", str(rate), "--block", str(block)] + sets + [source, reference]):
            print("FAIL %s: tovra-render failed" % what)
            failures += 1
            continue
        with open(reference, "rb") as f:
            expected = f.read()
        if len(expected) != FRAMES * 8:
            print("FAIL %s: tovra-render wrote %d bytes" % (what, len(expected)))
            failures += 1
            continue
        bad_platforms = []
        for platform, vsthost, libraries in platforms:
            out = os.path.join(args.work, "parity-%d-%s.f32" % (n, platform))
            if os.path.exists(out):
                os.remove(out)
            wrapper = [args.wine_run] if vsthost.lower().endswith(".exe") else []
            if not run(wrapper + [vsthost, "--quiet", "render",
                                  host_path(vsthost, libraries[edition]),
                                  "--in", host_path(vsthost, source), "--out", host_path(vsthost, out),
                                  "--rate", str(rate), "--block", str(block)] + sets):
                print("FAIL %s: %s: vsthost render failed" % (what, platform))
                bad_platforms.append(platform)
                continue
            with open(out, "rb") as f:
                difference = first_difference(expected, f.read())
            if difference:
                print("FAIL %s: %s: %s" % (what, platform, difference))
                bad_platforms.append(platform)
        names = [p[0] for p in platforms]
        if lv2:
            names.append("lv2apply")
            wav_in = os.path.join(args.work, "parity-%d-in.wav" % n)
            wav_out = os.path.join(args.work, "parity-%d-lv2.wav" % n)
            write_wav(source, wav_in, rate)
            if os.path.exists(wav_out):
                os.remove(wav_out)
            controls = []
            for index, value in settings:
                controls += ["-c", lv2_symbols[edition][index], "%r" % value]
            if not run([lv2apply, "-i", wav_in, "-o", wav_out] + controls + [LV2_URIS[edition]],
                       env=lv2_env):
                print("FAIL %s: lv2apply failed" % what)
                bad_platforms.append("lv2apply")
            else:
                samples = wav_samples(wav_out)
                difference = ("no WAV data in lv2apply's output" if samples is None
                              else first_difference(expected, samples))
                if difference:
                    print("FAIL %s: lv2apply: %s" % (what, difference))
                    bad_platforms.append("lv2apply")
        if bad_platforms:
            failures += 1
        else:
            print("ok   %s (%d frames identical in tovra-render, %s)" % (
                what, FRAMES, ", ".join(names)))
    print("%d of %d cases identical" % (len(cases) - failures, len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
