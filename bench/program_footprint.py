#!/usr/bin/env python3
"""harlix as a whole against harlix-sim on a pseudo-terminal: time from start
to the first status request, processor time during the splash and while
idle-polling, and peak memory. Needs a display (e.g. xvfb-run -a) or
QT_QPA_PLATFORM=offscreen.

    python3 bench/program_footprint.py [build/bin]
"""
import os
import subprocess
import sys
import tempfile
import time

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    sim = subprocess.Popen([os.path.join(BIN, "harlix-sim"), "--trace", "--journal", "40"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    path = sim.stdout.readline().decode().strip()
    sim_open = time.monotonic()
    os.set_blocking(sim.stderr.fileno(), False)
    work = tempfile.mkdtemp()
    start = time.monotonic()
    harlix = subprocess.Popen([os.path.join(BIN, "harlix"), "--port", path], cwd=work,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_status = None
    buffered = ""
    while first_status is None and time.monotonic() - start < 30:
        time.sleep(0.01)
        try:
            buffered += os.read(sim.stderr.fileno(), 65536).decode()
        except BlockingIOError:
            pass
        for line in buffered.splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[1] == "31":
                ms = parts[0]
                first_status = sim_open + int(ms) / 1000 - start
                break
    # With a controller found the splash dims for about 28 s, then ends.
    splash_cpu_start = cpu_seconds(harlix.pid)
    time.sleep(max(0.0, 29 - (time.monotonic() - start)))
    splash_cpu = cpu_seconds(harlix.pid) - splash_cpu_start
    splash_wall = time.monotonic() - start
    idle_start, idle_cpu_start = time.monotonic(), cpu_seconds(harlix.pid)
    time.sleep(30)
    idle_cpu = (cpu_seconds(harlix.pid) - idle_cpu_start) / (time.monotonic() - idle_start)
    peak = peak_memory_kib(harlix.pid)
    harlix.terminate()
    sim.terminate()
    harlix.wait()
    sim.wait()
    print(f"start to first status request: {first_status * 1000:.0f} ms" if first_status else "no status request seen")
    print(f"processor during the splash ({splash_wall:.0f} s): {splash_cpu / splash_wall * 100:.1f} % of a core")
    print(f"processor while idle-polling at 500 ms: {idle_cpu * 100:.2f} % of a core")
    print(f"peak memory (VmHWM): {peak / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
