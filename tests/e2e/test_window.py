"""The helper's window end to end: rows, keys, geometry and pixels."""
import re
import subprocess
import time
from pathlib import Path

import pyatspi
import pytest
from Xlib import X

from helper import TEXT_ROLES, stays, wait_until
from product import NAMES, PANEL, TITLE
from processes import running_from

RESOURCES = Path(__file__).resolve().parents[2] / "resources"


def versions(text):
    return "\n\n".join(f"Version: {text}" for _ in range(3))


MODULE_CASES = [
    ("plain", b"Quillmark 1.2.3 (x64)\n", {}, versions("1.2.3 (x64)")),
    ("internal build", b"tool 1.2.3 (x64) INTERNAL extra\r\n", {}, versions("1.2.3 (x64) [IB]")),
    ("marker before version", b"(x64) 1.2.3\n", {}, versions("1.2.3")),
    ("exit -1", b"1.2.3\n", {"exit": 255}, versions("Access denied!")),
    ("other exit status", b"tool 2.0\n", {"exit": 3}, versions("2.0")),
    ("prints nothing", b"", {}, versions("Access denied!")),
    ("empty first line", b"\nsecond 9.9\n", {}, versions("")),
    ("carriage returns only", b"tool 4.5\rtool 9\r", {}, versions("4.5")),
    ("ampersand", b"R&D 1.0&2\n", {}, versions("1.0&2")),
    ("latin-1 bytes", b"tool v\xfc1\n", {}, versions("v\u00fc1")),
    ("no line end", b"tool 7.1", {}, versions("7.1")),
]


@pytest.mark.parametrize("output,config,expected", [c[1:] for c in MODULE_CASES],
                         ids=[c[0] for c in MODULE_CASES])
def test_module_rows(install, run_helper, output, config, expected):
    install.add_module(output, **config)
    helper = run_helper(install.folder)
    window = helper.window()
    assert helper.module_columns() == (NAMES, expected)
    assert len(install.module_runs()) == 3
    args = install.module_runs()[0].split("\t")
    assert args[:2] == [str(install.module), "--version"]
    assert args[2] == str(install.folder)
    helper.close_box(window)
    assert helper.wait() == 255


def test_hung_module_uses_up_the_budget_and_is_ended(install, run_helper):
    install.add_module(b"tool 5.0\n", sleep_ms=60000, sleep_runs=1)
    helper = run_helper(install.folder)
    window = helper.window(timeout=30)
    assert helper.window_seconds < 13
    names, texts = helper.module_columns()
    # The runs go side by side: the two beside the hung one answer.
    assert sorted(texts.split("\n\n")) == ["Version: 5.0", "Version: 5.0", "Version: Access denied!"]
    assert len(install.module_runs()) == 3
    assert wait_until(lambda: not running_from(install.module), 5)
    helper.close_box(window)
    assert helper.wait() == 255


def test_module_that_cannot_start_reads_access_denied_and_is_reported(install, run_helper):
    install.module.write_text("not a program")
    install.module.chmod(0o644)
    helper = run_helper(install.folder)
    helper.window()
    assert helper.module_columns() == (NAMES, versions("Access denied!"))
    errors = helper.labels(timeout=10)
    assert any("Execution of command" in text and str(install.module) in text for text in errors)


@pytest.mark.parametrize("how", ["Escape", "OK", "close box"])
def test_escape_ok_and_close_box_end_the_helper(install, run_helper, how):
    install.add_module()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    if how == "Escape":
        helper.press(window, "Escape")
    elif how == "OK":
        helper.click(window, 570, 524)
    else:
        helper.close_box(window)
    assert helper.wait(timeout=10) == 255
    assert helper.stderr == b""


def test_holding_alt_underlines_oks_mnemonic_and_alt_o_ends_the_helper(install, run_helper, wm_x):
    """As the desktop shows mnemonics, while Alt is held down (real key
    events, as a keyboard gives them)."""
    install.add_module()
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    helper.module_columns()
    assert wait_until(lambda: wm_x.screen.active() == window.id, 5)
    [ok] = [n for n in helper.walk(TITLE) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK"]
    extents = ok.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    left, top = wm_x.screen.client_rect(window)[:2]

    def lit():
        rows = wm_x.screen.pixels(left + extents.x, top + extents.y, extents.width, extents.height)
        return {(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if min(p) >= 110}

    def underline(before):
        """The longest run of pixels lit on one row that were not before."""
        new = lit() - before
        return max((sum(1 for x in range(extents.width) if (x, y) in new) for y in range(extents.height)),
                   default=0)

    at_rest = lit()
    helper.xdotool("keydown", "alt")
    try:
        assert wait_until(lambda: underline(at_rest) >= 5, 5), underline(at_rest)
    finally:
        helper.xdotool("keyup", "alt")
    assert wait_until(lambda: lit() == at_rest, 5)
    helper.xdotool("key", "alt+o")
    assert helper.wait(timeout=10) == 255


@pytest.mark.parametrize("keys", ["ctrl+c", "ctrl+Insert"])
def test_the_facts_can_be_copied_for_another_program(install, run_helper, keys):
    """Ctrl+C puts the title, each row as shown (a failed one too) and the
    about line on the clipboard, where another client reads them; no other
    key changes, and the window stays."""
    install.add_module(answers=[b"Merrow Quillmark Server 14.2.0.1187 (x64)\n", b""])
    helper = run_helper(install.folder)
    window = helper.window()
    names, versions = helper.module_columns()
    helper.press(window, keys)

    def clipboard():
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=helper.env,
                             capture_output=True, timeout=10)
        return out.returncode == 0 and out.stdout.decode("utf-8")

    copied = wait_until(clipboard, 10)
    shown = versions.split("\n\n")
    rows = [f"{name}: {version}" for name, version in zip(names.split("\n\n"), shown)]
    about = next(text for text in helper.labels() if text.startswith("Merrow Software"))
    assert copied == "\n".join([TITLE, *rows, about]) + "\n", copied
    assert not helper.ended()
    helper.close_box(window)
    assert helper.wait() == 255


def test_every_clipboard_target_offered_gives_the_text(install, run_helper):
    """A client that asks for any target the clipboard offers gets the text:
    UTF-8 as it is, STRING in Latin-1, with "..." for the ellipsis and "?"
    for what Latin-1 cannot hold."""
    install.add_module(b"Quillmark 14.2\xe2\x80\xa6\xe2\x82\xac (x64)\n")
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    helper.press(window, "ctrl+c")

    def read(target):
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], env=helper.env,
                             capture_output=True, timeout=10)
        return out.stdout if out.returncode == 0 else None

    targets = wait_until(lambda: read("TARGETS"), 10)
    assert targets, "nothing on the clipboard"
    offered = set(targets.decode().split())
    text_targets = offered - {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"}
    assert text_targets == {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}, offered
    utf8 = read("UTF8_STRING").decode("utf-8")
    assert "Version: 14.2\u2026\u20ac (x64)" in utf8, utf8
    # Lines in text/plain end in CR LF, as its MIME type has them.
    assert read("text/plain;charset=utf-8").decode("utf-8").replace("\r\n", "\n") == utf8
    assert read("STRING") == utf8.replace("\u2026", "...").replace("\u20ac", "?").encode("latin-1")
    helper.close_box(window)
    assert helper.wait() == 255


def test_second_helper_of_the_same_user_ends_silently(install, run_helper):
    install.add_module()
    first = run_helper(install.folder)
    window = first.window()
    second = run_helper(install.folder)
    assert second.wait(timeout=10) == 255
    assert (second.stdout, second.stderr) == (b"", b"")
    assert [w.id for w in first.screen.find(TITLE)] == [window.id]
    first.close_box(window)
    assert first.wait() == 255
    third = run_helper(install.folder)
    third.window()


def test_without_a_window_manager_a_second_start_raises_the_first_and_gives_it_the_focus(install, run_helper,
                                                                                         plain_x):
    """With no window manager to ask, a second start raises the first
    helper's window above another program's and gives it the keyboard."""
    install.add_module()
    first = run_helper(install.folder)
    window = first.window()
    first.module_columns()
    screen = plain_x.screen
    other = screen.root.create_window(0, 0, 900, 800, 0, X.CopyFromParent)
    other.map()
    screen.display.sync()

    def stacked_above(upper, lower):
        order = [child.id for child in screen.root.query_tree().children]
        return order.index(upper.id) > order.index(lower.id)

    assert wait_until(lambda: stacked_above(other, window), 5)
    other.set_input_focus(X.RevertToParent, X.CurrentTime)
    screen.display.sync()
    second = run_helper(install.folder)
    assert second.wait(timeout=10) == 255
    assert wait_until(lambda: stacked_above(window, other), 5)
    assert wait_until(lambda: screen.display.get_input_focus().focus.id == window.id, 5), \
        screen.display.get_input_focus().focus
    other.destroy()
    first.close_box(window)
    assert first.wait() == 255


def read_xpm(path):
    text = path.read_text()
    strings = re.findall(r'"([^"]*)"', text)
    width, height, count, chars = map(int, strings[0].split())
    colours = {}
    for line in strings[1:1 + count]:
        code, rest = line[:chars], line[chars:].split()
        colours[code] = tuple(int(rest[-1][i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + count:1 + count + height]
    return lambda x, y: colours[rows[y][x * chars:(x + 1) * chars]]


@pytest.mark.parametrize("with_wm", [False, True], ids=["no window manager", "openbox"])
def test_screenshot_geometry_frame_and_banner(install, run_helper, plain_x, wm_x, with_wm,
                                              tmp_path):
    x = wm_x if with_wm else plain_x
    install.add_module()
    helper = run_helper(install.folder, x=x)
    window = helper.window()
    helper.module_columns()
    screen = x.screen

    def placed():
        return screen.outer_rect(window) == (50, 50, 644, 580)
    assert wait_until(placed, 5), screen.outer_rect(window)
    left, top, width, height = screen.client_rect(window)
    if with_wm:
        assert (width, height) != (644, 580)

    pixels = screen.pixels(left, top, width, height)
    panel, frame = PANEL, (66, 66, 66)
    # Left strip, the untouched gap at x 9 and the fill, below the banner.
    assert pixels[350][4] == frame
    assert pixels[412][9] == panel
    assert pixels[412][300] == panel
    assert pixels[540][300] == panel
    # The right strip sits at the outer width, so a frame moves it partly out of view.
    assert pixels[350][width - 3] == frame
    assert pixels[350][630] == panel
    banner = read_xpm(RESOURCES / "banner.xpm")
    for bx, by in [(0, 0), (100, 100), (321, 111), (500, 200), (641, 317)]:
        assert pixels[by][bx] == banner(bx, by), (bx, by)

    helper.close_box(window)
    assert helper.wait() == 255


def test_window_cannot_be_resized(install, run_helper, wm_x):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    _, _, width, height = wm_x.screen.client_rect(window)
    assert wm_x.screen.size_hints(window) == (width, height, width, height)
    # Asking for another size changes nothing.
    helper.xdotool("windowsize", window.id, 900, 800)
    assert stays(lambda: wm_x.screen.outer_rect(window)[2:] == (644, 580), 0.5), wm_x.screen.outer_rect(window)
    helper.close_box(window)
    assert helper.wait() == 255


def test_about_line_keeps_to_the_bottom_edge(install, run_helper, wm_x):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    app = helper.accessible_app()
    helper.module_columns()
    left, top, width, height = wm_x.screen.client_rect(window)

    def about_top():
        frame = app.getChildAtIndex(0)
        stack = [frame]
        while stack:
            node = stack.pop()
            if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Merrow Software"):
                return node.queryComponent().getExtents(0).y
            stack.extend(node.getChildAtIndex(j) for j in range(node.childCount))
    assert wait_until(lambda: about_top() == top + height - 14, 5), (about_top(), top, height)
    helper.close_box(window)
    helper.wait()


def test_a_move_by_the_user_right_after_showing_stays(install, run_helper, wm_x):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    assert wait_until(lambda: wm_x.screen.outer_rect(window) == (50, 50, 644, 580), 5)
    # Dragged at once, as the window manager moves a window for its user.
    subprocess.run(["wmctrl", "-r", TITLE, "-e", "0,300,200,-1,-1"], env=helper.env, check=True)
    assert wait_until(lambda: wm_x.screen.outer_rect(window)[:2] == (300, 200), 5)
    assert stays(lambda: wm_x.screen.outer_rect(window) == (300, 200, 644, 580), 2.5), \
        wm_x.screen.outer_rect(window)
    helper.close_box(window)
    assert helper.wait() == 255


@pytest.mark.parametrize("button", [(570, 485, 120, 20), (570, 524, 120, 23)], ids=["Start Server", "OK"])
def test_button_stays_dark_with_a_white_label_under_the_pointer(install, run_helper, wm_x, button):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    helper.module_columns()
    left, top, _, _ = wm_x.screen.client_rect(window)
    middle_x, middle_y, width, height = button
    x, y = left + middle_x - width // 2, top + middle_y - height // 2
    at_rest = wm_x.screen.button_face_and_label(x, y, width, height)
    wm_x.screen.hover(helper.env, left + middle_x, top + middle_y)
    hovered = wm_x.screen.button_face_and_label(x, y, width, height)
    for face, brightest in (at_rest, hovered):
        assert face == PANEL, (at_rest, hovered)
        assert brightest >= 3 * 230, (at_rest, hovered)
    helper.xdotool("mousemove", 5, 5)
    assert helper.close(window) == 255


def test_the_accessibility_tree_names_the_banner_and_each_module_with_its_version(install, run_helper):
    install.add_module(answers=[b"Merrow Quillmark Server 14.2.0.1187 (x64)\n",
                                b"Merrow Tessivo Add-on CLI 3.1.0.44 (x64)\n",
                                b"Merrow Quillmark Dispatcher 9.0.0.7 (x64)\n"])
    helper = run_helper(install.folder)
    window = helper.window()
    names, versions = helper.module_columns()
    # The window still shows two columns.
    assert names == NAMES
    # The three runs go side by side, so which row gets which answer is
    # theirs to decide.
    shown = versions.split("\n\n")
    assert sorted(shown) == ["Version: 14.2.0.1187 (x64)", "Version: 3.1.0.44 (x64)", "Version: 9.0.0.7 (x64)"]
    # A reader goes through the window in order, passing over what is redundant.
    heard = [(node.getRole(), node.name) for node in helper.walk(TITLE)
             if node.name and node.getRole() != pyatspi.ROLE_REDUNDANT_OBJECT]
    spoken = [name for _, name in heard]
    assert ((pyatspi.ROLE_ICON, "Merrow Quillmark Server") in heard
            or (pyatspi.ROLE_IMAGE, "Merrow Quillmark Server") in heard), heard
    # Each row once, in row order, with its own version.
    rows = [spoken.index(f"{name}, {version}") for name, version in zip(names.split("\n\n"), shown)]
    assert spoken.index("Modules") < rows[0] < rows[1] < rows[2] < spoken.index("Server"), spoken
    assert not any(name.startswith("Version: ") for name in spoken), spoken
    helper.close_box(window)
    assert helper.wait() == 255


def test_the_accessibility_tree_has_one_line_a_row_and_no_blank_line(install, run_helper):
    """What a screen reader's review of the window by lines (Orca's flat
    review) reads: every text object's lines, the objects on one height
    joined into one line. Each module row is one such line, its name then
    its version, and no text has an empty line, which the review would stop
    at as blank."""
    install.add_module()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    texts = [(name, rect) for role, name, rect, _ in helper.layout() if role in TEXT_ROLES]
    assert not [name for name, _ in texts if any(not line.strip() for line in name.split("\n"))], texts
    lines = {}
    for name, rect in sorted(texts, key=lambda t: t[1][0]):
        if "\n" not in name:
            lines.setdefault(rect[1], []).append(name)
    rows = [" ".join(line) for line in lines.values() if line[0] in NAMES.split("\n\n")]
    assert rows == [f"{name} Version: 14.2.0.1187 (x64)" for name in NAMES.split("\n\n")], lines
    helper.close_box(window)
    assert helper.wait() == 255


# Each relation a reader follows and the one that answers it at the other end.
ANSWERING_RELATION = {
    pyatspi.RELATION_LABEL_FOR: pyatspi.RELATION_LABELLED_BY,
    pyatspi.RELATION_LABELLED_BY: pyatspi.RELATION_LABEL_FOR,
    pyatspi.RELATION_DESCRIPTION_FOR: pyatspi.RELATION_DESCRIBED_BY,
    pyatspi.RELATION_DESCRIBED_BY: pyatspi.RELATION_DESCRIPTION_FOR,
    pyatspi.RELATION_CONTROLLER_FOR: pyatspi.RELATION_CONTROLLED_BY,
    pyatspi.RELATION_CONTROLLED_BY: pyatspi.RELATION_CONTROLLER_FOR,
    pyatspi.RELATION_MEMBER_OF: pyatspi.RELATION_MEMBER_OF,
}


def relations(node):
    return [(r.getRelationType(), [r.getTarget(i) for i in range(r.getNTargets())]) for r in node.getRelationSet()]


def test_the_accessibility_tree_relates_the_guidance_to_nothing_and_every_relation_both_ways(install, run_helper):
    """A reader leaves a label related to a control out of what it reads as
    the window appears: the guidance, which the toolkit made Start Server's
    label as it ordered the controls, went unheard; Start Server had no
    relation back. The guidance stays Start Server's description."""
    install.add_module()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    nodes = list(helper.walk(TITLE))
    [guidance] = [n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("Please use")]
    [start] = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Start Server"]
    assert relations(guidance) == [] and relations(start) == []
    assert start.description == guidance.name.replace(" \n", " ")
    for node in nodes:
        for kind, targets in relations(node):
            for target in targets:
                answering = ANSWERING_RELATION.get(kind)
                assert answering is None or any(k == answering and node in t for k, t in relations(target)), \
                    (node.name, kind, target.name)
    helper.close_box(window)
    assert helper.wait() == 255
