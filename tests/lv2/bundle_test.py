"""The LV2 bundle as hosts read it.

- Its data files validate against the LV2 schemas (sord_validate, given
  every .ttl under --schemas).
- lv2ls finds exactly the two plug-ins.
- lv2info shows each plug-in's name, class and ports as intended: one
  control input per parameter in table order (symbol, long name, range
  0..1, default, "Stereo" toggled, Vesk's groups), then the stereo audio
  input and output.
- With --nm and --objdump (release builds): the shared object exports
  lv2_descriptor alone and needs only libraries every Linux system has.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "integration"))
import vsthost_run  # noqa: E402  (the shared checker)

VESK = "https://korvid.com/tovra/vesk"
BRIN = "https://korvid.com/tovra/brin"

# (symbol, name, default, group) per control port, in port order.
CONTROLS = {
    VESK: [("level_1", "Reverb 1 level", "1.000000", "reverb_1"),
           ("pre_delay_1", "Reverb 1 pre-delay", "0.000000", "reverb_1"),
           ("decay_1", "Reverb 1 decay", "0.500000", "reverb_1"),
           ("low_pass_1", "Reverb 1 low-pass", "1.000000", "reverb_1"),
           ("high_pass_1", "Reverb 1 high-pass", "0.000000", "reverb_1"),
           ("level_2", "Reverb 2 level", "1.000000", "reverb_2"),
           ("pre_delay_2", "Reverb 2 pre-delay", "0.000000", "reverb_2"),
           ("decay_2", "Reverb 2 decay", "0.500000", "reverb_2"),
           ("low_pass_2", "Reverb 2 low-pass", "1.000000", "reverb_2"),
           ("high_pass_2", "Reverb 2 high-pass", "0.000000", "reverb_2"),
           ("pan_1", "Reverb 1 pan", "0.500000", None),
           ("pan_2", "Reverb 2 pan", "0.500000", None),
           ("stereo", "Stereo split", "0.000000", None),
           ("mix", "Dry/wet mix", "0.500000", None)],
    BRIN: [("pre_delay", "Pre-delay", "0.000000", None),
           ("decay", "Decay", "0.500000", None),
           ("low_pass", "Low-pass", "1.000000", None),
           ("high_pass", "High-pass", "0.000000", None),
           ("level", "Reverb level", "0.500000", None),
           ("mix", "Dry/wet mix", "0.500000", None)],
}
NAMES = {VESK: "Tovra Vesk", BRIN: "Tovra Brin"}
TOGGLED = {"stereo"}
# (symbol, name, direction, group, designation) after the control ports.
AUDIO = [("in_left", "Left in", "Input", "in", "left"),
         ("in_right", "Right in", "Input", "in", "right"),
         ("out_left", "Left out", "Output", "out", "left"),
         ("out_right", "Right out", "Output", "out", "right")]
LV2 = "http://lv2plug.in/ns/lv2core#"
PG = "http://lv2plug.in/ns/ext/port-groups#"

parser = argparse.ArgumentParser()
parser.add_argument("--bundle", required=True)
parser.add_argument("--sord-validate", required=True)
parser.add_argument("--lv2info", required=True)
parser.add_argument("--lv2ls", required=True)
parser.add_argument("--schemas", required=True, help="the folder of the LV2 schema bundles")
parser.add_argument("--nm")
parser.add_argument("--objdump")
args = parser.parse_args()
check = vsthost_run.Checker("lv2 bundle")


def run(cmd, env=None):
    r = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


# Validation against the schemas.
bundle_files = sorted(os.path.join(args.bundle, f) for f in os.listdir(args.bundle)
                      if f.endswith(".ttl"))
check.equal("the bundle's data files",
            [os.path.basename(f) for f in bundle_files],
            ["manifest.ttl", "tovra-brin.ttl", "tovra-vesk.ttl"])
schemas = sorted(os.path.join(d, f) for d, _, files in os.walk(args.schemas)
                 for f in files if f.endswith(".ttl"))
check.true("the LV2 schemas are under %s" % args.schemas,
           any(f.endswith("lv2core.ttl") for f in schemas))
status, out, err = run([args.sord_validate] + schemas + bundle_files)
check.equal("sord_validate exit status", status, 0)
check.true("sord_validate finds no error:\n%s%s" % (out, err),
           re.search(r"Found 0 errors", out + err) is not None)

with tempfile.TemporaryDirectory() as lv2_path:
    # A folder of its own on LV2_PATH that holds just this bundle, and the
    # schema bundles, so that classes have their names.
    os.symlink(os.path.abspath(args.bundle), os.path.join(lv2_path, "tovra.lv2"))
    env = dict(os.environ, LV2_PATH=lv2_path + os.pathsep + args.schemas)

    status, out, err = run([args.lv2ls], env)
    check.equal("lv2ls exit status", status, 0)
    check.equal("lv2ls lists the two plug-ins", sorted(out.split()), sorted([BRIN, VESK]))

    for uri, controls in CONTROLS.items():
        status, out, err = run([args.lv2info, uri], env)
        check.equal("lv2info %s exit status" % uri, status, 0)
        what = NAMES[uri]
        header, ports = {}, {}
        current = None
        for line in out.splitlines():
            m = re.match(r"^\tPort (\d+):$", line)
            if m:
                current = ports.setdefault(int(m.group(1)), {"Type": []})
                continue
            m = re.match(r"^\t+([A-Z][A-Za-z ]*):\s*(.*)$", line)
            continuation = re.match(r"^\t+\s+(\S+)$", line)
            if m:
                key, value = m.group(1), m.group(2).strip()
                target = current if current is not None else header
                if key == "Type":
                    current["Type"].append(value)
                else:
                    target[key] = value
            elif continuation and current is not None:
                current["Type"].append(continuation.group(1))

        check.equal("%s name" % what, header.get("Name"), NAMES[uri])
        check.equal("%s class" % what, header.get("Class"), "Reverb Plugin")
        check.equal("%s binary" % what, os.path.basename(header.get("Binary", "")), "tovra.so")
        check.true("%s requires no feature" % what, "Required Features" not in header)
        check.equal("%s port count" % what, sorted(ports), list(range(len(controls) + 4)))

        for index, (symbol, name, default, group) in enumerate(controls):
            port = ports.get(index, {"Type": []})
            where = "%s port %d" % (what, index)
            check.equal(where + " types", sorted(port["Type"]),
                        [LV2 + "ControlPort", LV2 + "InputPort"])
            check.equal(where + " symbol", port.get("Symbol"), symbol)
            check.equal(where + " name", port.get("Name"), name)
            check.equal(where + " minimum", port.get("Minimum"), "0.000000")
            check.equal(where + " maximum", port.get("Maximum"), "1.000000")
            check.equal(where + " default", port.get("Default"), default)
            check.equal(where + " properties", port.get("Properties"),
                        LV2 + "toggled" if symbol in TOGGLED else None)
            check.equal(where + " group", port.get("Group"),
                        "%s#%s" % (uri, group) if group else None)
        for offset, (symbol, name, direction, group, channel) in enumerate(AUDIO):
            index = len(controls) + offset
            port = ports.get(index, {"Type": []})
            where = "%s port %d" % (what, index)
            check.equal(where + " types", sorted(port["Type"]),
                        [LV2 + "AudioPort", LV2 + direction + "Port"])
            check.equal(where + " symbol", port.get("Symbol"), symbol)
            check.equal(where + " name", port.get("Name"), name)
            check.equal(where + " group", port.get("Group"), "%s#%s" % (uri, group))
            check.equal(where + " designation", port.get("Designation"), PG + channel)

library = os.path.join(args.bundle, "tovra.so")
if args.nm and args.objdump:
    status, symbols, _ = run([args.nm, "-D", "--defined-only", library])
    check.equal("exported names", [line.split()[-1] for line in symbols.splitlines() if line.strip()],
                ["lv2_descriptor"])
    status, dump, _ = run([args.objdump, "-p", library])
    needed = re.findall(r"^\s*NEEDED\s+(\S+)", dump, re.MULTILINE)
    check.true("needs only the C library and the unwinder: %s" % needed,
               set(needed) <= {"libc.so.6", "libm.so.6", "libgcc_s.so.1", "ld-linux-x86-64.so.2"})
check.finish()
