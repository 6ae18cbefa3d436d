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
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from program_driver import (  # noqa: E402
    refusal,
    FETCH_HOSTS, CHAT_BUTTON, FRIEND_BUTTON, LOOKUP_BUTTON, PROMO_PAGE, USER_AGENT,
    Failure, FakeService, click, header_lines, lookup_addresses, main_window,
    program_environment, records, recording_desktop, request_line, run_in_fresh_folder,
    start_program, stop_program, type_number, wait_for, wait_until_settled, xdotool)

ONLINE, OFFLINE, STALLED = "10001", "10002", "10003"


def fake_qq_service(images):
    """Answers the four fetches of a lookup of ONLINE and OFFLINE; the presence
    service never answers for STALLED."""
    with open(os.path.join(images, "online_reference.gif"), "rb") as f:
        online = f.read()
    with open(os.path.join(images, "default_avatar.jpg"), "rb") as f:
        avatar = f.read()
    replies = {}
    for number in (ONLINE, OFFLINE):
        presence, small, large, face = lookup_addresses(number)
        # Same length, last byte different: not the online image.
        replies[presence] = online if number == ONLINE else online[:-1] + b"\x3a"
        replies[small] = replies[large] = online
        replies[face] = avatar
    stalled = lookup_addresses(STALLED)[0]

    def respond(target, connection):
        if target == stalled:
            time.sleep(20)
        else:
            service.answer_from_table(target, connection)

    service = FakeService(replies, respond)
    return service


def check_fetches(service, seen, number):
    """The four fetches of a lookup of `number`, in order, and their headers."""
    expected = ["GET %s HTTP/1.0" % a for a in lookup_addresses(number)]
    fetches = [h for h in service.requests()[seen:]
               if h.split(" ")[1].startswith(FETCH_HOSTS)]
    lines = [request_line(h) for h in fetches]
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
    service = fake_qq_service(images)
    desktop, log = recording_desktop(root)
    process = start_program(program, program_environment(service, desktop),
                            os.path.join(root, "program.log"))
    try:
        window = wait_for("MainWindow", main_window)
        # The 1 × 1 view of MainWindow asks for its page once the window is built, and
        # the window manager has placed the window when its position stops changing.
        wait_for("the window's own page", lambda: any(
            " http://stats.varnelo.example/" in h for h in service.requests()))
        wait_until_settled(window)
        xdotool("windowactivate", "--sync", window)

        expected_records = []

        def lookup(number):
            seen = len(service.requests())
            type_number(window, number)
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

        # A lookup whose presence reply never comes: Esc still closes the window at
        # once, the lookup is abandoned, and the program ends with the window.
        type_number(window, STALLED)
        click(window, LOOKUP_BUTTON)
        stalled = lookup_addresses(STALLED)[0]
        wait_for("the stalled presence request",
                 lambda: any(request_line(h) == "GET %s HTTP/1.0" % stalled
                             for h in service.requests()))
        xdotool("key", "Escape")
        try:
            code = process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 3 s of Esc during a stalled lookup")
        if code != 0:
            raise Failure("exit code %d" % code)
        got = records(log)
        if got != expected_records:
            raise Failure("opened links:\n  %s\nexpected:\n  %s"
                          % ("\n  ".join(got), "\n  ".join(expected_records)))
    finally:
        stop_program(process)
        service.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    refused = refusal()
    if refused:
        print(refused)
        return 1
    if not shutil.which("xdotool"):
        print("needs xdotool")
        return 1
    return run_in_fresh_folder("end to end", run, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
