#!/usr/bin/python3
"""A private X server for one test: Xvfb picks a free display number itself
(-displayfd) and says so once it accepts connections, so tests running side
by side never race for a number and never start before the server is up.
It does not reset when its last client goes (-noreset): a test that closes
every connection and opens a new one would otherwise find it restarting.

As a module:   with XServer() as server: ... server.display (":N")
As a program:  xvfb.py COMMAND ARGS...   runs the command with DISPLAY set
               and answers its exit status.
"""

import os
import subprocess
import sys


class XServer:
    def __init__(self, screen="1280x1024x24"):
        self.screen = screen
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        data = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not data.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    self.__exit__(None, None, None)
                    raise RuntimeError("Xvfb did not start")
                data += chunk
        self.display = ":" + data.decode().strip()
        return self

    def environment(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        return env

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
        return False


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: xvfb.py COMMAND ARGS...\n")
        return 2
    with XServer() as server:
        return subprocess.call(sys.argv[1:], env=server.environment())


if __name__ == "__main__":
    sys.exit(main())
