#!/usr/bin/python3
"""What a screen reader sees of the built program, read from the accessibility bus.

The program runs with the toolkit's accessibility bridge on, in the private D-Bus
session this script is started in, against a local fake of the QQ services and a
recording desktop. Every window is read through AT-SPI (Debian's python3 with gi's
Atspi) and compared with its template: the role and name of each control kind, its
states, relations and actions, where the tab pages and shape boxes put their
controls. Then the page tabs and the tab list switch pages, a hyperlink label opens
its address, and a lookup's presence result is announced.

Usage: dbus-run-session -- accessibility_test.py <varnelo program> <resources directory>
"""

import collections
import os
import re
import subprocess
import sys
import threading
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from program_driver import (  # noqa: E402
    refusal,
    FETCH_HOSTS, Failure, FakeService, click, find_window, lookup_addresses, main_window,
    program_environment, records, recording_desktop, request_line, run_in_fresh_folder,
    start_program,
    stop_program, wait_until_settled, window_templates, xdotool)

ONLINE, OFFLINE, STALLED = "10001", "10002", "10003"
S = Atspi.StateType
# Python's get_action_name reaches atspi_action_get_name, which GObject marks as the
# deprecated twin of atspi_action_get_action_name.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name", DeprecationWarning)

# Controls named by the label beside them: the box and the label (the window says so by
# placing them side by side, as the labels of its radio buttons say which badge is which).
NAMED_BY_LABEL = {
    ("DiamondWindow", "编辑框1"): "标签1",
    ("DiamondWindow", "单选框1"): "标签2",
    ("DiamondWindow", "单选框2"): "标签3",
    ("DiamondWindow", "单选框3"): "标签4",
    ("FloodWindow", "编辑框2"): "标签1",
}
# The windows' own words for controls that show no text and have no label beside them
# or word in their name (or only their group's instruction).
SPOKEN = {
    ("MainWindow", "图片框3"): "在线状态",
    ("MainWindow", "QQ头像动态"): "QQ头像",
    ("MainWindow", "超文本浏览框2"): "访问统计",
    ("WapLightWindow", "超文本浏览框1"): "wap点亮页面",
    ("MobileLightWindow", "超文本浏览框1"): "手机腾讯网点亮页面",
    ("BareShowWindow", "编辑框1"): "QQ号码",
}
# The control whose text is a window's notice, said on its arrival.
NOTICES = {"WapLightWindow": "标签1", "MobileLightWindow": "标签1", "FloodWindow": "编辑框正文",
           "DiamondWindow": "标签5"}
# Kinds without text of their own: named by the window's word, the label beside them,
# the words of their template name or the titled group box they sit in.
NAMED_WITHOUT_TEXT = ("EditBox", "PicBox", "VScrollBar")
# The kinds' own names, which a template name starts with when it says nothing more.
STORED_KIND_NAMES = {"EditBox": "编辑框", "PicBox": "图片框", "VScrollBar": "纵向滚动条",
                     "HtmlViewer": "超文本浏览框"}
ROLES = {"Label": "label", "HyperLinker": "link", "Button": "push button",
         "RadioBox": "radio button", "EditBox": "text", "PicBox": "image",
         "Tab": "page tab list", "VScrollBar": "scroll bar", "GroupBox": "panel",
         "HtmlViewer": "panel"}
CHECKED_ROLES = set(ROLES.values()) | {"page tab"}
TAB_HEADER = 24  # the tab control's row of tabs, in pixels
WINDOW_BUTTONS = ("点亮wapQQ", "点亮手机腾讯", "QQ刷屏器", "刷钻工具", "点此查看无背景QQ秀")


def pattern(text):
    """A template text as a pattern: ${Setting} stands for any non-empty value."""
    parts = re.split(r"\$\{[A-Za-z]+\}", text)
    return "^" + ".+".join(re.escape(p) for p in parts) + "$"


def load_templates(resources):
    templates = {}
    for template in window_templates(resources).values():
        template["by_name"] = {c["name"]: c for c in template["controls"]}
        templates[template["identity"]] = template
    return templates


def title_of(control):
    return control.get("settings", {}).get("Title", "")


def name_word(control):
    """The words of a template name without the kind's own name in front; "" when
    only a number is left."""
    word = control["name"]
    stored = STORED_KIND_NAMES.get(control["kind"], "")
    if word.startswith(stored):
        word = word[len(stored):]
    return "" if word.isdigit() or not word else word


def naming(template, control):
    """The accessible name a control should have, as a pattern, and what gives it:
    "label" or "group" (which label the control too), or "own"."""
    kind = control["kind"]
    spoken = SPOKEN.get((template["identity"], control["name"]))
    if spoken and kind in NAMED_WITHOUT_TEXT:
        return pattern(spoken), "own"
    source = NAMED_BY_LABEL.get((template["identity"], control["name"]))
    if source:
        return pattern(title_of(template["by_name"][source])), "label"
    if kind in NAMED_WITHOUT_TEXT:
        if name_word(control):
            return pattern(name_word(control)), "own"
        parent = template["by_name"].get(control.get("parent"))
        while parent and parent["kind"] == "ShapeBox":
            parent = template["by_name"].get(parent.get("parent"))
        if parent and parent["kind"] == "GroupBox" and title_of(parent):
            return pattern(title_of(parent)), "group"
        return "^$", "own"
    if kind == "HyperLinker":
        return pattern(title_of(control) or control["settings"]["LinkAddress"]), "own"
    if kind in ("Tab", "HtmlViewer"):
        return "^$", "own"  # a web view's name is on the engine's object for its page
    return pattern(title_of(control)), "own"


def expected_name(template, control):
    return naming(template, control)[0]


def role_of(control):
    """The role the control's object has; a web view too small to show its page stands
    for it with the box that takes its focus, which is not checked."""
    if control["kind"] == "HtmlViewer" and min(control["width"], control["height"]) < 8:
        return None
    return ROLES.get(control["kind"])


# --- reading the bus

def pump():
    """Delivers the bus's events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def children(node):
    found = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            found.append(child)
    return found


def descendants(node, pid=None):
    """Every object below `node` that the program itself holds: not into the web
    engine's page views (another process's objects, which come and go with the
    engine's processes), and without the scroll bars of scrolled panes (web views,
    multi-line edit boxes)."""
    if pid is None:
        pid = node.get_process_id()
    found = []
    for child in children(node):
        try:
            if child.get_process_id() != pid:
                continue
        except GLib.Error:  # its process has gone
            continue
        role = child.get_role_name()
        if role == "scroll bar" and node.get_role_name() == "scroll pane":
            continue
        found.append(child)
        if role != "viewport":
            found.extend(descendants(child, pid))
    return found


def has(node, state):
    return node.get_state_set().contains(state)


def describe(node):
    return "[%s %r]" % (node.get_role_name(), node.get_name())


def actions(node):
    return [Atspi.Action.get_action_name(node, i) for i in range(node.get_n_actions())]


def relation_targets(node, relation):
    return [r.get_target(i) for r in node.get_relation_set()
            if r.get_relation_type() == relation for i in range(r.get_n_targets())]


def find(nodes, role, name=None):
    hits = [n for n in nodes if n.get_role_name() == role and
            (name is None or re.match(pattern(name), n.get_name()))]
    if len(hits) != 1:
        raise Failure("%d objects %s %r, expected one" % (len(hits), role, name))
    return hits[0]


class Program:
    """The program on the accessibility bus; records the events screen readers hear.

    Listening to the state and property events as a screen reader does keeps libatspi's
    cache of states and names up to date. That cache must stay on: without it, libatspi
    asks the program for states while it dispatches an event inside another call, and
    waits for itself for ever. Children are read afresh each time: libatspi's copy of a
    list keeps windows that have closed."""

    EVENTS = ("object:announcement", "object:text-changed", "object:property-change",
              "object:state-changed", "object:children-changed")

    def __init__(self, process):
        self.process = process
        self.events = []
        self.listener = Atspi.EventListener.new(self._record)
        for event in self.EVENTS:
            self.listener.register(event)
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        self.app.set_cache_mask(Atspi.Cache(int(Atspi.Cache.DEFAULT) & ~int(Atspi.Cache.CHILDREN)))

    def _record(self, event):
        self.events.append((event.type, event.source, event.any_data))

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            # Other processes come and go on the bus (the web engine may start a web
            # process it then drops); one that has gone answers nothing.
            try:
                if app.get_process_id() == self.process.pid and app.get_child_count() > 0:
                    return app
            except GLib.Error:
                continue
        return None

    def frame(self, title_pattern):
        def found():
            for frame in children(self.app):
                if frame.get_role_name() in ("frame", "dialog") and \
                        re.match(title_pattern, frame.get_name()):
                    return frame
            return None
        return wait_for("the window " + title_pattern, found)

    def heard(self, event_type, source, text):
        return any(t == event_type and s == source and (text is None or d == text)
                   for t, s, d in self.events)


# --- checks

def window_client(frame):
    """The window's client area: the innermost of the panels that the frame nests one
    in another before the controls begin."""
    node = frame
    while len(children(node)) == 1:
        node = children(node)[0]
    if node.get_role_name() != "panel":
        raise Failure("no client area in %s: %s" % (describe(frame), describe(node)))
    return node


def check_window(frame, template):
    """Every control of the template with its role, name, states, relations and actions,
    and no object more of the kinds checked. A window with a notice is a dialog that
    the notice describes."""
    identity = template["identity"]
    notice = NOTICES.get(identity)
    role = "dialog" if notice else "frame"
    if frame.get_role_name() != role:
        raise Failure("%s is a %s, not a %s" % (identity, frame.get_role_name(), role))
    if notice:
        control = template["by_name"][notice]
        text = title_of(control) or control.get("settings", {}).get("Content", "")
        if frame.get_description().replace("\r", "") != text.replace("\r", ""):
            raise Failure("%s: described by %r" % (identity, frame.get_description()))
    client = window_client(frame)
    nodes = descendants(client)
    expected = collections.Counter({("panel", "^$"): 1})  # the client area
    for control in template["controls"]:
        role = role_of(control)
        if role:
            expected[(role, expected_name(template, control))] += 1
        for page in control.get("settings", {}).get("Pages", []):
            expected[("page tab", pattern(page["title"]))] += 1
    found = collections.Counter()
    for node in [client] + nodes:
        role = node.get_role_name()
        if role not in CHECKED_ROLES:
            continue
        key = next((k for k in expected if k[0] == role and re.match(k[1], node.get_name())),
                   (role, node.get_name()))
        found[key] += 1
    if found != expected:
        raise Failure("%s: objects differ from the template:\n  missing %s\n  extra %s" % (
            identity, dict(expected - found), dict(found - expected)))

    for control in template["controls"]:
        kind, settings = control["kind"], control.get("settings", {})
        name = expected_name(template, control)
        if kind == "Label":
            node = next(n for n in nodes if n.get_role_name() == "label" and
                        re.match(name, n.get_name()))
            if node.get_attributes().get("container-live") != "polite":
                raise Failure("%s %s is no polite live region" % (identity, control["name"]))
            if not re.match(name, node.get_text(0, -1)):
                raise Failure("%s %s: text %r" % (identity, control["name"], node.get_text(0, -1)))
        elif kind == "HyperLinker":
            node = find(nodes, "link", title_of(control) or settings["LinkAddress"])
            if "activate" not in actions(node):
                raise Failure("%s: link without the activate action" % identity)
        elif kind == "Button":
            node = find(nodes, "push button", title_of(control))
            if has(node, S.SENSITIVE) == control.get("disabled", False):
                raise Failure("%s %s: sensitive %s" % (identity, control["name"],
                                                       has(node, S.SENSITIVE)))
        elif kind == "RadioBox":
            node = next(n for n in nodes if n.get_role_name() == "radio button" and
                        re.match(name, n.get_name()))
            if has(node, S.CHECKED) != settings.get("Checked", False):
                raise Failure("%s %s: checked %s" % (identity, control["name"],
                                                     has(node, S.CHECKED)))
        if naming(template, control)[1] in ("label", "group"):
            # Named by a label or a group box: labelled by it too.
            role = ROLES[kind]
            for node in [n for n in nodes
                         if n.get_role_name() == role and re.match(name, n.get_name())]:
                labels = relation_targets(node, Atspi.RelationType.LABELLED_BY)
                if not any(re.match(name, t.get_name()) and t.get_role_name() in ("label", "panel")
                           for t in labels):
                    raise Failure("%s: %s not labelled by its label" % (identity, describe(node)))
        if kind in ("Label", "HyperLinker", "PicBox", "GroupBox", "Tab"):
            for node in [n for n in nodes if n.get_role_name() == ROLES[kind]]:
                if has(node, S.FOCUSABLE):
                    raise Failure("%s: %s is focusable" % (identity, describe(node)))
    return client, nodes


def check_tab_pages(client, nodes, template):
    """Each page tab holds its page's controls; only the current page shows them; shape
    boxes leave no object, their controls belong to the shape box's parent."""
    for tab in [c for c in template["controls"] if c["kind"] == "Tab"]:
        pages = tab["settings"]["Pages"]
        tab_list = find(nodes, "page tab list")
        page_tabs = children(tab_list)[:len(pages)]
        for index, (page, page_tab) in enumerate(zip(pages, page_tabs)):
            if page_tab.get_role_name() != "page tab" or \
                    not re.match(pattern(page["title"]), page_tab.get_name()):
                raise Failure("page tab %d is %s" % (index, describe(page_tab)))
            if has(page_tab, S.SELECTED) != (index == 0) or "click" not in actions(page_tab):
                raise Failure("page tab %s: selected %s, actions %s" % (
                    page["title"], has(page_tab, S.SELECTED), actions(page_tab)))
            inside = descendants(page_tab)
            for name in page["controls"]:
                control = template["by_name"][name]
                role = role_of(control) or "filler"
                if not any(n.get_role_name() == role and
                                    re.match(expected_name(template, control), n.get_name())
                                    for n in inside):
                    raise Failure("%s is not on page tab %s" % (name, page["title"]))
            for node in children(page_tab):
                if has(node, S.SHOWING) != (index == 0):
                    raise Failure("%s on page %d: showing %s" % (describe(node), index,
                                                                 has(node, S.SHOWING)))
    for shape in [c for c in template["controls"] if c["kind"] == "ShapeBox"]:
        if shape.get("parent"):
            continue  # checked for shape boxes on the window itself
        for control in template["controls"]:
            if control.get("parent") == shape["name"] and control["kind"] in ("GroupBox", "Tab"):
                role, name = ROLES[control["kind"]], expected_name(template, control)
                if not any(n.get_role_name() == role and re.match(name, n.get_name())
                           for n in children(client)):
                    raise Failure("%s of %s is not a child of the client area"
                                  % (control["name"], shape["name"]))


def switch_pages(program, nodes, window):
    tab_list = find(nodes, "page tab list")
    page_tabs = [n for n in children(tab_list) if n.get_role_name() == "page tab"]
    first_page_button = find(nodes, "push button", "点此查看无背景QQ秀")

    def current():
        selected = [i for i, page_tab in enumerate(page_tabs) if has(page_tab, S.SELECTED)]
        return selected[0] if len(selected) == 1 else None
    # The action of a page tab, as a click on it.
    if not page_tabs[1].do_action(actions(page_tabs[1]).index("click")):
        raise Failure("the page tab refused its action")
    wait_for("page 1", lambda: current() == 1 and has(children(page_tabs[1])[0], S.SHOWING)
             and not has(first_page_button, S.SHOWING))
    wait_for("the page tab's selected event",
             lambda: program.heard("object:state-changed:selected", page_tabs[1], None))
    # A click where the page tab says it is, as a screen reader's mouse click does it.
    header = tab_list.get_extents(Atspi.CoordType.WINDOW)
    boxes = [p.get_extents(Atspi.CoordType.WINDOW) for p in page_tabs]
    for box, previous in zip(boxes, [None] + boxes):
        if not (header.x <= box.x and box.x + box.width <= header.x + header.width and
                header.y <= box.y and box.y + box.height <= header.y + TAB_HEADER and
                box.width > 0 and box.height > 0 and
                (previous is None or previous.x + previous.width <= box.x)):
            raise Failure("page tab at %s in a tab list at %s" % (
                (box.x, box.y, box.width, box.height), (header.x, header.y)))
    xdotool("windowactivate", "--sync", window)
    click(window, (boxes[2].x + boxes[2].width // 2, boxes[2].y + boxes[2].height // 2))
    wait_for("page 2", lambda: current() == 2 and has(children(page_tabs[2])[0], S.SHOWING))
    # The tab list's selection.
    if not tab_list.select_child(0):
        raise Failure("the tab list refused the selection")
    wait_for("page 0", lambda: current() == 0 and has(first_page_button, S.SHOWING))
    if tab_list.get_n_selected_children() != 1 or tab_list.get_selected_child(0) != page_tabs[0]:
        raise Failure("the tab list's selection is not page 0")


def open_link(nodes, template, log, expected_records):
    # The link whose address says the most: the check below can tell it apart.
    control = max((c for c in template["controls"] if c["kind"] == "HyperLinker"),
                  key=lambda c: len(re.sub(r"\$\{\w+\}", "", c["settings"]["LinkAddress"])))
    link = find(nodes, "link", title_of(control))
    link.do_action(actions(link).index("activate"))
    address = pattern(control["settings"]["LinkAddress"])
    wait_for("the link's address", lambda: len(records(log)) > len(expected_records))
    expected_records.append(records(log)[-1])
    if not re.match(address, expected_records[-1]):
        raise Failure("the link opened %r" % expected_records[-1])
    wait_for("the visited link", lambda: has(link, S.VISITED))


def look_up(program, nodes, number, result, log, expected_records):
    """A lookup as a screen-reader user makes it: the number into the field named by
    its group box, the button's action; the result label is announced."""
    field = find(nodes, "text", "请输入QQ号")
    field.set_text_contents(number)
    wait_for("the number in the field", lambda: field.get_text(0, -1) == number)
    label = next(n for n in nodes if n.get_role_name() == "label" and
                 n.get_name() in ("...", "< 在线 >", "< 不在线 >"))
    chat = find(nodes, "push button", "强制聊天")
    program.events.clear()
    find(nodes, "push button", "综合查询").do_action(0)
    for event in ("object:announcement", "object:text-changed:insert",
                  "object:property-change:accessible-name"):
        wait_for("%s of %s" % (event, result), lambda: program.heard(event, label, result))
    if label.get_name() != result or label.get_text(0, -1) != result:
        raise Failure("the label reads %r" % label.get_name())
    wait_for("the chat button to follow", lambda: has(chat, S.SENSITIVE) == (number == ONLINE))
    wait_for("the promotional page", lambda: len(records(log)) > len(expected_records))
    expected_records.append(records(log)[-1])


def stalled_look_up(program, nodes, service, log, expected_records):
    """A lookup started by the button's action whose presence reply is held back: the
    bus keeps answering, and nothing else starts meanwhile, by action or by text."""
    field = find(nodes, "text", "请输入QQ号")
    field.set_text_contents(STALLED)
    wait_for("the number in the field", lambda: field.get_text(0, -1) == STALLED)
    lookup = find(nodes, "push button", "综合查询")
    chat = find(nodes, "push button", "强制聊天")
    if not has(chat, S.SENSITIVE):
        raise Failure("the chat button should be enabled before the stalled lookup")
    presence = lookup_addresses(STALLED)[0]
    started = time.monotonic()
    lookup.do_action(0)
    if time.monotonic() - started > 1.0:
        raise Failure("the action took %.1f s to answer" % (time.monotonic() - started))
    wait_for("the presence request", lambda: any(
        request_line(head).startswith("GET " + presence) for head in service.requests()))
    # Queries are answered at once while the lookup waits.
    slowest = 0.0
    for query in (lambda: field.get_text(0, -1), lambda: chat.get_state_set(),
                  lambda: lookup.get_name(), lambda: program.app.get_child_count()):
        asked = time.monotonic()
        query()
        slowest = max(slowest, time.monotonic() - asked)
    if slowest > 1.0:
        raise Failure("a query took %.1f s while the lookup waited" % slowest)
    # Actions and text are refused: no second lookup, no chat link, the number stays.
    # (The bridge answers an action before it runs it, so only its effects tell.)
    for button in (lookup, chat):
        button.do_action(0)
    field.set_text_contents("27182818")
    time.sleep(0.5)
    if field.get_text(0, -1) != STALLED:
        raise Failure("the number changed to %r while the lookup waited" % field.get_text(0, -1))
    if len(records(log)) != len(expected_records):
        raise Failure("a link opened while the lookup waited: %s" % records(log)[-1])
    service.release(presence)
    wait_for("the promotional page", lambda: len(records(log)) > len(expected_records))
    expected_records.append(records(log)[-1])
    fetched = [request_line(head) for head in service.requests()
               if any(request_line(head).startswith("GET " + host) for host in FETCH_HOSTS)]
    wanted = ["GET %s HTTP/1.0" % address for address in lookup_addresses(STALLED)]
    if fetched[-4:] != wanted or \
            sum(1 for line in fetched if line == "GET %s HTTP/1.0" % presence) != 1 or \
            any("27182818" in line for line in fetched):
        raise Failure("the stalled lookup fetched %s" % fetched[-6:])


def open_window(program, nodes, button, templates):
    """Opens a window by its button's action; gives its title."""
    before = set(children(program.app))
    find(nodes, "push button", button).do_action(0)
    frame = wait_for("the window of " + button, lambda: next(
        (f for f in children(program.app) if f not in before and f.get_name() in templates),
        None))
    return frame.get_name()


def close_window(program, title):
    """Closes a window with the Esc key, as its template lets the user."""
    window = wait_for("the X window " + title, lambda: find_window(title))
    xdotool("windowactivate", "--sync", window)
    xdotool("key", "Escape")
    wait_for("the window %s to close" % title,
             lambda: all(f.get_name() != title for f in children(program.app)))


def check_log(path):
    """Nothing in the program's output about accessible objects going wrong."""
    with open(path, errors="replace") as f:
        complaints = [line for line in f if re.search(r"Atk-|atk_|accessib|GLib-GObject", line)]
    if complaints:
        raise Failure("the program complained:\n" + "".join(complaints[:10]))


class HeldService(FakeService):
    """The fake service, whose reply to a held target waits until it is released."""

    def __init__(self, replies, held):
        self.held = {target: threading.Event() for target in held}
        super().__init__(replies, self.answer_when_released)

    def answer_when_released(self, target, connection):
        if target in self.held:
            self.held[target].wait(60)
        self.answer_from_table(target, connection)

    def release(self, target):
        self.held[target].set()


def fake_qq_service(resources):
    with open(os.path.join(resources, "images", "online_reference.gif"), "rb") as f:
        online = f.read()
    replies = {}
    for number in (ONLINE, OFFLINE, STALLED):
        presence, small, large, face = lookup_addresses(number)
        replies[presence] = online if number != OFFLINE else online[:-1] + b"\x3a"
        replies[small] = replies[large] = replies[face] = online
    return HeldService(replies, held=[lookup_addresses(STALLED)[0]])


def accessibility_bus_address():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
    return reply.unpack()[0]


def run(program_path, resources, root):
    templates = load_templates(resources)
    service = fake_qq_service(resources)
    desktop, log = recording_desktop(root)
    environment = program_environment(service, desktop)
    environment.pop("NO_AT_BRIDGE", None)
    process = start_program(program_path, environment, os.path.join(root, "program.log"))
    try:
        program = Program(process)
        main = templates["MainWindow"]
        frame = program.frame(pattern(main["window"]["settings"]["Title"]))
        client, nodes = check_window(frame, main)
        check_tab_pages(client, nodes, main)
        window = wait_for("MainWindow on the display", main_window)
        wait_until_settled(window)
        switch_pages(program, nodes, window)
        expected_records = []
        open_link(nodes, main, log, expected_records)
        look_up(program, nodes, ONLINE, "< 在线 >", log, expected_records)
        stalled_look_up(program, nodes, service, log, expected_records)
        look_up(program, nodes, OFFLINE, "< 不在线 >", log, expected_records)

        # The other windows, opened by their buttons' actions; then all closed, and one
        # opened again: a window built anew has its objects anew.
        others = {t["window"]["settings"]["Title"]: t for t in templates.values()
                  if t is not main}
        buttons = WINDOW_BUTTONS + WINDOW_BUTTONS[:1]
        for index, button in enumerate(buttons):
            title = open_window(program, nodes, button, others)
            check_window(program.frame("^%s$" % re.escape(title)), others[title])
            if index < len(buttons) - 1:
                close_window(program, title)
        titles = sorted(f.get_name() for f in children(program.app))
        if titles != sorted([frame.get_name(), title]):
            raise Failure("windows open at the end: %s" % titles)
        if records(log) != expected_records:
            raise Failure("opened links: %s" % records(log))
        if process.poll() is not None:
            raise Failure("the program ended with %d" % process.returncode)
    finally:
        stop_program(process)
        service.close()
    check_log(os.path.join(root, "program.log"))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    refused = refusal(session=True)
    if refused:
        print(refused)
        return 1
    # The program and this script meet on the session's accessibility bus, whatever an
    # earlier bus left on the display.
    os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus_address()
    return run_in_fresh_folder("accessibility", run, sys.argv[1], sys.argv[2],
                               errors=(GLib.Error,))


if __name__ == "__main__":
    sys.exit(main())
