"""What a host sees of each plug-in library: identity, flags, channels,
category, parameter names with their default displays and their properties
(long names, the switch, the groups), and the one program."""
import argparse

import vsthost_run

EDITIONS = {
    "vesk": {
        "name": "Tovra Vesk",
        "id": "0x4B235433 'K#T3'",
        "params": [("First Lv", "1.000000"), ("PreDelay", "0.000000"), ("Decay", "0.500000"),
                   ("LowPass", "1.000000"), ("HighPass", "0.000000"), ("SecondLv", "1.000000"),
                   ("PreDelay", "0.000000"), ("Decay", "0.500000"), ("LowPass", "1.000000"),
                   ("HighPass", "0.000000"), ("Pan 1", "0.500000"), ("Pan 2", "0.500000"),
                   ("Stereo", "0.000000"), ("Mix", "0.500000")],
        # (long name, flags, integer range, category) per parameter
        "properties": [("Reverb %d %s" % (unit, what), "0x20", None, "%d 5 Reverb %d" % (unit, unit))
                       for unit in (1, 2)
                       for what in ("level", "pre-delay", "decay", "low-pass", "high-pass")]
                      + [("Reverb 1 pan", "0x0", None, None), ("Reverb 2 pan", "0x0", None, None),
                         ("Stereo split", "0x3", "0 1", None), ("Dry/wet mix", "0x0", None, None)],
    },
    "brin": {
        "name": "Tovra Brin",
        "id": "0x4B235432 'K#T2'",
        "params": [("PreDelay", "0.000000"), ("Decay", "0.500000"), ("LowPass", "1.000000"),
                   ("HighPass", "0.000000"), ("Level", "0.500000"), ("Mix", "0.500000")],
        "properties": [(name, "0x0", None, None) for name in
                       ("Pre-delay", "Decay", "Low-pass", "High-pass", "Reverb level",
                        "Dry/wet mix")],
    },
}

parser = argparse.ArgumentParser()
parser.add_argument("--vsthost", required=True)
parser.add_argument("--dll", required=True)
parser.add_argument("--edition", required=True, choices=EDITIONS)
parser.add_argument("--flags", required=True, help="expected record flags, e.g. 0x11")
args = parser.parse_args()
edition = EDITIONS[args.edition]

check = vsthost_run.Checker("identity " + args.edition)
r = vsthost_run.run(args.vsthost, "info", vsthost_run.host_path(args.vsthost, args.dll))
check.equal("exit status", r.status, 0)
if r.status == 0:
    expected = {
        "entry": "ok",
        "magic": "0x56737450",
        "effect-name": edition["name"],
        "vendor": "Korvid Dot Com",
        "product": edition["name"],
        "vendor-version": "1000",
        "vst-version": "2400",
        "unique-id": edition["id"],
        "flags": args.flags,
        "inputs": "2",
        "outputs": "2",
        "programs": "1",
        "parameters": str(len(edition["params"])),
        "initial-delay": "0",
        "plug-category": "6",
        "program-name": "Default",
        "program": "0",
        "close": "1",
    }
    for key, value in expected.items():
        check.equal(key, r.values.get(key), value)
    for i, (name, display) in enumerate(edition["params"]):
        check.equal("param %d name" % i, r.values.get("param.%d.name" % i), name)
        check.equal("param %d display" % i, r.values.get("param.%d.display" % i), display)
        check.equal("param %d label" % i, r.values.get("param.%d.label" % i), "")
        long_name, flags, integers, category = edition["properties"][i]
        check.equal("param %d properties" % i, r.values.get("param.%d.properties" % i), "1")
        check.equal("param %d long name" % i, r.values.get("param.%d.long-name" % i), long_name)
        check.equal("param %d flags" % i, r.values.get("param.%d.flags" % i), flags)
        check.equal("param %d integer range" % i,
                    r.values.get("param.%d.integer-range" % i), integers)
        check.equal("param %d category" % i, r.values.get("param.%d.category" % i), category)
    check.true("no parameter beyond the table is listed",
               "param.%d.name" % len(edition["params"]) not in r.values)
    # The entry point asks the host for its version first, with no record yet.
    check.true("the first request is audioMasterVersion",
               bool(r.requests) and r.requests[0].get("opcode") == "1")
if check.failures:
    print(r.describe())
check.finish()
