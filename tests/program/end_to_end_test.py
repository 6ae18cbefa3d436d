#!/usr/bin/python3
"""The built program as a user runs it: a number typed into 编辑框4, "综合查询" clicked.

Every http address reaches a local fake of the QQ services through the proxy
environment, and every link the program opens goes to a recording handler registered
for http and tencent in a private desktop configuration. Needs a display with a window
manager and xdotool; uses nothing but Debian's python3.

Usage: end_to_end_test.py <varnelo program> <resources/images directory>
"""

import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

ONLINE, OFFLINE = "10001", "10002"
USER_AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"
PROMO_PAGE = "http://www.varnelo.example/?varnelo-1.0"
FETCH_HOSTS = ("http://wpa.qq.com/", "http://qqshow-user.tencent.com/", "http://face.qq.com/")

# Client-area points of MainWindow's controls: the middle of each.
NUMBER_BOX = (78 + 123, 42 + 10)
LOOKUP_BUTTON = (346 + 44, 40 + 12)
CHAT_BUTTON = (16 + 8 + 131 + 44, 88 + 24 + 46 + 12)
FRIEND_BUTTON = (16 + 8 + 131 + 44, 88 + 24 + 12 + 12)


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=15.0):
    """Polls `condition` until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


class FakeQqService(socketserver.ThreadingTCPServer):
    """The proxy for every http address: answers by the absolute request target and
    keeps every request head in order of arrival."""

    daemon_threads = True

    def __init__(self, images):
        with open(os.path.join(images, "online_reference.gif"), "rb") as f:
            self.online = f.read()
        with open(os.path.join(images, "default_avatar.jpg"), "rb") as f:
            avatar = f.read()
        self.replies = {
            "http://wpa.qq.com/pa?p=1:%s:41" % ONLINE: self.online,
            # Same length, last byte different: not the online image.
            "http://wpa.qq.com/pa?p=1:%s:41" % OFFLINE: self.online[:-1] + b"\x3a",
        }
        for number in (ONLINE, OFFLINE):
            self.replies["http://qqshow-user.tencent.com/%s/11/00/" % number] = self.online
            self.replies["http://qqshow-user.tencent.com/%s/10/00/" % number] = self.online
            self.replies[
                "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1"
                "&dstuin=" + number] = avatar
        self.heads = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), FakeQqRequest)

    def requests(self):
        with self.lock:
            return list(self.heads)


class FakeQqRequest(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.settimeout(10)
        head = b""
        while b"\r\n\r\n" not in head and len(head) < 65536:
            chunk = self.request.recv(4096)
            if not chunk:
                return
            head += chunk
        head = head.split(b"\r\n\r\n", 1)[0].decode("latin-1")
        with self.server.lock:
            self.server.heads.append(head)
        parts = head.split("\r\n", 1)[0].split(" ")
        body = self.server.replies.get(parts[1] if len(parts) == 3 else "")
        if body is None:
            reply = b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
        else:
            reply = b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body
        self.request.sendall(reply)


def recording_desktop(root):
    """A desktop configuration whose default handler for http, https and tencent
    writes its argument to a log; gives the environment entries and the log path."""
    log = os.path.join(root, "records.log")
    script = os.path.join(root, "rec.sh")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % log)
    os.chmod(script, 0o755)
    os.makedirs(os.path.join(root, "data", "applications"))
    os.makedirs(os.path.join(root, "config"))
    schemes = ("tencent", "http", "https")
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


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, timeout=20,
                          capture_output=True, text=True).stdout


def main_window():
    """The X window of MainWindow, by its title."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, timeout=20,
                          text=True, errors="replace").stdout
    for line in tree.splitlines():
        fields = line.split()
        if len(fields) > 1 and fields[0].startswith("0x") and fields[1].startswith('"Varnelo1.0'):
            return fields[0]
    return None


def click(window, point):
    xdotool("mousemove", "--window", window, point[0], point[1], "click", "1")


def header_lines(head, name):
    lines = head.split("\r\n")[1:]
    return [line for line in lines if line.split(":", 1)[0].lower() == name.lower()]


def check_fetches(service, seen, number):
    """The four fetches of a lookup of `number`, in order, and their headers."""
    expected = [
        "GET http://wpa.qq.com/pa?p=1:%s:41 HTTP/1.0" % number,
        "GET http://qqshow-user.tencent.com/%s/11/00/ HTTP/1.0" % number,
        "GET http://qqshow-user.tencent.com/%s/10/00/ HTTP/1.0" % number,
        "GET http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1"
        "&dstuin=%s HTTP/1.0" % number,
    ]
    fetches = [h for h in service.requests()[seen:]
               if h.split(" ")[1].startswith(FETCH_HOSTS)]
    lines = [h.split("\r\n", 1)[0] for h in fetches]
    if lines != expected:
        raise Failure("fetches of %s:\n  %s\nexpected:\n  %s"
                      % (number, "\n  ".join(lines), "\n  ".join(expected)))
    for head in fetches:
        if header_lines(head, "User-Agent") != ["User-Agent: " + USER_AGENT]:
            raise Failure("User-Agent of\n" + head)
        if header_lines(head, "Accept") != ["Accept: */*"]:
            raise Failure("Accept of\n" + head)
        if header_lines(head, "Referer"):
            raise Failure("Referer in\n" + head)


def run(program, images, root):
    service = FakeQqService(images)
    threading.Thread(target=service.serve_forever, daemon=True).start()
    desktop, log = recording_desktop(root)
    environment = dict(os.environ, **desktop)
    for name in ("HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                 "no_proxy", "NO_PROXY", "BROWSER"):
        environment.pop(name, None)
    environment["http_proxy"] = "http://127.0.0.1:%d/" % service.server_address[1]
    # The environment-based proxy resolver, whatever desktop the test runs in.
    environment["GIO_USE_PROXY_RESOLVER"] = "libproxy"

    with open(os.path.join(root, "program.log"), "w") as output:
        process = subprocess.Popen([program], env=environment, stdout=output, stderr=output)
    try:
        window = wait_for("MainWindow", main_window)
        # The 1 × 1 view of MainWindow asks for its page once the window is built, and
        # the window manager has placed the window when its position stops changing.
        wait_for("the window's own page", lambda: any(
            " http://stats.varnelo.example/" in h for h in service.requests()))
        geometry = [None]

        def settled():
            now = xdotool("getwindowgeometry", window)
            same, geometry[0] = now == geometry[0], now
            return same
        wait_for("the window to settle", lambda: settled() and (time.sleep(0.2) or settled()))
        xdotool("windowactivate", "--sync", window)

        expected_records = []

        def lookup(number):
            seen = len(service.requests())
            click(window, NUMBER_BOX)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", number)
            click(window, LOOKUP_BUTTON)
            expected_records.append(PROMO_PAGE)
            wait_for("the promotional page after looking up " + number,
                     lambda: len(records(log)) >= len(expected_records))
            check_fetches(service, seen, number)

        def opens(point, link):
            """Clicks a button and waits for the link it opens, or for the link of
            the next click when it must open nothing."""
            click(window, point)
            if link:
                expected_records.append(link)
                wait_for(link, lambda: len(records(log)) >= len(expected_records))

        # Online: 按钮7 takes the click and opens the chat link for the number.
        lookup(ONLINE)
        opens(CHAT_BUTTON, "tencent://message/?uin=%s&Site=qq.com&Menu=yes" % ONLINE)
        opens(FRIEND_BUTTON,
              "tencent://Message/?menu=no&exe=QQ&uin=%s&websiteName=qq.com&info=" % ONLINE)
        # Not online: 按钮7 is disabled, so its click opens nothing and shows no box
        # (a box would hold back the add-friend click that follows).
        lookup(OFFLINE)
        opens(CHAT_BUTTON, None)
        opens(FRIEND_BUTTON,
              "tencent://Message/?menu=no&exe=QQ&uin=%s&websiteName=qq.com&info=" % OFFLINE)

        got = records(log)
        if got != expected_records:
            raise Failure("opened links:\n  %s\nexpected:\n  %s"
                          % ("\n  ".join(got), "\n  ".join(expected_records)))
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "Escape")
        if process.wait(timeout=15) != 0:
            raise Failure("exit code %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        service.shutdown()
        service.server_close()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("needs a display and xdotool")
        return 1
    root = tempfile.mkdtemp(prefix="varnelo-e2e-")
    try:
        run(sys.argv[1], sys.argv[2], root)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        with open(os.path.join(root, "program.log"), errors="replace") as f:
            print("program output (last 40 lines):\n" + "".join(f.readlines()[-40:]))
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("end to end: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
