#!/usr/bin/python3
"""What the screen reader says of the built program.

Debian's Orca runs on the test's own display and accessibility bus; its debug log holds
every utterance ("SPEECH OUTPUT: '...'"), so no speech synthesizer is needed. The
program runs against a local fake of the QQ services, and the test works it with the
keyboard alone (keys sent through XTEST). It checks, from what Orca says:
  - each window starts on a control that says what it is, and a window with a notice
    says it on arrival;
  - no stop of a window's whole Tab cycle says only a role;
  - the presence result is spoken after an online and after an offline lookup, without
    moving the focus;
  - Ctrl+Page Down speaks the caption of the page it switches to.

Usage: dbus-run-session -- screen_reader_test.py <varnelo program> <resources directory>
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_test import (  # noqa: E402
    OFFLINE, ONLINE, accessibility_bus_address, fake_qq_service, load_templates, title_of)
from program_driver import (  # noqa: E402
    refusal,
    Failure, program_environment, recording_desktop, run_in_fresh_folder, start_program,
    stop_program, xdotool)

# Orca's debug log is written through a buffer that a killed Orca never empties; the
# test reads it while Orca runs, so Orca is started with the log written line by line.
# Every utterance is logged before it goes to the speech server, whose client is
# replaced by one that speaks nothing: no synthesizer to wait for, or to hang on.
# Orca refuses to start beside another Orca of the same user, or with --replace kills
# them all: this one ignores the others, so that a user's own screen reader, or a test
# running on another display, is left alone.
ORCA_LINE_BY_LINE = """
import builtins, runpy, sys
import speechd
log = sys.argv[1]
_open = builtins.open
def line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = line_by_line
class SilentClient:
    def __init__(self, *args, **kwargs):
        pass
    def __getattr__(self, name):
        return lambda *args, **kwargs: [] if name.startswith("list_") else None
speechd.SSIPClient = SilentClient
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file=" + log]
sys.exit(launcher["main"]())
"""

# What Orca says of an object besides its name: roles and states. A stop that says
# nothing else says only what kind of thing it is.
ROLE_WORDS = [
    "push button", "radio button", "page tab list", "page tab", "scroll bar", "scroll pane",
    "document web", "document frame", "multi-line", "read only", "not selected", "selected",
    "not checked", "checked", "text", "panel", "filler", "label", "image", "frame", "dialog",
    "grayed", "unavailable", "link", "visited", "notification", "tab", "of", "vertical",
    "horizontal", "focused", "editable", "entry",
]
BARE_ROLE = re.compile(r"^(\s|[.,:;]|" + "|".join(r"\b%s\b" % w for w in ROLE_WORDS) + r")*$")
TAB_PRESSES = 24  # more than MainWindow's Tab cycle


def parse_utterances(log):
    """The utterances of Orca's debug log, lines joined by spaces. Key echoes, which
    Orca logs with a space before the voice ("'tab ' {"), are left out."""
    said, current = [], None
    for line in log.split("\n"):
        if current is None:
            start = line.find("SPEECH OUTPUT: '")
            if start < 0:
                continue
            current = line[start + len("SPEECH OUTPUT: '"):]
        else:
            current += " " + line
        if "'{" in current:
            said.append(current[:current.index("'{")])
            current = None
        elif "' {" in current:
            current = None
    return said


class Orca:
    """Orca on the test's display, and what it has said."""

    def __init__(self, root):
        self.log = os.path.join(root, "orca.log")
        home = os.path.join(root, "orca-home")
        os.makedirs(home)
        environment = dict(os.environ, HOME=home, GSETTINGS_BACKEND="memory",
                           XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"))
        environment.pop("NO_AT_BRIDGE", None)
        self.output = open(os.path.join(root, "orca.out"), "w")
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", ORCA_LINE_BY_LINE, self.log],
                                        env=environment, stdout=self.output,
                                        stderr=subprocess.STDOUT)
        self.read = 0
        self.wait_for_words("Orca to start", r"^Screen reader on\.$", timeout=90)

    def last_output(self, lines=25):
        self.output.flush()
        with open(self.output.name, errors="replace") as f:
            return "".join(f.readlines()[-lines:])

    def utterances(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return parse_utterances(text)

    def new(self):
        """What Orca has said since the last call."""
        said = self.utterances()
        fresh, self.read = said[self.read:], len(said)
        return fresh

    def wait_for_words(self, what, words, timeout=15.0):
        """Waits for an utterance matching `words`; gives every utterance up to and
        including it."""
        heard = []
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise Failure("Orca ended (status %d) while waiting for %s; it wrote:\n%s"
                              % (self.process.returncode, what, self.last_output()))
            fresh = self.new()
            for index, utterance in enumerate(fresh):
                heard.append(utterance)
                if re.search(words, utterance):
                    self.read -= len(fresh) - index - 1  # the rest is for the next reader
                    return heard
            if time.monotonic() > deadline:
                raise Failure("Orca did not say %s (%r); it said %r" % (what, words, heard))
            time.sleep(0.05)

    def quiet(self, settle=1.0, timeout=10.0):
        """Waits until Orca has said nothing for `settle` seconds; gives what it said."""
        heard = []
        deadline = time.monotonic() + timeout
        last = time.monotonic()
        while time.monotonic() - last < settle and time.monotonic() < deadline:
            fresh = self.new()
            if fresh:
                heard.extend(fresh)
                last = time.monotonic()
            time.sleep(0.05)
        return heard

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()


def key(*keys):
    xdotool("key", "--clearmodifiers", *keys)


def bare_roles(utterances):
    return [u for u in utterances if BARE_ROLE.match(u)]


def tab_cycle(orca, window, presses):
    """Presses Tab round the whole cycle and on; every stop must say what it is."""
    stops = []
    for _ in range(presses):
        key("Tab")
        # A window whose only stop is a web view keeps the focus there: nothing new.
        said = orca.quiet(settle=0.6)
        stops.append(" / ".join(said))
        # Orca may say the name and the role in separate utterances: the stop counts.
        bare = bare_roles([" ".join(said)]) if said else []
        if bare:
            raise Failure("%s: a stop says only a role: %r (the cycle so far: %r)"
                          % (window, bare, stops))
    return stops


def look_up(orca, number, result):
    """From the number box: types `number`, Tabs to 综合查询 and presses it; the result
    must be spoken while the focus stays on the button."""
    key("ctrl+a")
    xdotool("type", number)
    key("Tab")
    orca.wait_for_words("the lookup button", r"综合查询")
    key("space")
    heard = orca.wait_for_words("the presence result " + result, re.escape(result), timeout=20)
    moved = [u for u in heard if re.search(r"push button|text", u) and "综合查询" not in u]
    if moved:
        raise Failure("the focus moved during the lookup: %r" % moved)
    key("shift+Tab")
    orca.wait_for_words("the number box again", r"请输入QQ号")


def check_arrival(orca, title, expected, what):
    """The words of a window's arrival: its title, then `expected` (its notice and its
    first stop), none a bare role."""
    heard = orca.wait_for_words(what + " title", re.escape(title), timeout=60)
    heard += orca.quiet(settle=3.0)
    spoken = " ".join(heard)
    for words in expected:
        if words not in spoken:
            raise Failure("%s: arrival did not say %r; Orca said %r" % (what, words, heard))
    if bare_roles([" ".join(heard)]):
        raise Failure("%s: arrival says only a role: %r" % (what, heard))
    return heard


def notice_words(control):
    """A line of a notice's text that a reader must say: the first one that is not the
    window's title again."""
    text = title_of(control) or control.get("settings", {}).get("Content", "")
    lines = [line.strip() for line in text.replace("\r", "").split("\n") if line.strip()]
    return lines[1] if control["kind"] == "EditBox" and len(lines) > 1 else lines[0]


def open_by_button(orca, caption):
    """Tabs in MainWindow to the button `caption` and presses it."""
    for _ in range(TAB_PRESSES):
        key("Tab")
        said = " ".join(orca.quiet(settle=0.6))
        if caption in said:
            key("space")
            return
    raise Failure("no Tab stop says " + caption)


def run(program_path, resources, root):
    templates = load_templates(resources)
    service = fake_qq_service(resources)
    desktop, _ = recording_desktop(root)
    orca = Orca(root)
    environment = program_environment(service, desktop)
    environment.pop("NO_AT_BRIDGE", None)
    process = start_program(program_path, environment, os.path.join(root, "program.log"))
    transcript = []
    try:
        main = templates["MainWindow"]
        group = title_of(main["by_name"]["分组框1"])
        title = main["window"]["settings"]["Title"].split("$")[0]
        # MainWindow starts on the number box, named by its group.
        transcript += check_arrival(orca, title, [group + " text"], "MainWindow")
        look_up(orca, ONLINE, "< 在线 >")
        look_up(orca, OFFLINE, "< 不在线 >")
        key("ctrl+Next")
        orca.wait_for_words("the second page's caption", re.escape(
            main["by_name"]["选择夹1"]["settings"]["Pages"][1]["title"]))
        key("ctrl+Prior")
        orca.wait_for_words("the first page's caption", re.escape(
            main["by_name"]["选择夹1"]["settings"]["Pages"][0]["title"]))
        orca.quiet()
        stops = tab_cycle(orca, "MainWindow", 20)
        if len(set(stops)) < 12:
            raise Failure("MainWindow's Tab cycle said too little: %r" % stops)
        transcript += stops

        # Each auxiliary window, opened by its button: its title, its notice, its first
        # stop; then its Tab cycle; Esc closes it.
        arrivals = [
            ("点亮wapQQ", "WapLightWindow", ["标签1"], "wap点亮页面"),
            ("点亮手机腾讯", "MobileLightWindow", ["标签1"], "手机腾讯网点亮页面"),
            ("QQ刷屏器", "FloodWindow", ["编辑框正文"], None),
            ("刷钻工具", "DiamondWindow", ["标签5"], None),
            ("点此查看无背景QQ秀", "BareShowWindow", [], "QQ号码"),
        ]
        for caption, identity, notices, start in arrivals:
            template = templates[identity]
            expected = [notice_words(template["by_name"][n]) for n in notices]
            if start:
                expected.append(start)
            open_by_button(orca, caption)
            transcript += check_arrival(orca, template["window"]["settings"]["Title"],
                                        expected, identity)
            transcript += tab_cycle(orca, identity, 7)
            key("Escape")
            # Back in MainWindow: Orca says its title, or only the button that keeps
            # the focus there when it did not notice the window go.
            orca.wait_for_words("MainWindow again",
                                "%s|%s" % (re.escape(title), re.escape(caption)), timeout=20)
            orca.quiet()
        if process.poll() is not None:
            raise Failure("the program ended with %d" % process.returncode)
    finally:
        with open(os.path.join(root, "transcript.txt"), "w") as f:
            f.write("\n".join(transcript))
        if os.environ.get("VARNELO_KEEP_TRANSCRIPT"):
            kept = os.environ["VARNELO_KEEP_TRANSCRIPT"]
            shutil.copy(os.path.join(root, "transcript.txt"), kept)
            shutil.copy(orca.log, kept + ".orca.log")
        stop_program(process)
        orca.stop()
        service.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    refused = refusal(session=True)
    if refused:
        print(refused)
        return 1
    if not os.path.exists("/usr/bin/orca"):
        print("needs Orca (the README's install step installs it)")
        return 1
    os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus_address()
    return run_in_fresh_folder("screen reader", run, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
