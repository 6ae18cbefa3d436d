#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or when a
toolkit-free layer includes a toolkit header.

Layers, bottom up: imaging and services (side by side), resources, the control model,
handlers (running handlers one at a time, window descriptions), then two branches: the
controls' toolkit side (controls/widgets and every controls/<kind>/*_widget.*) with app
above it, and windows, which needs no toolkit; main sits on both. Tests, tools,
benchmarks and fuzzers may include anything.

The toolkit-free layers, and the services, are also the portable core that builds for
Windows: no file there includes a toolkit, curl or a system's own header (sockets,
iconv, windows.h, unistd.h), except the platform files listed in PLATFORM_FILES, each
with the headers it may use. docs/porting.md lists the same files.

  tools/check_layers.py [repository root]
"""
import pathlib
import re
import sys

BELOW = {
    "imaging": set(),
    "services": set(),
    "resources": {"services"},
    "model": {"resources", "services", "imaging"},
    "handlers": {"model", "resources", "services", "imaging"},
    "widgets": {"handlers", "model", "resources", "services", "imaging"},
    "app": {"widgets", "handlers", "model", "resources", "services", "imaging"},
    "windows": {"handlers", "model", "resources", "services", "imaging"},
    "main": {"windows", "app", "widgets", "handlers", "model", "resources", "services", "imaging"},
}
TOOLKIT_FREE = {"imaging", "resources", "model", "handlers", "windows"}
TOOLKIT_HEADER = re.compile(r"#\s*include\s*<(wx|gtk|gdk|webkit2|glib|gio|atk|cairo|pango)[/.]")
PORTABLE = TOOLKIT_FREE | {"services"}
# Headers that tie a file to a toolkit, a library of the desktop stack or one system.
PLATFORM_HEADER = re.compile(
    r"#\s*include\s*<(wx|gtk|gdk|webkit2|javascriptcore|libsoup|glib|gio|gobject|atk|at-spi|cairo"
    r"|pango|X11|curl|sys|netinet|arpa|netdb|iconv|unistd|pthread|dlfcn|fcntl|poll|windows"
    r"|winsock2|ws2tcpip|shellapi|wininet|objbase)[/.]")
# The portable core's platform files, and the headers each may include.
PLATFORM_FILES = {
    "services/gbk_iconv.cpp": re.compile(r"<iconv\.h>"),
    "services/gbk_windows.cpp": re.compile(r"<windows\.h>"),
    "services/host_resolution_sockets.cpp":
        re.compile(r"<(sys/socket|netinet/in|netdb|winsock2|ws2tcpip)\.h>"),
    "services/http_transport.cpp": re.compile(r"<curl/curl\.h>"),
    "services/proxy_choice_gio.cpp": re.compile(r"<gio/gio\.h>"),
    "services/open_url.cpp": re.compile(r"<gio/gio\.h>"),
    "services/show_message.cpp": re.compile(r"<wx/msgdlg\.h>"),
}
PROJECT_HEADER = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(path: pathlib.PurePosixPath):
    parts = path.parts
    if not parts:
        return None
    top = parts[0]
    if top == "controls":
        if "widgets" in parts[1:-1] or "_widget." in path.name:
            return "widgets"
        return "model"
    return top if top in BELOW else None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in {".h", ".cpp"} or not file.is_file():
            continue
        relative = pathlib.PurePosixPath(file.relative_to(root).as_posix())
        if relative.parts[0].startswith("build"):
            continue
        layer = layer_of(relative)
        if layer is None:
            continue
        allowed = PLATFORM_FILES.get(str(relative))
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            if layer in TOOLKIT_FREE and TOOLKIT_HEADER.match(line.strip()):
                problems.append(f"{relative}:{number}: {layer} must not use the toolkit: {line.strip()}")
            elif (layer in PORTABLE and PLATFORM_HEADER.match(line.strip()) and
                  not (allowed and allowed.search(line))):
                problems.append(f"{relative}:{number}: a platform header outside the listed "
                                f"platform files: {line.strip()}")
            match = PROJECT_HEADER.match(line.strip())
            if not match:
                continue
            target = layer_of(pathlib.PurePosixPath(match.group(1)))
            if target is None or target == layer:
                continue
            if target not in BELOW[layer]:
                problems.append(f"{relative}:{number}: {layer} includes {target}, a layer above: "
                                f"{match.group(1)}")
    for listed in PLATFORM_FILES:
        if not (root / listed).is_file():
            problems.append(f"{listed}: listed as a platform file but missing")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point the wrong way")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
