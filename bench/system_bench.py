#!/usr/bin/python3
"""Whole-program benchmarks, each run side by side with its baseline in the same run.

  start-up   process start until MainWindow is mapped and painted (startup_probe),
             against a wxWidgets program showing one frame of the same size with one
             web view (startup_floor), alternating, medians of both
  lookup     "综合查询" clicked until the promotional page reaches the desktop handler,
             against curl's command-line tool fetching the same four addresses one
             after the other plus `gio open` of the same page, alternating
  memory     proportional set size (PSS) of the program with all its child processes
             (the web engine's) after start-up and after a lookup, against the same
             figure for the start-up floor, alternating; and the growth of the
             tree's anonymous memory over the N lookups of the lookup benchmark
  animation  CPU time per second of the program while three animated GIFs play in
             MainWindow, against the same window showing still pictures

Everything runs against a local fake of the QQ services that answers at once, and a
private desktop configuration whose default handler records the links it is given.
Runs only on a display that tools/with_display.sh started for it (bench/run.sh does),
never among the windows of another program; needs xdotool.

Usage: system_bench.py <build directory> <resources/images> [--startup-runs N]
                       [--lookups N] [--memory-rounds N] [--animation-seconds S]
                       [--only NAME[,NAME]] [--before BUILD]

The goals, as ratios to the baselines: start-up (painted) <= 0.75, pages shown no later
than the build given with --before (a build folder), memory <= 1.00 (after start-up and
after a lookup), lookup <= 0.5; three animations cost <= 1.0 % of a core and still
pictures <= 0.3 %.
"""

import argparse
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "support"))
from program_driver import (  # noqa: E402
    LOOKUP_BUTTON, PROMO_PAGE, Failure, FakeService, cpu_seconds, descendants, find_window,
    lookup_addresses, main_window, process_name, program_environment, recording_desktop,
    request_line, start_program, stop_program, type_number, wait_for, wait_until_settled,
    xdotool)

NUMBER = "10001"
STARTUP_GOAL = 0.75
PAGES_GOAL = 1.00  # pages shown, against the build before
MEMORY_GOAL = 1.00
LOOKUP_GOAL = 0.5
ANIMATION_GOAL = 1.0  # % of one core, three animations playing
STILL_GOAL = 0.3  # % of one core, still pictures
FLOOR_TITLE = "Start-up floor"
SETTLE_SECONDS = 2.0  # after start-up or a lookup, before memory is read
# Box sizes of 珍袖QQ秀, QQ秀大 and QQ头像动态: the three animated pictures.
ANIMATED_SIZES = ((70, 113), (127, 208), (40, 40))
ANIMATION_FRAMES = 8
ANIMATION_DELAY_CS = 10  # 10 frames a second


def median(values):
    return statistics.median(values)


class RecordPipe:
    """The recording handler's log as a FIFO: each opened link is read the moment the
    handler writes it, without polling."""

    def __init__(self, path):
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDWR)  # also a writer: never sees end of file
        self.buffer = b""

    def next_line(self, timeout=15.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            remaining = deadline - time.monotonic()
            readable = select.select([self.fd], [], [], max(0.0, remaining))[0]
            if not readable:
                raise Failure("no link reached the desktop handler in %.0f s" % timeout)
            self.buffer += os.read(self.fd, 4096)
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode("latin-1")


class Pointer:
    """Presses the pointer's first button through XTEST: no helper process, so the
    time a click takes to reach the program is the server's, not a tool's start-up."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the display")

    def click(self):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def rollup_kib(pid, field):
    """One field of /proc/PID/smaps_rollup in KiB ("Pss", "Anonymous"), 0 once ended."""
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass  # ended meanwhile
    return 0


def tree_pss(pid):
    """PSS of `pid` and every process below it, as (total KiB, [(name, KiB)...])."""
    parts = [(process_name(p), rollup_kib(p, "Pss")) for p in [pid] + descendants(pid)]
    return sum(kib for _, kib in parts), parts


def tree_anonymous(pid):
    """Anonymous memory (heaps, stacks, engine allocations) of `pid` and every process
    below it, in KiB: what grows with leaks, whatever else shares the libraries."""
    return sum(rollup_kib(p, "Anonymous") for p in [pid] + descendants(pid))


def make_animations(directory):
    """Three animated GIFs of the picture boxes' sizes, every frame different."""
    paths = []
    for width, height in ANIMATED_SIZES:
        path = os.path.join(directory, "anim_%dx%d.gif" % (width, height))
        frames = ["plasma:red-blue" if i % 2 else "plasma:yellow-green"
                  for i in range(ANIMATION_FRAMES)]
        subprocess.run(["convert", "-seed", "7", "-size", "%dx%d" % (width, height),
                        "-delay", str(ANIMATION_DELAY_CS), *frames, "-loop", "0", path],
                       check=True, timeout=60)
        with open(path, "rb") as f:
            paths.append(f.read())
    return paths


class Session:
    """The program running against the fake service, MainWindow settled and the
    number typed."""

    def __init__(self, build, images, root):
        with open(os.path.join(images, "online_reference.gif"), "rb") as f:
            self.online = f.read()
        with open(os.path.join(images, "default_avatar.jpg"), "rb") as f:
            self.avatar = f.read()
        os.makedirs(root, exist_ok=True)
        self.service = FakeService({page: STARTUP_PAGE_BODY for page in STARTUP_PAGES})
        self.use_pictures(self.online, self.online, self.avatar)
        desktop, log = recording_desktop(root)
        self.records = RecordPipe(log)
        self.environment = program_environment(self.service, desktop)
        self.process = start_program(os.path.join(build, "main", "varnelo"), self.environment,
                                     os.path.join(root, "program.log"))
        self.window = wait_for("MainWindow", main_window)
        wait_for("the window's own page", lambda: any(
            " http://stats.varnelo.example/" in h for h in self.service.requests()))
        wait_until_settled(self.window)
        xdotool("windowactivate", "--sync", self.window)
        type_number(self.window, NUMBER)
        xdotool("mousemove", "--window", self.window, *LOOKUP_BUTTON)
        self.pointer = Pointer()
        time.sleep(1.0)  # the web views finish their first pages

    def use_pictures(self, small, large, avatar):
        presence, small_address, large_address, face = lookup_addresses(NUMBER)
        self.service.replies.update({presence: self.online, small_address: small,
                                     large_address: large, face: avatar})

    def lookup(self):
        """One lookup by a click; gives its duration in seconds."""
        seen = len(self.service.requests())
        start = time.perf_counter()
        self.pointer.click()
        link = self.records.next_line()
        elapsed = time.perf_counter() - start
        if link != PROMO_PAGE:
            raise Failure("the lookup opened %r" % link)
        addresses = lookup_addresses(NUMBER)
        fetched = [request_line(h) for h in self.service.requests()[seen:]
                   if h.split(" ")[1] in addresses]
        expected = ["GET %s HTTP/1.0" % a for a in addresses]
        if fetched != expected:
            raise Failure("the lookup fetched %s" % fetched)
        return elapsed

    def baseline(self):
        """curl fetching the four addresses in turn, then the desktop open."""
        start = time.perf_counter()
        for address in lookup_addresses(NUMBER):
            subprocess.run(["curl", "-s", "-o", "/dev/null", address],
                           env=self.environment, check=True, timeout=15)
        subprocess.run(["gio", "open", PROMO_PAGE], env=self.environment, check=True,
                       timeout=15)
        link = self.records.next_line()
        elapsed = time.perf_counter() - start
        if link != PROMO_PAGE:
            raise Failure("gio opened %r" % link)
        return elapsed

    def close(self):
        stop_program(self.process)
        self.service.close()


# The pages MainWindow's web views load at start-up, and the floor's page: the same
# kind of small page from the same server. Once shown, each page tells the service.
STARTUP_PAGES = ("http://stats.varnelo.example/lookup.html", "http://www.varnelo.example/")
SHOWN_BEACON = "http://stats.varnelo.example/shown?"
STARTUP_PAGE_BODY = (b"<html><head><title>page</title></head><body onload=\"new Image().src='"
                     + SHOWN_BEACON.encode() + b"'+encodeURIComponent(location.href)\">"
                     b"<p>A page of the local service.</p></body></html>")
FLOOR_PAGE = STARTUP_PAGES[0]  # for memory: the floor's page is one of the same kind
PAGES_LINGER_MS = 3000  # how long the probe leaves a program running after its paint


class StartupService(FakeService):
    """The start-up pages, and the moment (time.monotonic) each said it was shown."""

    def __init__(self):
        self.shown = {}
        super().__init__({page: STARTUP_PAGE_BODY for page in STARTUP_PAGES},
                         respond=self.answer_and_time)

    def answer_and_time(self, target, connection):
        if target.startswith(SHOWN_BEACON):
            page = urllib.parse.unquote(target[len(SHOWN_BEACON):])
            with self.lock:
                self.shown.setdefault(page, time.monotonic())
        self.answer_from_table(target, connection)

    def take_shown(self):
        with self.lock:
            shown, self.shown = self.shown, {}
        return shown


def bench_startup(build, runs, root, before=None):
    """Painted: every pixel of MainWindow drawn once. Pages shown: the last of the
    window's start-up pages has loaded (its load event ran)."""
    probe = os.path.join(build, "bench", "startup_probe")
    programs = {"varnelo": ([os.path.join(build, "main", "varnelo")], STARTUP_PAGES),
                # The floor shows a blank page: a page of the service would hold its
                # paint back until the page is drawn.
                "floor": ([os.path.join(build, "bench", "startup_floor")], ())}
    if before:
        programs["before"] = ([os.path.join(before, "main", "varnelo")], STARTUP_PAGES)
    service = StartupService()
    os.makedirs(root, exist_ok=True)
    environment = program_environment(service, recording_desktop(root)[0])
    results = {name: {"mapped": [], "painted": [], "pages": []} for name in programs}
    try:
        for run in range(runs + 1):
            for name, (program, pages) in programs.items():
                service.take_shown()
                output = subprocess.run(
                    [probe, "--linger-ms", str(PAGES_LINGER_MS), "--", *program],
                    capture_output=True, text=True, timeout=60, env=environment)
                if output.returncode != 0:
                    raise Failure("startup_probe %s: %s" % (name, output.stderr.strip()))
                fields = output.stdout.split()
                mapped, painted, start = float(fields[0]), float(fields[1]), float(fields[4])
                shown = service.take_shown()
                if any(page not in shown for page in pages):
                    raise Failure("%s showed %s of its pages %s within %d ms of its paint" % (
                        name, sorted(shown), pages, PAGES_LINGER_MS))
                if run > 0:  # the first round only warms the caches
                    results[name]["mapped"].append(mapped)
                    results[name]["painted"].append(painted)
                    if pages:
                        results[name]["pages"].append(
                            1000.0 * (max(shown[page] for page in pages) - start))
                time.sleep(0.7)  # the killed web processes leave
    finally:
        service.close()
    ours, floor = results["varnelo"], results["floor"]
    print("\n## Start-up (%d runs each, alternating, after one warm-up round)" % runs)
    print("| Program | Mapped (median) | Painted (median) | Painted min..max "
          "| Pages shown (median) |")
    print("|---|---|---|---|---|")
    labels = (("varnelo", "varnelo"), ("before", "varnelo, the build before"),
              ("floor", "floor: frame + one web view"))
    for name, label in labels:
        if name not in results:
            continue
        r = results[name]
        print("| %s | %.0f ms | %.0f ms | %.0f..%.0f ms | %s |" % (
            label, median(r["mapped"]), median(r["painted"]), min(r["painted"]),
            max(r["painted"]), "%.0f ms" % median(r["pages"]) if r["pages"] else "blank page"))
    ratio = median(ours["painted"]) / median(floor["painted"])
    print("Ratio of painted medians: %.2f × the floor (goal ≤ %.2f ×)" % (ratio, STARTUP_GOAL))
    pages = median(ours["pages"]) / median(results["before"]["pages"]) if before else None
    if pages is not None:
        print("Pages shown: %.2f × the build before (goal ≤ %.2f ×)" % (pages, PAGES_GOAL))
    return ratio, pages


def bench_lookup_and_memory(build, images, root, lookups):
    session = Session(build, images, root)
    try:
        checkpoints = {1, 10, 25, 50, lookups}
        def reading(label):
            pid = session.process.pid
            return (label, tree_anonymous(pid), *tree_pss(pid))

        memory = [reading("after start-up")]
        ours, theirs = [], []
        for i in range(1, lookups + 1):
            ours.append(session.lookup())
            time.sleep(0.25)  # the web views load their pages
            theirs.append(session.baseline())
            time.sleep(0.1)
            if i in checkpoints:
                memory.append(reading("after %d lookups" % i))
        if session.process.poll() is not None:
            raise Failure("the program ended during the lookups")
    finally:
        session.close()
    print("\n## Lookup (%d each, alternating)" % lookups)
    print("| Run | Median | Lower quartile | Upper quartile |")
    print("|---|---|---|---|")
    for label, values in (("varnelo: click until the desktop handler runs", ours),
                          ("4 × curl + gio open", theirs)):
        q = statistics.quantiles(values, n=4)
        print("| %s | %.1f ms | %.1f ms | %.1f ms |" % (
            label, median(values) * 1000, q[0] * 1000, q[2] * 1000))
    ratio = median(ours) / median(theirs)
    print("Ratio of medians: %.2f × the baseline (goal ≤ %.1f ×)" % (ratio, LOOKUP_GOAL))

    print("\n## Memory over the lookups (the program and its processes, KiB)")
    print("| When | Anonymous | PSS | PSS of each process |")
    print("|---|---|---|---|")
    for label, anonymous, total, parts in memory:
        print("| %s | %d | %d | %s |" % (label, anonymous, total,
                                        ", ".join("%s %d" % p for p in parts)))
    first = next(m for m in memory if m[0] == "after 1 lookups")[1]
    growth = memory[-1][1] - first
    print("Growth of anonymous memory from the first lookup to the last: %+d KiB (%+.1f %%)"
          % (growth, 100.0 * growth / first))
    return ratio, growth, first


def floor_memory(build, environment, anonymous=None):
    """PSS of the start-up floor and its processes once its window is up, its page has
    been asked for and the tree has settled; its anonymous memory goes to `anonymous`
    when given. The page comes from a service of its own: the program's session has
    closed its service by now, and a floor whose page failed to load held less than
    one that shows it."""
    service = FakeService({page: STARTUP_PAGE_BODY for page in STARTUP_PAGES})
    process = subprocess.Popen([os.path.join(build, "bench", "startup_floor"), FLOOR_PAGE],
                               env=dict(environment, http_proxy=service.proxy),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("the floor's window", lambda: find_window(FLOOR_TITLE))
        wait_for("the floor's page", lambda: any(
            " " + FLOOR_PAGE + " " in h for h in service.requests()))
        time.sleep(1.0 + SETTLE_SECONDS)  # as long as a program session settles
        if anonymous is not None:
            anonymous.append(tree_anonymous_parts(process.pid))
        return tree_pss(process.pid)
    finally:
        stop_program(process)
        service.close()


def tree_anonymous_parts(pid):
    """Anonymous memory of `pid` and every process below it: (total KiB, [(name, KiB)...])."""
    parts = [(process_name(p), rollup_kib(p, "Anonymous")) for p in [pid] + descendants(pid)]
    return sum(kib for _, kib in parts), parts


def bench_memory(build, images, root, rounds):
    """The program after start-up and after one lookup against the floor, read alone
    and back to back in each round. PSS depends on what else maps the same libraries,
    which on a shared machine changes from minute to minute: each round gives its own
    ratios, and the figure is their median. Anonymous memory (heaps, the engine's
    allocations) does not depend on sharing: it is given beside, per process, to tell
    what a change bought."""
    floor, started, looked_up = [], [], []
    anonymous = {"started": [], "looked_up": [], "floor": []}
    for run in range(rounds):
        session = Session(build, images, os.path.join(root, "run%d" % run))
        try:
            time.sleep(SETTLE_SECONDS)
            started.append(tree_pss(session.process.pid))
            anonymous["started"].append(tree_anonymous_parts(session.process.pid))
            session.lookup()
            time.sleep(SETTLE_SECONDS)
            looked_up.append(tree_pss(session.process.pid))
            anonymous["looked_up"].append(tree_anonymous_parts(session.process.pid))
            environment = session.environment
        finally:
            session.close()
        time.sleep(1.0)  # the program's processes leave
        floor.append(floor_memory(build, environment, anonymous["floor"]))
        time.sleep(1.0)
    print("\n## Memory (PSS of the whole process tree, KiB, %d rounds)" % rounds)
    print("| Round | varnelo after start-up | varnelo after a lookup | floor: frame + one web view "
          "| Ratios |")
    print("|---|---|---|---|---|")
    ratios = []
    for run, (a, b, f) in enumerate(zip(started, looked_up, floor)):
        ratios.append((a[0] / f[0], b[0] / f[0]))
        print("| %d | %d | %d | %d | %.2f, %.2f |" % (run + 1, a[0], b[0], f[0], *ratios[-1]))
    for label, values in (("varnelo after a lookup", looked_up), ("floor", floor)):
        print("%s, last round: %s" % (label, ", ".join("%s %d" % p for p in values[-1][1])))
    result = [median([r[0] for r in ratios]), median([r[1] for r in ratios])]
    print("Median ratios: %.2f × the floor after start-up, %.2f × after a lookup (goal ≤ %.2f ×)"
          % (result[0], result[1], MEMORY_GOAL))
    print("\nAnonymous memory (KiB, medians of the rounds): the program, the network process, "
          "the web processes")
    print("| Tree | Program | Network | Web | Total | Ratio to the floor |")
    print("|---|---|---|---|---|---|")
    floor_total = median([t for t, _ in anonymous["floor"]])
    for key, label in (("started", "varnelo after start-up"),
                       ("looked_up", "varnelo after a lookup"), ("floor", "floor")):
        readings = anonymous[key]
        def part(prefix):
            return median([sum(k for n, k in parts if n.startswith(prefix))
                           for _, parts in readings])
        total = median([t for t, _ in readings])
        program = median([parts[0][1] for _, parts in readings])
        print("| %s | %d | %d | %d | %d | %.3f |" % (
            label, program, part("WebKitNetwork"), part("WebKitWebProc"), total,
            total / floor_total))
    return result


def bench_animation(build, images, root, seconds):
    session = Session(build, images, root)
    try:
        def cpu_per_second(label):
            session.lookup()
            time.sleep(2.0)  # the pictures are decoded and the web views settle
            pid = session.process.pid
            helpers = descendants(pid)
            before = cpu_seconds(pid), sum(cpu_seconds(h) for h in helpers)
            start = time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - start
            after = cpu_seconds(pid), sum(cpu_seconds(h) for h in helpers)
            return (label, 100.0 * (after[0] - before[0]) / elapsed,
                    100.0 * (after[1] - before[1]) / elapsed)

        still = cpu_per_second("still pictures")
        session.use_pictures(*make_animations(root))
        moving = cpu_per_second("three animated GIFs (8 frames, 10 a second)")
    finally:
        session.close()
    print("\n## Animation (CPU time over %.0f s, %% of one core)" % seconds)
    print("| MainWindow shows | varnelo | Web engine processes |")
    print("|---|---|---|")
    for label, program, helpers in (still, moving):
        print("| %s | %.2f %% | %.2f %% |" % (label, program, helpers))
    print("Three animations cost %.2f %% of one core (goal ≤ %.1f %%), still pictures %.2f %% "
          "(goal ≤ %.1f %%)" % (moving[1], ANIMATION_GOAL, still[1], STILL_GOAL))
    return moving[1], still[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("images")
    parser.add_argument("--startup-runs", type=int, default=20)
    parser.add_argument("--lookups", type=int, default=100)
    parser.add_argument("--memory-rounds", type=int, default=5)
    parser.add_argument("--animation-seconds", type=float, default=10.0)
    parser.add_argument("--only", default="startup,memory,lookup,animation")
    parser.add_argument("--before", help="an earlier build folder, for the start-up pages")
    options = parser.parse_args()
    display = os.environ.get("DISPLAY")
    if not display or os.environ.get("VARNELO_TEST_DISPLAY") != display:
        print("needs a display of its own: run it under tools/with_display.sh")
        return 1
    if not shutil.which("xdotool"):
        print("needs xdotool")
        return 1
    wanted = options.only.split(",")
    root = tempfile.mkdtemp(prefix="varnelo-bench-")
    print("# Whole-program benchmarks, %s, %d cores" % (time.strftime("%Y-%m-%d"),
                                                      os.cpu_count()))
    summary = []
    try:
        if "startup" in wanted:
            ratio, pages = bench_startup(options.build, options.startup_runs,
                                         os.path.join(root, "startup"), options.before)
            summary.append(("Start-up, painted", "%.2f × the floor" % ratio,
                            "≤ %.2f ×" % STARTUP_GOAL, ratio <= STARTUP_GOAL))
            if pages is not None:
                summary.append(("Start-up, pages shown", "%.2f × the build before" % pages,
                                "≤ %.2f ×" % PAGES_GOAL, pages <= PAGES_GOAL))
        if "memory" in wanted:
            ratios = bench_memory(options.build, options.images, os.path.join(root, "memory"),
                                  options.memory_rounds)
            for when, ratio in zip(("after start-up", "after a lookup"), ratios):
                summary.append(("Memory PSS " + when, "%.2f × the floor" % ratio,
                                "≤ %.2f ×" % MEMORY_GOAL, ratio <= MEMORY_GOAL))
        if "lookup" in wanted:
            ratio, growth, first = bench_lookup_and_memory(
                options.build, options.images, os.path.join(root, "lookup"), options.lookups)
            summary.append(("Lookup", "%.2f × 4 × curl + gio open" % ratio,
                            "≤ %.1f ×" % LOOKUP_GOAL, ratio <= LOOKUP_GOAL))
            # The soak test's bound.
            summary.append(("Anonymous memory growth over the lookups", "%+d KiB" % growth,
                            "within max(3 %, 4 MiB)", growth <= max(0.03 * first, 4096)))
        if "animation" in wanted:
            cpu, still = bench_animation(options.build, options.images,
                                         os.path.join(root, "animation"),
                                         options.animation_seconds)
            summary.append(("Animation, three GIFs", "%.2f %% of a core" % cpu,
                            "≤ %.1f %%" % ANIMATION_GOAL, cpu <= ANIMATION_GOAL))
            summary.append(("Animation, still pictures", "%.2f %% of a core" % still,
                            "≤ %.1f %%" % STILL_GOAL, still <= STILL_GOAL))
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        for log in ("lookup", "animation"):
            path = os.path.join(root, log, "program.log")
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    print("program output (%s, last 20 lines):\n" % log
                          + "".join(f.readlines()[-20:]))
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("\n## Against the goals")
    print("| Benchmark | Figure | Goal | |")
    print("|---|---|---|---|")
    for label, figure, goal, met in summary:
        verdict = "" if met is None else ("met" if met else "missed")
        print("| %s | %s | %s | %s |" % (label, figure, goal, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
