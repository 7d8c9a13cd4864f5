#!/usr/bin/python3
"""Runs the editor's stress program (stress/StressMain.cpp) over a range of
seeds and reports what ran and what failed: the Windows DLLs under wine
(--platform wine), the Linux libraries in a private Xvfb of this script's
own (--platform x11, xvfb.py).

    editor_stress_test.py --platform wine|x11 --stress EXE --dll PLUGIN
                          --edition vesk|brin --seeds FIRST-LAST [--actions N]
                          --resources DIR --work DIR [--wine-run SCRIPT]
                          [--hang-seconds S] [--sanitized]

The program runs the seeds one after another in one process. A crash or a
hang ends that process after it printed the seed and its last actions; this
script then starts it again at the next seed, so one fault does not hide
the rest. At the end it prints the seeds run, the failures (each with the
actions that led to it, replayable with --seeds N-N --verbose) and the
process's memory over the seeds, and checks:
  - every seed passed (its own checks: edits paired, no window left, a fresh
    editor draws exactly the reference);
  - the reference itself is right: every knob shows the strip's middle
    frame (all parameters are 0.5) and every display shows text;
  - memory does not grow over the seeds of one process (after a warm-up;
    not in the sanitizer build, whose allocator keeps freed memory in
    quarantine);
  - with --sanitized: no sanitizer reported anything (AddressSanitizer,
    UndefinedBehaviorSanitizer, and LeakSanitizer when a process ends).
On X11 the program itself also checks, after each seed, that no window is
left in the X tree and no descriptor (X connection) more is open than after
the reference.
Needs Debian's /usr/bin/python3 with python3-pil.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import editor_test as artwork  # noqa: E402  (the knob-frame matcher and layout)
import xvfb  # noqa: E402

WARM_UP_SEEDS = 5
MEMORY_LIMIT = 2 * 1024 * 1024   # bytes of growth over one process's seeds
SECONDS_PER_SEED = 20            # a generous ceiling; a seed takes well under 1 s

SEED_LINE = re.compile(r"^seed (\d+) (start|ok|FAIL|crash|hang)\b(.*)$")
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


class Run:
    def __init__(self, args):
        self.args = args
        self.results = {}      # seed -> (status, detail lines)
        self.memory_runs = []  # per process: [(seed, bytes)] of passed seeds
        self.processes = 0
        self.sanitizer_reports = []  # (log, first line of a report)
        self.descriptors = []        # fds= figures of passed seeds (X11)
        self.environment = None      # the X11 run's DISPLAY
        self.reference = os.path.join(args.work, "reference-%s.png" % args.edition)

    def run_from(self, first, last):
        """One process from seed `first`; answers the next seed to run."""
        self.processes += 1
        command = [self.args.stress, self.args.dll,
                   "--seeds", "%d-%d" % (first, last), "--actions", str(self.args.actions),
                   "--hang-seconds", str(self.args.hang_seconds)]
        if self.processes == 1:
            command += ["--reference", self.reference]
        if self.args.platform == "wine":
            command = [self.args.wine_run] + command
        timeout = 120 + SECONDS_PER_SEED * (last - first + 1)
        # The output goes to a file, not a pipe: a wineserver started by this
        # process inherits its standard output and keeps a pipe open until
        # every wine program on the machine has ended.
        log_path = os.path.join(self.args.work, "stress-%s-%d.log"
                                % (self.args.edition, self.processes))
        with open(log_path, "wb") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True,
                                       env=self.environment)
            try:
                process.wait(timeout=timeout)
                timed_out = False
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                timed_out = True
        with open(log_path, "rb") as log:
            lines = log.read().decode(errors="replace").splitlines()

        current = None   # the seed started and not yet reported
        detail = None
        memory = []
        setup_error = [l for l in lines if l.startswith("error:")]
        for line in lines:
            if SANITIZER_REPORT.search(line):
                self.sanitizer_reports.append((log_path, line.strip()))
            m = SEED_LINE.match(line)
            if m:
                seed, status, rest = int(m.group(1)), m.group(2), m.group(3)
                if status == "start":
                    current = seed
                    continue
                detail = [line]
                self.results[seed] = (status, detail)
                if status == "ok":
                    mem = re.search(r"memory=(\d+)", rest)
                    if mem:
                        memory.append((seed, int(mem.group(1))))
                    fds = re.search(r"fds=(\d+)", rest)
                    if fds:
                        self.descriptors.append(int(fds.group(1)))
                if status in ("ok", "FAIL"):
                    current = None
                continue
            if line.startswith("  last ") and detail is not None:
                detail.append(line)
        self.memory_runs.append(memory)
        if setup_error:
            raise SystemExit("editor_stress: %s" % "; ".join(setup_error))
        if current is None:
            if self.args.sanitized and process.returncode not in (0, 1) and not timed_out:
                # Every seed ran; the leak check at exit found something.
                self.sanitizer_reports.append(
                    (log_path, "exit code %d after the last seed" % process.returncode))
                return last + 1
            if process.returncode not in (0, 1) and not timed_out:
                raise SystemExit("editor_stress ended with %d before any seed:\n%s"
                                 % (process.returncode, "\n".join(lines[-20:])))
            return last + 1
        if current not in self.results:
            why = "hang (killed after %d s)" % timeout if timed_out else \
                "died with exit code %d" % process.returncode
            self.results[current] = ("died", ["seed %d %s" % (current, why)])
        return current + 1

    def check_reference(self):
        """The reference capture shows every knob at the strip's middle frame
        and text in every display."""
        problems = []
        screen = Image.open(self.reference).convert("RGBA")
        runner = artwork.Runner.__new__(artwork.Runner)
        runner.args = argparse.Namespace(resources=self.args.resources, edition=self.args.edition)
        runner.edition = artwork.EDITIONS[self.args.edition]
        # The reference is taken at 100 %.
        runner.scale, runner.density = 1, 1
        background, strip, _ = runner.artwork()
        middle = (artwork.STRIP_FRAMES - 1) // 2
        for index, left in sorted(runner.edition["knobs"].items()):
            frame, error = runner.frame_shown(screen, background, strip, left)
            if frame != middle or error >= 4.0:
                problems.append("knob %d shows frame %d (off by %.2f), not %d"
                                % (index, frame, error, middle))
            box = runner.display_box(index)
            if runner.changed_box(screen.crop(box), background.crop(box)) is None:
                problems.append("display %d shows no text" % index)
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", choices=("wine", "x11"), default="wine")
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--stress", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--edition", required=True, choices=sorted(artwork.EDITIONS))
    parser.add_argument("--seeds", required=True, help="FIRST-LAST")
    parser.add_argument("--actions", type=int, default=200)
    parser.add_argument("--hang-seconds", type=int, default=60)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--wine-run", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-run"))
    args = parser.parse_args()
    first, last = (int(v) for v in args.seeds.split("-"))
    os.makedirs(args.work, exist_ok=True)

    run = Run(args)
    started = time.time()
    seed = first
    if args.platform == "x11":
        with xvfb.XServer() as server:
            run.environment = server.environment()
            while seed <= last:
                seed = run.run_from(seed, last)
    else:
        while seed <= last:
            seed = run.run_from(seed, last)
    elapsed = time.time() - started

    failures = sorted((s, r) for s, r in run.results.items() if r[0] != "ok")
    passed = sum(1 for r in run.results.values() if r[0] == "ok")
    print("editor stress %s: seeds %d-%d, %d actions each, %d processes, %.1f s"
          % (args.edition, first, last, args.actions, run.processes, elapsed))
    print("passed %d of %d seeds" % (passed, last - first + 1))
    for s, (status, detail) in failures:
        print("\n".join(detail))

    problems = ["seed %d: %s" % (s, status) for s, (status, _) in failures]
    missing = [s for s in range(first, last + 1) if s not in run.results]
    if missing:
        problems.append("seeds without a result: %s" % missing[:10])
    if os.path.exists(run.reference):
        problems += run.check_reference()
    else:
        problems.append("no reference capture")
    if run.descriptors:
        print("descriptors: %d to %d after each seed" % (min(run.descriptors), max(run.descriptors)))
    for log, line in run.sanitizer_reports:
        problems.append("sanitizer: %s (%s)" % (line, log))
    for memory in run.memory_runs:
        if args.sanitized or len(memory) <= WARM_UP_SEEDS + 5:
            continue
        base_seed, base = memory[WARM_UP_SEEDS - 1]
        end_seed, end = memory[-1]
        peak = max(m for _, m in memory[WARM_UP_SEEDS - 1:])
        print("memory: %.2f MB after seed %d, %.2f MB after seed %d (peak %.2f MB): "
              "%+.4f MB per seed"
              % (base / 1048576.0, base_seed, end / 1048576.0, end_seed, peak / 1048576.0,
                 (end - base) / 1048576.0 / max(1, len(memory) - WARM_UP_SEEDS)))
        if end - base > MEMORY_LIMIT:
            problems.append("memory grew by %d bytes from seed %d to seed %d"
                            % (end - base, base_seed, end_seed))
    if problems:
        print("FAIL " + "; ".join(problems))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
