"""Drives the built program from outside, as a user on a real display would.

Shared by the end-to-end test, the benchmarks and the soak test: a local proxy that
stands in for every http host, a private desktop configuration whose default handlers
record the links they are given, and the pointer and keyboard through xdotool.
Uses nothing but Debian's python3.
"""

import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import traceback

USER_AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"
PROMO_PAGE = "http://www.varnelo.example/?varnelo-1.0"
MAIN_TITLE_PREFIX = "Varnelo1.0"

# Client-area points of MainWindow's controls: the middle of each.
NUMBER_BOX = (78 + 123, 42 + 10)
LOOKUP_BUTTON = (346 + 44, 40 + 12)
CHAT_BUTTON = (16 + 8 + 131 + 44, 88 + 24 + 46 + 12)
FRIEND_BUTTON = (16 + 8 + 131 + 44, 88 + 24 + 12 + 12)


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=15.0, interval=0.05):
    """Polls `condition` until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


# The hosts of a lookup's four fetches; the web views' pages come from other hosts.
FETCH_HOSTS = ("http://wpa.qq.com/", "http://qqshow-user.tencent.com/", "http://face.qq.com/")


def lookup_addresses(number):
    """The four addresses a lookup of `number` fetches, in order."""
    return [
        "http://wpa.qq.com/pa?p=1:%s:41" % number,
        "http://qqshow-user.tencent.com/%s/11/00/" % number,
        "http://qqshow-user.tencent.com/%s/10/00/" % number,
        "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1"
        "&dstuin=%s" % number,
    ]


class FakeService(socketserver.ThreadingTCPServer):
    """The proxy for every http address. `respond(target, connection)` answers one
    request given its absolute target; every request head is kept in order of
    arrival. Without `respond`, `replies` maps targets to 200 bodies and anything
    else is a 404."""

    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, replies=None, respond=None):
        self.replies = dict(replies or {})
        self.respond = respond or self.answer_from_table
        self.heads = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), _ProxyRequest)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def proxy(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]

    def answer_from_table(self, target, connection):
        body = self.replies.get(target)
        if body is None:
            connection.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        else:
            connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n"
                               % len(body) + body)

    def requests(self):
        with self.lock:
            return list(self.heads)

    def close(self):
        self.shutdown()
        self.server_close()


class _ProxyRequest(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.settimeout(30)
        head = b""
        try:
            while b"\r\n\r\n" not in head and len(head) < 65536:
                chunk = self.request.recv(4096)
                if not chunk:
                    return
                head += chunk
            head = head.split(b"\r\n\r\n", 1)[0].decode("latin-1")
            with self.server.lock:
                self.server.heads.append(head)
            parts = head.split("\r\n", 1)[0].split(" ")
            self.server.respond(parts[1] if len(parts) == 3 else "", self.request)
        except OSError:
            pass  # the client gave up first: nothing to answer


def window_templates(resources):
    """Every window template of the repository, by file name, parsed. Each lives in its
    window's folder under windows/, beside `resources`."""
    templates = {}
    for folder, _, files in os.walk(os.path.join(resources, "..", "windows")):
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    templates[name] = json.load(f)
    return templates


def request_line(head):
    return head.split("\r\n", 1)[0]


def header_lines(head, name):
    lines = head.split("\r\n")[1:]
    return [line for line in lines if line.split(":", 1)[0].lower() == name.lower()]


def recording_desktop(root, schemes=("tencent", "http", "https")):
    """A desktop configuration whose default handler for `schemes` appends its
    argument to a log; gives the environment entries and the log path."""
    log = os.path.join(root, "records.log")
    script = os.path.join(root, "rec.sh")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % log)
    os.chmod(script, 0o755)
    os.makedirs(os.path.join(root, "data", "applications"), exist_ok=True)
    os.makedirs(os.path.join(root, "config"), exist_ok=True)
    with open(os.path.join(root, "data", "applications", "rec.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                "Exec=%s %%u\nMimeType=%s\n"
                % (script, "".join("x-scheme-handler/%s;" % s for s in schemes)))
    with open(os.path.join(root, "config", "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\n"
                + "".join("x-scheme-handler/%s=rec.desktop\n" % s for s in schemes))
    environment = {"XDG_DATA_HOME": os.path.join(root, "data"),
                   "XDG_CONFIG_HOME": os.path.join(root, "config")}
    return environment, log


def records(log):
    """The links opened so far; only complete lines count."""
    try:
        with open(log, encoding="latin-1") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    return text.split("\n")[:-1]


def program_environment(service, desktop):
    """The environment for the program: every http address through `service`, links
    to the recording desktop, no accessibility bus."""
    environment = dict(os.environ, **desktop)
    for name in ("HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                 "no_proxy", "NO_PROXY", "BROWSER"):
        environment.pop(name, None)
    environment["http_proxy"] = service.proxy
    # The environment-based proxy resolver, whatever desktop the program runs in.
    environment["GIO_USE_PROXY_RESOLVER"] = "libproxy"
    environment.setdefault("NO_AT_BRIDGE", "1")
    return environment


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, timeout=20,
                          capture_output=True, text=True).stdout


def find_window(title_prefix):
    """The first X window whose title starts with `title_prefix`, or None.
    (xdotool cannot match titles that are not ASCII.)"""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, timeout=20,
                          text=True, errors="replace").stdout
    for line in tree.splitlines():
        fields = line.split(None, 1)
        if len(fields) > 1 and fields[0].startswith("0x") and \
                fields[1].startswith('"' + title_prefix):
            return fields[0]
    return None


def main_window():
    return find_window(MAIN_TITLE_PREFIX)


def wait_until_settled(window):
    """Waits until the window manager has placed `window`: its geometry stops changing."""
    geometry = [None]

    def settled():
        now = xdotool("getwindowgeometry", window)
        same, geometry[0] = now == geometry[0], now
        return same
    wait_for("the window to settle", lambda: settled() and (time.sleep(0.2) or settled()))


def click(window, point):
    xdotool("mousemove", "--window", window, point[0], point[1], "click", "1")


def type_number(window, number):
    """Replaces the text of 编辑框4 by `number`."""
    click(window, NUMBER_BOX)
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", number)


def start_program(program, environment, log_path):
    with open(log_path, "w") as output:
        return subprocess.Popen([program], env=environment, stdout=output, stderr=output)


def stop_program(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def resident_kib(pid):
    """Resident memory of one process in KiB, from /proc."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def descendants(pid):
    """Every live process below `pid` (the web engine's processes, for the program)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


def process_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return "?"


def web_engine_memory(pid):
    """(name, resident KiB) of each of the web engine's processes below `pid`; other
    children, such as a link handler, come and go and are left out."""
    found = []
    for child in descendants(pid):
        name = process_name(child)
        if name.startswith("WebKit"):
            try:
                found.append((name, resident_kib(child)))
            except OSError:
                pass  # ended meanwhile
    return sorted(found)


def cpu_seconds(pid):
    """User plus system CPU time used so far by one process."""
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def refusal(session=False):
    """Why a program test must not run here, or None. It presses keys on the real
    keyboard: never on a display it did not start (tools/with_display.sh). With
    `session`, it also needs a D-Bus session of its own."""
    display = os.environ.get("DISPLAY")
    if not display or os.environ.get("VARNELO_TEST_DISPLAY") != display:
        return "needs a display of its own: run it under tools/with_display.sh"
    if session and not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "needs a D-Bus session (run it under dbus-run-session)"
    return None


def run_in_fresh_folder(name, run, program, resources, errors=()):
    """Runs `run(program, resources, root)` in a fresh temporary folder, removed after.
    A failure prints the program's last output (root/program.log). Gives the exit
    status: 0 when it passed, 1 when it failed."""
    root = tempfile.mkdtemp(prefix="varnelo-%s-" % name.replace(" ", "-"))
    try:
        run(program, resources, root)
    except (Failure, subprocess.SubprocessError) + tuple(errors) as failure:
        print("FAIL:", failure)
        if not isinstance(failure, Failure):
            traceback.print_exc()
        log = os.path.join(root, "program.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                print("program output (last 40 lines):\n" + "".join(f.readlines()[-40:]))
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%s: passed" % name)
    return 0
