#!/usr/bin/python3
"""Soak test: many lookups in a row on the built program, as a user makes them.

Each lookup types its own number (100000 + index) into 编辑框4 and clicks 综合查询;
a local fake service answers the four fetches with a fixed mix of good, broken, slow,
huge and non-image replies chosen by lookup index and fetch. After every tenth lookup
one of the five auxiliary windows is opened from its button and closed with Escape.

Fails when the program dies or hangs, when a lookup's fetches are not exactly its
four in order (redirect hops included), when the promotional page is not opened
exactly once per lookup, when an auxiliary window does not come or go, when the
resident memory of the program or of its web processes at the end exceeds that after
warm-up by more than the tolerance, or when Escape does not end it with status 0.
Prints progress every 50 lookups and a summary with the memory series.

Needs a display with a window manager, xdotool and xwininfo (tools/soak.sh provides
them); uses nothing but Debian's python3.

Usage: soak_test.py <varnelo program> <resources directory> [lookups, default 1000]
"""

import os
import random
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from program_driver import (  # noqa: E402
    FETCH_HOSTS, LOOKUP_BUTTON, NUMBER_BOX, PROMO_PAGE, Failure, FakeService, click,
    find_window, lookup_addresses, main_window, program_environment, recording_desktop,
    records, resident_kib, start_program, stop_program, type_number, wait_for,
    wait_until_settled, web_engine_memory, window_templates, xdotool)

# Redirects lead here, so that hops never look like a repeated fetch.
RELAY = "http://relay.varnelo.test/"
FIRST_NUMBER = 100000
SAMPLE_EVERY = 50
WARM_UP = 100
AUX_EVERY = 10
MiB = 1024 * 1024
# End RSS may exceed the warm-up RSS by this share or this many KiB, whichever is more.
# The program gives big freed blocks back to the system at once, so the samples of a
# healthy run differ by a few hundred KiB; this leaves room for caches still filling
# after warm-up, yet over 900 lookups flags a leak of about 6 KiB per lookup or 60 KiB
# per auxiliary window.
TOLERANCE_SHARE = 0.03
TOLERANCE_FLOOR_KIB = 4 * 1024
# Every reply is over in well under this; waiting longer means the program hangs.
LOOKUP_TIMEOUT = 45.0

# Reply kinds, each as often as it is listed; every run of 35 consecutive fetches
# has each entry once (see kind_of).
CYCLE = (["gif"] * 8 + ["jpeg"] * 8
         + ["reset", "truncated", "bad_status", "bad_headers", "chunked_garbage", "no_reply"]
         + ["slow_start", "slow_start", "trickle", "trickle"]
         + ["big", "giant_gif", "giant_jpeg"]
         + ["html", "noise", "empty", "not_found", "redirect_loop", "redirect_ok"])
MAX_REDIRECTS = 10
OVER_CAP_EVERY = 100  # one fetch per this many lookups streams past the 64 MiB cap
OVER_CAP_SIZE = 80 * MiB
CHUNK = b"\0" * MiB


def is_calm(index, count):
    """Lookups right before a memory sample get plain small images only, so that what
    the picture boxes hold is alike at every sample."""
    return (index + 1) % SAMPLE_EVERY == 0 or index == count - 1


def kind_of(index, fetch, count):
    if is_calm(index, count):
        return "jpeg" if fetch == 3 else "gif"
    if index % OVER_CAP_EVERY == OVER_CAP_EVERY // 3 and fetch == (index // OVER_CAP_EVERY) % 4:
        return "over_cap"
    # 13 is prime to len(CYCLE) and 4, so every kind meets every fetch position.
    return CYCLE[((4 * index + fetch) * 13) % len(CYCLE)]


def relay_hops(number, fetch, kind):
    """The addresses a fetch is redirected to, in order."""
    base = "%s%d/%d/" % (RELAY, number, fetch)
    if kind == "redirect_ok":
        return [base + "end"]
    if kind == "redirect_loop":  # two addresses sending to each other
        return [base + ("a", "b")[hop % 2] for hop in range(MAX_REDIRECTS)]
    return []


def giant_gif():
    """A well-formed GIF start declaring 65535 × 65535 pixels, with some image data."""
    rng = random.Random(1)
    blocks = b"".join(b"\xff" + bytes(rng.getrandbits(8) for _ in range(255))
                      for _ in range(64))
    return (b"GIF89a" + struct.pack("<HHBBB", 0xFFFF, 0xFFFF, 0xF7, 0, 0)
            + bytes(range(256)) * 3
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, 0xFFFF, 0xFFFF, 0) + b"\x08"
            + blocks + b"\x00\x3b")


def giant_jpeg(jpeg):
    """`jpeg` with its frame header claiming 65500 × 65500 pixels."""
    sof = jpeg.index(b"\xff\xc0")
    return jpeg[:sof + 5] + struct.pack(">HH", 65500, 65500) + jpeg[sof + 9:]


class Replies:
    """Answers every request the program makes through the proxy."""

    def __init__(self, images, count):
        with open(os.path.join(images, "online_reference.gif"), "rb") as f:
            self.gif = f.read()
        with open(os.path.join(images, "default_avatar.jpg"), "rb") as f:
            self.jpeg = f.read()
        self.giant_gif = giant_gif()
        self.giant_jpeg = giant_jpeg(self.jpeg)
        self.count = count
        self.fetches = {}  # address -> (lookup index, fetch)
        for index in range(count):
            for fetch, address in enumerate(lookup_addresses(FIRST_NUMBER + index)):
                self.fetches[address] = (index, fetch)

    def respond(self, target, connection):
        if target in self.fetches:
            index, fetch = self.fetches[target]
            self.fetch_reply(FIRST_NUMBER + index, fetch, kind_of(index, fetch, self.count),
                             connection)
        elif target.startswith(RELAY):
            self.relay_reply(target, connection)
        else:  # the web views' pages
            send(connection, 200, b"<html><body>page</body></html>", "text/html")

    def relay_reply(self, target, connection):
        number, fetch, step = target[len(RELAY):].split("/")
        if step == "end":
            send(connection, 200, self.gif, "image/gif")
        else:
            other = "b" if step == "a" else "a"
            redirect(connection, "%s%s/%s/%s" % (RELAY, number, fetch, other))

    def fetch_reply(self, number, fetch, kind, connection):
        n = (number - FIRST_NUMBER) * 4 + fetch
        delay = 0.2 + (n * 37 % 14) / 10  # 0.2 … 1.5 s
        image, image_type = (self.jpeg, "image/jpeg") if fetch == 3 else (self.gif, "image/gif")
        if kind == "gif":
            send(connection, 200, self.gif, "image/gif")
        elif kind == "jpeg":  # at the presence fetch: a valid image that is not "online"
            send(connection, 200, self.jpeg, "image/jpeg")
        elif kind == "reset":
            connection.sendall(head(200, len(image), image_type) + image[:len(image) // 2])
            # No linger: closing sends a reset, not the end of the stream.
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            connection.close()
        elif kind == "truncated":  # closed cleanly long before Content-Length is reached
            connection.sendall(head(200, 50_000_000, "image/jpeg") + self.jpeg[:300])
        elif kind == "bad_status":
            connection.sendall(b"HTTP/1.0 2x0 \xff\xfe\r\nContent-Length: %d\r\n\r\n"
                               % len(image) + image)
        elif kind == "bad_headers":
            connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: -7zz\r\nno colon here\r\n"
                               b"\x00\x01: \xff\r\n : folded\r\nLocation:\r\n\r\n" + image)
        elif kind == "chunked_garbage":
            connection.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                               b"1f\r\n" + image[:10] + b"\r\nzz;\xff\r\n" + image[10:400])
        elif kind == "no_reply":
            pass
        elif kind == "slow_start":
            time.sleep(delay)
            send(connection, 200, image, image_type)
        elif kind == "trickle":
            connection.sendall(head(200, len(image), image_type))
            pieces = 8
            for piece in range(pieces):
                time.sleep(delay / pieces)
                part = len(image) // pieces
                connection.sendall(image[piece * part:] if piece == pieces - 1
                                   else image[piece * part:(piece + 1) * part])
        elif kind == "big":  # a real picture followed by megabytes of padding
            stream(connection, self.gif, (4 + n % 9) * MiB, announce=True)
        elif kind == "over_cap":
            stream(connection, self.gif, OVER_CAP_SIZE, announce=False)
        elif kind == "giant_gif":
            send(connection, 200, self.giant_gif, "image/gif")
        elif kind == "giant_jpeg":
            send(connection, 200, self.giant_jpeg, "image/jpeg")
        elif kind == "html":
            send(connection, 200, b"<html><body><img src='x.gif'></body></html>" * 20,
                 "text/html")
        elif kind == "noise":
            send(connection, 200, random.Random(n).randbytes(1024 + n % 60000),
                 "application/octet-stream")
        elif kind == "empty":
            send(connection, 200, b"", "image/gif")
        elif kind == "not_found":
            send(connection, 404, b"<html><body>Not Found</body></html>", "text/html")
        elif kind in ("redirect_loop", "redirect_ok"):
            redirect(connection, relay_hops(number, fetch, kind)[0])
        else:
            raise AssertionError(kind)


def head(status, length, content_type):
    reason = {200: "OK", 302: "Found", 404: "Not Found"}[status]
    return (b"HTTP/1.0 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
            % (status, reason.encode(), content_type.encode(), length))


def send(connection, status, body, content_type):
    connection.sendall(head(status, len(body), content_type) + body)


def redirect(connection, location):
    connection.sendall(b"HTTP/1.0 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n"
                       % location.encode())


def stream(connection, start, size, announce):
    """Sends `start` and zeros up to `size` bytes, a megabyte at a time."""
    if announce:
        connection.sendall(head(200, size, "image/gif"))
    else:
        connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n")
    connection.sendall(start)
    left = size - len(start)
    while left > 0:
        connection.sendall(CHUNK[:left])
        left -= len(CHUNK)


def main_window_controls(resources):
    """Client-area centre of every MainWindow control, and the auxiliary windows'
    titles by the handler that opens them."""
    templates = window_templates(resources)
    controls = {c["name"]: c for c in templates["main_window.json"]["controls"]}

    def origin(name):
        control = controls[name]
        x, y = origin(control["parent"]) if "parent" in control else (0, 0)
        return x + control["left"], y + control["top"]
    centres, openers = {}, {}
    for name, control in controls.items():
        x, y = origin(name)
        centres[name] = (x + control["width"] // 2, y + control["height"] // 2)
        handler = control.get("events", {}).get("Click", "")
        if handler.startswith("Open") and handler.endswith("Window"):
            openers[handler] = centres[name]
    titles = {}
    for file, template in templates.items():
        if file != "main_window.json":
            titles["Open" + template["identity"]] = template["window"]["settings"]["Title"]
    # The driver's points and the templates must agree, or every click below misses.
    if centres["编辑框4"] != NUMBER_BOX or centres["综合查询"] != LOOKUP_BUTTON:
        raise Failure("control positions from the template disagree with program_driver")
    if sorted(openers) != sorted(titles):
        raise Failure("window buttons %s, window templates %s" % (sorted(openers), sorted(titles)))
    return [(handler, openers[handler], titles[handler]) for handler in sorted(openers)]


def web_processes(pid):
    """(count, total RSS in KiB, names) of the web engine's processes below `pid`."""
    found = web_engine_memory(pid)
    return len(found), sum(k for _, k in found), sorted({name for name, _ in found})


def run(program, resources, count, root):
    replies = Replies(os.path.join(resources, "images"), count)
    windows = main_window_controls(resources)
    service = FakeService(respond=replies.respond)
    desktop, log = recording_desktop(root)
    environment = program_environment(service, desktop)
    process = start_program(program, environment, os.path.join(root, "program.log"))
    summary = {"memory": [], "lookup_seconds": [], "aux": 0}

    def expect(what, condition, timeout=LOOKUP_TIMEOUT):
        def alive_and():
            if process.poll() is not None:
                raise Failure("the program ended (status %d) while waiting for %s"
                              % (process.returncode, what))
            return condition()
        return wait_for(what, alive_and, timeout)

    try:
        window = expect("MainWindow", main_window)
        expect("the window's own page",
               lambda: any(" http://stats.varnelo.example/" in h for h in service.requests()))
        wait_until_settled(window)
        xdotool("windowactivate", "--sync", window)
        seen = 0
        started = time.monotonic()
        for index in range(count):
            number = FIRST_NUMBER + index
            began = time.monotonic()
            type_number(window, number)
            click(window, LOOKUP_BUTTON)
            expect("the promotional page after looking up %d" % number,
                   lambda: len(records(log)) > index)
            summary["lookup_seconds"].append(time.monotonic() - began)
            heads = service.requests()
            check_lookup(heads[seen:], number, index, count, records(log))
            seen = len(heads)

            if (index + 1) % SAMPLE_EVERY == 0 or index == count - 1:
                sample = (index + 1, resident_kib(process.pid)) + web_processes(process.pid)
                summary["memory"].append(sample)
                print("%5d lookups  %7.1f s  RSS %6.1f MiB  web %d processes %6.1f MiB"
                      % (index + 1, time.monotonic() - started, sample[1] / 1024, sample[2],
                         sample[3] / 1024), flush=True)
            if (index + 1) % AUX_EVERY == 0:
                handler, point, title = windows[(index // AUX_EVERY) % len(windows)]
                open_and_close(window, handler, point, title, expect)
                summary["aux"] += 1

        summary["seconds"] = time.monotonic() - started
        time.sleep(1)  # a late duplicate would show up here
        got = records(log)
        if got != [PROMO_PAGE] * count:
            raise Failure("opened links: %d, expected the promotional page %d times; others: %s"
                          % (len(got), count, sorted(set(got) - {PROMO_PAGE})))
        heads = service.requests()
        check_lookup(heads[seen:], None, count, count, got)
        summary["requests"] = len(heads)
        summary["fetches"] = sum(1 for h in heads if h.split(" ")[1].startswith(FETCH_HOSTS))
        summary["relayed"] = sum(1 for h in heads if h.split(" ")[1].startswith(RELAY))
        summary["web_names"] = web_processes(process.pid)[2]
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "Escape")
        status = process.wait(timeout=15)
        if status != 0:
            raise Failure("Escape ended the program with status %d" % status)
        return summary
    except subprocess.SubprocessError as error:
        if process.poll() is not None:  # xdotool lost the window because the program died
            raise Failure("the program ended with status %d (%s)"
                          % (process.returncode, error)) from error
        raise
    finally:
        stop_program(process)
        service.close()


def check_lookup(heads, number, index, count, opened):
    """The requests since the previous lookup: exactly the fetches of `number` (none
    when None) with their redirect hops, in order, and one more promotional page."""
    expected = []
    if number is not None:
        for fetch, address in enumerate(lookup_addresses(number)):
            expected.append(address)
            expected += relay_hops(number, fetch, kind_of(index, fetch, count))
    got = [h.split(" ")[1] for h in heads if h.split(" ")[1].startswith(FETCH_HOSTS + (RELAY,))]
    if got != expected:
        raise Failure("requests of lookup %s:\n  %s\nexpected:\n  %s"
                      % (number, "\n  ".join(got) or "(none)",
                         "\n  ".join(expected) or "(none)"))
    if number is not None and opened != [PROMO_PAGE] * (index + 1):
        raise Failure("after looking up %d the desktop opened %d links, expected %d"
                      % (number, len(opened), index + 1))


def open_and_close(main, handler, point, title, expect):
    """Opens an auxiliary window from its MainWindow button, then closes it with Escape."""
    click(main, point)
    window = expect("%s (%s) to appear" % (title, handler), lambda: find_window(title), 15)
    wait_until_settled(window)
    xdotool("windowactivate", "--sync", window)
    xdotool("key", "Escape")
    expect("%s (%s) to close" % (title, handler), lambda: find_window(title) is None, 15)
    xdotool("windowactivate", "--sync", main)


def report(summary, count):
    """Prints the summary; gives the memory failures, if any."""
    seconds, memory = summary["lookup_seconds"], summary["memory"]
    print("\nlookups %d, auxiliary windows opened and closed %d" % (count, summary["aux"]))
    print("requests %d: fetches %d, redirect hops %d, web pages %d"
          % (summary["requests"], summary["fetches"], summary["relayed"],
             summary["requests"] - summary["fetches"] - summary["relayed"]))
    print("duration %.1f s; per lookup: median %.2f s, mean %.2f s, max %.2f s"
          % (summary["seconds"], statistics.median(seconds), statistics.mean(seconds),
             max(seconds)))
    print("memory (KiB)  lookups  program  web processes (count, total)")
    for done, program, web_count, web_kib, _ in memory:
        print("             %7d  %7d  %d, %d" % (done, program, web_count, web_kib))
    print("web processes: " + ", ".join(summary["web_names"]))
    base = next((m for m in memory if m[0] >= WARM_UP), memory[0])
    end = memory[-1]
    allowed = max(int(base[1] * TOLERANCE_SHARE), TOLERANCE_FLOOR_KIB)
    web_allowed = max(int(base[3] * TOLERANCE_SHARE), TOLERANCE_FLOOR_KIB)
    print("program RSS after %d lookups %d KiB, at the end %d KiB: %+d KiB (allowed %d)"
          % (base[0], base[1], end[1], end[1] - base[1], allowed))
    print("web processes after %d lookups %d in %d KiB, at the end %d in %d KiB: %+d KiB"
          " (allowed %d)" % (base[0], base[2], base[3], end[2], end[3], end[3] - base[3],
                             web_allowed))
    later = [m for m in memory if m[0] >= base[0]]
    if len(later) > 2:
        slope = statistics.linear_regression([m[0] for m in later], [m[1] for m in later])[0]
        print("program RSS trend after warm-up: %+.1f KiB per lookup" % slope)
    failures = []
    if end[1] - base[1] > allowed:
        failures.append("the program's resident memory grew beyond the tolerance")
    if end[3] - base[3] > web_allowed:
        failures.append("the web processes' resident memory grew beyond the tolerance")
    if end[2] != base[2]:
        failures.append("web processes: %d after warm-up, %d at the end" % (base[2], end[2]))
    return failures


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, resources = sys.argv[1], sys.argv[2]
    count = sys.argv[3] if len(sys.argv) == 4 else "1000"
    if not count.isdigit() or int(count) < 1:
        print(__doc__)
        return 2
    count = int(count)
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("needs a display and xdotool")
        return 1
    root = tempfile.mkdtemp(prefix="varnelo-soak-")
    try:
        summary = run(program, resources, count, root)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        with open(os.path.join(root, "program.log"), errors="replace") as f:
            print("program output (last 40 lines):\n" + "".join(f.readlines()[-40:]))
        print("program output and opened links kept in " + root)
        return 1
    shutil.rmtree(root, ignore_errors=True)
    failures = report(summary, count)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
