#!/usr/bin/python3
"""Drives a plug-in's editor through `vsthost editor` and checks what a user
and a host would see: the window's pixels (screenshots compared with the
committed artwork) and the host requests the effect makes. The same cases
run against the Windows DLLs under wine and against the Linux shared
libraries on X11:

    editor_test.py CASE --platform wine|x11 --vsthost EXE --dll LIB
                   --edition vesk|brin --resources DIR --work DIR
                   [--wine-run SCRIPT] [--scale S]

CASE is one of: layout, automation, gestures, switch, reopen, memory,
badinput, dpi. With --platform x11 the script starts a private Xvfb for the
case (xvfb.py); with wine it runs inside the display the caller provides.
--scale S runs the editor at that scale (the host's scale message); every
position below is a logical one and is multiplied by S for the window, and
the pictures compared are the artwork the editor draws at S (1x at 100 %,
the 2x pictures above). dpi (wine only) runs in a prefix of its own whose
screen has 192 DPI, with a DPI-aware host and no scale message (what wine
cannot express of the DPI-unaware case is told at case_dpi).
Needs Debian's /usr/bin/python3 with python3-pil.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys

from PIL import Image, ImageChops

from xvfb import XServer

KNOB_TOP = 54
DISPLAY_TOP, DISPLAY_BOTTOM = 96, 112  # the display's box
DIGITS_TOP = 99  # where the first displays' 10-pixel box began, cutting the digits' top row
STRIP_FRAMES = 97
SWITCH = (554, 67, 566, 89)  # left, top, right, bottom (Vesk)
HEIGHT = 120

EDITIONS = {
    # parameter index -> knob left edge, in creation order; size; mix index
    "vesk": dict(width=642, mix=13, decay=2,
                 knobs={1: 9, 2: 54, 3: 93, 4: 135, 0: 177, 10: 219, 6: 277, 7: 319,
                        8: 361, 9: 403, 5: 445, 11: 487, 13: 586}),
    "brin": dict(width=310, mix=5, decay=1,
                 knobs={0: 9, 1: 51, 2: 93, 3: 135, 4: 177, 5: 256}),
}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def device(v, scale):
    """A logical length or edge in window pixels, rounded up (window sizes)."""
    return int(math.ceil(v * scale - 1e-3))


def device_box(box, scale):
    """The smallest window-pixel box covering a logical one."""
    l, t, r, b = box
    return (int(math.floor(l * scale + 1e-3)), int(math.floor(t * scale + 1e-3)),
            device(r, scale), device(b, scale))


class Runner:
    def __init__(self, args, env=None):
        self.args = args
        self.env = env
        self.edition = EDITIONS[args.edition]
        self.scale = args.scale
        # The pictures the editor draws at this scale: 1x at 100 %, else 2x.
        self.density = 1 if self.scale == 1 else 2
        os.makedirs(args.work, exist_ok=True)
        self.counter = 0

    def path(self, name):
        # Cases run in parallel: every file carries the edition, the case
        # and the scale.
        return os.path.join(self.args.work, "%s-%s-%g-%s" % (self.args.edition, self.args.case,
                                                           self.scale, name))

    def at(self, x, y):
        """The window pixel in the middle of logical pixel (x, y)."""
        return int((x + 0.5) * self.scale), int((y + 0.5) * self.scale)

    def run(self, actions, extra=()):
        """Runs vsthost editor with the actions; answers the log lines."""
        self.counter += 1
        actions_file = self.path("actions-%d.txt" % self.counter)
        log_file = self.path("log-%d.txt" % self.counter)
        with open(actions_file, "w") as f:
            f.write("\n".join(actions) + "\n")
        command = [self.args.vsthost, "editor", self.args.dll,
                   "--actions", actions_file, "--log", log_file] + list(extra)
        if self.scale != 1 and "--dpi-aware" not in extra:
            command += ["--scale", "%g" % self.scale]
        if self.args.platform == "wine":
            command.insert(0, self.args.wine_run)
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=540, env=self.env)
        lines = []
        if os.path.exists(log_file):
            with open(log_file) as f:
                lines = [line.rstrip("\n") for line in f]
        if result.returncode != 0 or not lines or lines[-1] != "done 0":
            sys.stdout.write(result.stdout.decode(errors="replace"))
            sys.stdout.write("\n".join(lines) + "\n")
            raise Failure("vsthost editor failed (exit %d)" % result.returncode)
        return lines

    def shot(self, name):
        return self.path(name + ".png")

    # --- image helpers -------------------------------------------------

    def artwork(self):
        """The pictures the editor draws at this scale."""
        res = self.args.resources
        suffix = ".png" if self.density == 1 else "@2x.png"
        background = Image.open(os.path.join(res, "background_%s%s" % (self.args.edition, suffix)))
        strip = Image.open(os.path.join(res, "knob" + suffix)).convert("RGBA")
        lever = Image.open(os.path.join(res, "switch" + suffix)).convert("RGBA")
        return background.convert("RGBA"), strip, lever

    def size_line(self):
        ed = self.edition
        return "open 1 %d %d" % (device(ed["width"], self.scale), device(HEIGHT, self.scale))

    @staticmethod
    def difference(a, b):
        """Mean absolute difference per channel of two equal-size RGB images."""
        pa, pb = a.convert("RGB").tobytes(), b.convert("RGB").tobytes()
        return sum(abs(x - y) for x, y in zip(pa, pb)) / float(len(pa))

    def frame_shown(self, screen, background, strip, left):
        """The strip frame whose composite over the background best matches
        the knob at `left` in the window, and how far off that best match is.
        The composite is made from the pictures at their own density and,
        where the scale is not that density, resampled to the scale the way
        the editor's smooth filtering does (a few levels apart from it)."""
        d, s = self.density, self.scale
        edge = 40 * d
        if s == d:
            box = (left * d, KNOB_TOP * d, (left + 40) * d, (KNOB_TOP + 40) * d)
            shown = screen.crop(box)
            ground = background.crop(box)
            composites = (Image.alpha_composite(ground, strip.crop((0, edge * k, edge, edge * (k + 1))))
                          for k in range(STRIP_FRAMES))
        else:
            # A logical region around the knob whose edges land on whole
            # window pixels, so the resampled composite lines up with them.
            step = 1
            while abs(step * s - round(step * s)) > 1e-6:
                step += 1
            l0 = (left - 1) // step * step
            t0 = (KNOB_TOP - 1) // step * step
            r0 = -(-(left + 41) // step) * step
            b0 = -(-(KNOB_TOP + 41) // step) * step
            region = (int(round(l0 * s)), int(round(t0 * s)), int(round(r0 * s)), int(round(b0 * s)))
            shown = screen.crop(region)
            ground = background.crop((l0 * d, t0 * d, r0 * d, b0 * d))
            size = (region[2] - region[0], region[3] - region[1])

            def composite(k):
                layer = Image.new("RGBA", ground.size, (0, 0, 0, 0))
                layer.paste(strip.crop((0, edge * k, edge, edge * (k + 1))), ((left - l0) * d, (KNOB_TOP - t0) * d))
                return Image.alpha_composite(ground, layer).resize(size, Image.BILINEAR)
            composites = (composite(k) for k in range(STRIP_FRAMES))
        best, best_error = -1, None
        for k, expected in enumerate(composites):
            error = self.difference(shown, expected)
            if best_error is None or error < best_error:
                best, best_error = k, error
        return best, best_error

    @staticmethod
    def changed_box(a, b):
        """Bounding box (left, top, right, bottom) of the pixels that differ."""
        from PIL import ImageChops
        return ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox()

    def knob_box(self, index):
        """The knob's box in window pixels."""
        left = self.edition["knobs"][index]
        return device_box((left, KNOB_TOP, left + 40, KNOB_TOP + 40), self.scale)

    def display_box(self, index):
        """The display's box in window pixels."""
        left = self.edition["knobs"][index]
        return device_box((left + 2, DISPLAY_TOP, left + 42, DISPLAY_BOTTOM), self.scale)

    def ink_box(self, screen, background_screen, box):
        """Bounding box (window pixels) of the text in `box`: the pixels far
        brighter than the same place without the text."""
        shown = screen.convert("L").crop(box)
        ground = background_screen.convert("L").crop(box)
        mask = ImageChops.subtract(shown, ground).point(lambda v: 255 if v > 60 else 0)
        inner = mask.getbbox()
        if inner is None:
            return None
        return (box[0] + inner[0], box[1] + inner[1], box[0] + inner[2], box[1] + inner[3])

    @staticmethod
    def inside(inner, outer):
        return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2]
                and inner[3] <= outer[3])


def requests(lines, kinds=("automate", "begin-edit", "end-edit")):
    return [line for line in lines if line.split(" ", 1)[0] in kinds]


def automated_values(lines, index):
    values = []
    for line in lines:
        words = line.split()
        if words[0] == "automate" and int(words[1]) == index:
            values.append(float(words[2]))
    return values


# --- cases ---------------------------------------------------------------

def opened(lines):
    """The "open ..." line vsthost logs."""
    return next((line for line in lines if line.startswith("open ")), None)


def background_at_scale(r, background):
    """The background as the window shows it at the runner's scale."""
    size = (device(r.edition["width"], r.scale), device(HEIGHT, r.scale))
    return background if background.size == size else background.resize(size, Image.BILINEAR)


def check_layout(r, screen, values, knob_error):
    """Every knob shows its value's frame of this scale's strip, and every
    display its text, whole: ink inside the display's box and clear of its
    top and bottom edges (a clipped text touches them); at 100 % it reaches
    above the row where the first displays cut the digits (hinted at larger
    sizes the digits' top may land on that row itself)."""
    background, strip, _ = r.artwork()
    ground = background_at_scale(r, background)
    for index, left in r.edition["knobs"].items():
        frame, error = r.frame_shown(screen, background, strip, left)
        expected = int(values[index] * 96)
        check(frame == expected and error < knob_error,
              "knob %d shows frame %d (off by %.2f), expected %d" % (index, frame, error, expected))
        box = r.display_box(index)
        # A margin around the box: ink outside it would be a fault as well.
        margin = (box[0] - 4, box[1] - 4, box[2] + 4, box[3] + 4)
        ink = r.ink_box(screen, ground, margin)
        check(ink is not None, "display %d shows no text" % index)
        check(r.inside(ink, box), "display %d: text at %s outside its box %s" % (index, ink, box))
        check(box[1] < ink[1] and ink[3] < box[3],
              "display %d: text rows %d..%d touch the box's edges %d..%d" % (index, ink[1], ink[3], box[1], box[3]))
        if r.scale == 1:
            check(ink[1] < DIGITS_TOP,
                  "display %d: the digits' top row is missing (ink from row %d)" % (index, ink[1]))


def case_layout(r):
    """Size, and every knob and display showing its parameter's value."""
    ed = r.edition
    values = {}
    actions = []
    for n, index in enumerate(sorted(ed["knobs"])):
        # The middle of a strip frame, a different frame for each knob.
        frame = (7 * n + 3) % STRIP_FRAMES
        values[index] = (frame + 0.5) / 96.0
        actions.append("automate %d %.6f" % (index, values[index]))
    actions += ["wait 150", "screenshot " + r.shot("layout")]
    lines = r.run(actions)
    check(opened(lines) == r.size_line(), "editor size: %s" % opened(lines))
    check(not any(line.startswith("size-window") for line in lines),
          "the host was asked to resize although it knew the size")
    screen = Image.open(r.shot("layout")).convert("RGBA")
    check(screen.size == (device(ed["width"], r.scale), device(HEIGHT, r.scale)),
          "screenshot size %s" % (screen.size,))
    check_layout(r, screen, values, 4.0 if r.scale == r.density else 8.0)


def case_automation(r):
    """Host automation redraws only its knob and display, at the next idle,
    and the display shows the value with two decimals."""
    ed = r.edition
    p = ed["decay"]
    lines = r.run([
        "automate %d 0.5" % p, "wait 150", "screenshot " + r.shot("auto-0"),
        "automate %d 0.8" % p, "screenshot " + r.shot("auto-1"),
        "idle", "screenshot " + r.shot("auto-2"),
        # Two decimals: 0.804 still reads 0.80, 0.81 reads 0.81.
        "automate %d 0.804" % p, "wait 150", "screenshot " + r.shot("auto-3"),
        "automate %d 0.81" % p, "wait 150", "screenshot " + r.shot("auto-4"),
    ])
    check(requests(lines) == [], "host automation is not reported back: %s" % requests(lines))
    shots = [Image.open(r.shot("auto-%d" % i)) for i in range(5)]
    check(r.changed_box(shots[0], shots[1]) is None, "changed before the idle pass")
    box = r.changed_box(shots[1], shots[2])
    check(box is not None, "nothing changed at the idle pass")
    knob, display = r.knob_box(p), r.display_box(p)
    union = (min(knob[0], display[0]), knob[1], max(knob[2], display[2]), display[3])
    check(r.inside(box, union), "changed %s, outside knob and display %s" % (box, union))
    check(r.changed_box(shots[1].crop(knob), shots[2].crop(knob)) is not None, "knob unchanged")
    check(r.changed_box(shots[1].crop(display), shots[2].crop(display)) is not None,
          "display unchanged")
    check(r.changed_box(shots[2].crop(display), shots[3].crop(display)) is None,
          "0.804 must read like 0.80")
    check(r.changed_box(shots[3].crop(display), shots[4].crop(display)) is not None,
          "0.81 must read unlike 0.80")
    box = r.changed_box(shots[2], shots[4])
    check(box is not None and r.inside(box, union), "0.81 changed %s" % (box,))


def case_gestures(r):
    """Drag, Control+click, wheel and arrow key on the Mix knob; the drag is
    10 logical pixels (10 x scale window pixels) and changes the value as
    much at every scale."""
    ed = r.edition
    m = ed["mix"]
    left = ed["knobs"][m]
    cx, cy = r.at(left + 20, KNOB_TOP + 20)
    _, top = r.at(left + 20, KNOB_TOP + 10)
    lines = r.run([
        "echo drag",
        "drag %d %d %d %d 10" % (cx, cy, cx, top),
        "param %d" % m,
        "echo ctrl-click",
        "automate %d 0.8" % m,
        "click %d %d ctrl" % (cx, cy),
        "param %d" % m,
        "echo wheel",
        "wheel %d %d 120" % (cx, cy),
        "param %d" % m,
        "echo key",
        "key 0 12 0",
        "param %d" % m,
    ])
    sections = {}
    name = None
    for line in lines:
        if line in ("drag", "ctrl-click", "wheel", "key"):
            name = line
            sections[name] = []
        elif name:
            sections[name].append(line)

    drag = requests(sections["drag"])
    check(drag[0] == "begin-edit %d" % m and drag[-1] == "end-edit %d" % m,
          "drag bracket: %s" % drag)
    values = automated_values(sections["drag"], m)
    check(abs(values[-1] - 0.55) < 1e-4, "a drag of 10 logical pixels gave %s" % values)
    if r.scale == int(r.scale):
        # Every move is a whole number of logical pixels: one each.
        check(len(values) == 10, "drag automations: %s" % values)
        for k, v in enumerate(values, 1):
            check(abs(v - (0.5 + k / 200.0)) < 1e-4, "drag step %d gave %f" % (k, v))

    ctrl = requests(sections["ctrl-click"])
    check(ctrl == ["begin-edit %d" % m, "begin-edit %d" % m, "automate %d 0.500000" % m,
                   "end-edit %d" % m, "end-edit %d" % m], "ctrl-click: %s" % ctrl)
    check("param %d 0.500000" % m in sections["ctrl-click"], "ctrl-click value")

    wheel = requests(sections["wheel"])
    check(wheel == ["begin-edit %d" % m, "automate %d 0.600000" % m, "end-edit %d" % m],
          "wheel: %s" % wheel)

    key = requests(sections["key"])
    check(key == ["begin-edit %d" % m, "automate %d 0.700000" % m, "end-edit %d" % m],
          "up arrow: %s" % key)
    check("key 1" in sections["key"], "key not reported handled")


def case_switch(r):
    """Clicking the Stereo switch sets parameter 12 to 1 after repainting;
    at a scale its hit area is the scaled rectangle, to its edges."""
    before, after = r.shot("switch-0"), r.shot("switch-1")
    hit = device_box(SWITCH, r.scale)
    for extra in ((), ("--idle-reenters",)):
        centre = r.at(SWITCH[0] + 6, SWITCH[1] + 11)
        lines = r.run(["wait 150", "screenshot " + before, "echo click",
                       "click %d %d" % centre, "param 12",
                       "screenshot " + after], extra)
        clicked = lines[lines.index("click") + 1:]
        edits = requests(clicked, ("idle", "automate", "begin-edit", "end-edit"))
        check(edits[:1] == ["idle"], "no repaint before the notification: %s" % edits)
        check([e for e in edits if e != "idle"] ==
              ["begin-edit 12", "automate 12 1.000000", "end-edit 12"], "switch: %s" % edits)
        check("param 12 1.000000" in clicked, "parameter 12 not set")
        box = r.changed_box(Image.open(before), Image.open(after))
        check(box is not None and r.inside(box, hit), "switch repaint %s, outside %s" % (box, hit))
    # The corners of the scaled area toggle, the pixels just outside do not.
    lines = r.run(["click %d %d" % (hit[0], hit[1]), "param 12",
                   "click %d %d" % (hit[2] - 1, hit[3] - 1), "param 12",
                   "click %d %d" % (hit[0] - 2, hit[1] + 5), "param 12",
                   "click %d %d" % (hit[0] + 5, hit[3] + 2), "param 12"])
    check([line for line in lines if line.startswith("param")] ==
          ["param 12 1.000000", "param 12 0.000000", "param 12 0.000000", "param 12 0.000000"],
          "switch hit area %s: %s" % (hit, lines))


def case_reopen(r):
    """Close and reopen: new controls and the linear knob mode again."""
    ed = r.edition
    m = ed["mix"]
    left = ed["knobs"][m]
    top_x, top_y = r.at(left + 20, KNOB_TOP + 2)
    _, up_y = r.at(left + 20, KNOB_TOP - 8)
    lines = r.run([
        "automate %d 0.2" % m,
        "knobmode 1",
        "echo circular",
        "click %d %d" % (top_x, top_y),     # circular: jumps to straight up
        "param %d" % m,
        "close", "automate %d 0.2" % m, "open", "wait 100",
        "screenshot " + r.shot("reopen"),
        "echo linear",
        "down %d %d" % (top_x, top_y), "move %d %d" % (top_x, up_y),
        "up %d %d" % (top_x, up_y),
        "param %d" % m,
    ])
    circular = automated_values(lines[lines.index("circular"):lines.index("linear")], m)
    check(circular and abs(circular[0] - 0.5) < 0.03, "circular click: %s" % circular)
    check(lines.count(r.size_line()) == 2, "reopen: %s" % lines)
    linear = automated_values(lines[lines.index("linear"):], m)
    check(linear and abs(linear[-1] - 0.25) < 1e-4, "linear after reopen: %s" % linear)
    screen = Image.open(r.shot("reopen")).convert("RGBA")
    background, strip, _ = r.artwork()
    frame, error = r.frame_shown(screen, background, strip, left)
    check(frame == int(0.2 * 96), "reopened knob shows frame %d" % frame)


def memory(lines, label):
    """The counters logged right after the echo `label`."""
    i = lines.index(label)
    return {k: int(v) for k, v in (w.split("=") for w in lines[i + 1].split()[1:])}


def case_memory(r):
    """Opening and closing 200 times, and destroying the effect with its
    editor open, keep the process's memory flat and leave nothing open (on
    Linux every editor has an X connection of its own: the open file
    descriptors must come back to where they were)."""
    lines = r.run([
        "cycle 20", "echo warm", "memory",
        "cycle 200", "echo cycled", "memory",
        "recreate 20", "echo recreated-warm", "memory",
        "recreate 100", "echo recreated", "memory",
    ])
    print("\n".join(line for line in lines if line.startswith("memory")))
    limit = 2 * 1024 * 1024
    for start, end in (("warm", "cycled"), ("recreated-warm", "recreated")):
        before, after = memory(lines, start), memory(lines, end)
        check(before["private"] > 0 and before["working"] > 0, "no memory counters: %s" % before)
        for counter in before:
            # A sanitized vsthost holds freed memory back on purpose (its
            # quarantine); there the leak check at exit stands in for the
            # byte counters.
            if r.args.sanitized and counter in ("private", "working"):
                continue
            growth = after[counter] - before[counter]
            allowed = 0 if counter == "fds" else limit
            check(growth <= allowed,
                  "%s grew by %d from %s to %s" % (counter, growth, start, end))
    check(any(line.startswith("recreate 100 children=1") for line in lines),
          "editor window missing after recreating")


def case_dpi(r):
    """A screen of 192 DPI, no scale message: a DPI-aware host gets the
    editor at 200 %, asked at open to make its window twice the size.

    The other half, a DPI-unaware host getting 100 %, cannot be expressed
    under wine (8.0): it has no DPI virtualisation. Every process is
    per-monitor DPI aware from the start (GetWindowDpiAwarenessContext gives
    awareness 2, IsProcessDPIAware answers TRUE unasked, and
    SetProcessDpiAwarenessContext fails because the awareness is already
    fixed), and nothing stretches an unaware program's windows."""
    # X has no per-process awareness and no DPI of a window to set up.
    check(r.args.platform == "wine", "the dpi case is one of wine's")
    prefix = os.path.join(r.args.work, "dpi192-prefix")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    prepare = os.path.join(os.path.dirname(os.path.abspath(r.args.wine_run)), "wine-prefix")
    subprocess.run([prepare], env=env, check=True, stdout=subprocess.DEVNULL, timeout=540)
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", "192", "/f"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    # One server for the case's runs (see scripts/wine-suite).
    subprocess.run(["wineserver", "-p"], env=env, timeout=60)
    r.env = env
    try:
        ed = r.edition
        r.scale, r.density = 2, 2
        values = {index: 0.5 for index in ed["knobs"]}
        lines = r.run(["automate %d 0.5" % index for index in values] +
                      ["wait 150", "screenshot " + r.shot("aware")], ("--dpi-aware",))
        check(any(line.startswith("dpi-aware ") and line != "dpi-aware none" for line in lines),
              "the host could not become DPI aware: %s" % lines)
        check(not any(line.startswith("scale ") for line in lines), "a scale message was sent")
        size = (device(ed["width"], 2), device(HEIGHT, 2))
        check("size-window %d %d" % size in lines, "no request for %s: %s" % (size, lines))
        screen = Image.open(r.shot("aware")).convert("RGBA")
        check(screen.size == size, "window %s, want %s" % (screen.size, size))
        check_layout(r, screen, values, 4.0)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, timeout=60)
        subprocess.run(["wineserver", "-w"], env=env, timeout=60)


def case_badinput(r):
    """effEditOpen without a window or with one that does not exist answers
    0 and leaves nothing behind; open while open keeps one editor; a host
    that destroys its window before effEditClose (with or without an idle in
    between) can close and open the editor again, which draws as before."""
    lines = r.run([
        "wait 100", "screenshot " + r.shot("before"),
        "close",
        "open-null", "open-bogus", "windows",
        "open", "reopen", "windows",
        "destroy-window", "idle", "close",
        "open", "windows",
        "destroy-window", "close",
        "open", "wait 100", "windows", "screenshot " + r.shot("after"),
    ])
    check("open-null 0" in lines, "open without a window: %s" % lines)
    check("open-bogus 0" in lines, "open with a window that does not exist: %s" % lines)
    check("reopen 1" in lines, "open while open: %s" % lines)
    windows = [line for line in lines if line.startswith("windows ")]
    check(windows == ["windows 0", "windows 1", "windows 1", "windows 1"],
          "editor windows: %s" % windows)
    check(lines.count("open 1 %d 120" % r.edition["width"]) == 4, "opens: %s" % lines)
    check(r.changed_box(Image.open(r.shot("before")), Image.open(r.shot("after"))) is None,
          "the editor draws differently after the host's window went")


CASES = {
    "layout": case_layout,
    "automation": case_automation,
    "gestures": case_gestures,
    "switch": case_switch,
    "reopen": case_reopen,
    "memory": case_memory,
    "dpi": case_dpi,
    "badinput": case_badinput,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--platform", choices=("wine", "x11"), default="wine")
    parser.add_argument("--sanitized", action="store_true",
                        help="vsthost and the plug-in are sanitizer builds")
    parser.add_argument("--vsthost", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--edition", required=True, choices=sorted(EDITIONS))
    parser.add_argument("--resources", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--wine-run", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-run"))
    args = parser.parse_args()
    try:
        if args.platform == "x11":
            # Wide enough for Vesk at 200 % (1284 pixels): XGetImage reads
            # only what lies on the screen.
            with XServer(screen="2600x1024x24") as server:
                CASES[args.case](Runner(args, server.environment()))
        else:
            CASES[args.case](Runner(args))
    except Failure as failure:
        print("FAIL %s %s %g: %s" % (args.edition, args.case, args.scale, failure))
        return 1
    print("PASS %s %s %g" % (args.edition, args.case, args.scale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
