"""Reads the running diary over the AT-SPI bus as a screen reader does, and drives it
with the keyboard alone (xdotool), listening to what it announces.

  diary_atspi.py

The diary runs with its clock at 31 December 2026; the 2025 year file holds "walk" on
30 December.
Prints what it reads and exits 1 naming every fault.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

faults = []
told = []  # (event type, role, name) as they came


def fault(text):
    print("FAULT:", text)
    faults.append(text)


def pump(seconds):
    """Lets the bus deliver what the diary sent meanwhile."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def listen(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:
        return
    if event.type.startswith("object:state-changed:focused") and event.detail1 != 1:
        return
    told.append((event.type, role, name))


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_frame(title, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for i in range(app.childCount):
                frame = app.getChildAtIndex(i)
                if frame is not None and frame.name == title:
                    return frame
        pump(0.3)
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def keys(*names, window=None):
    if window is not None:
        subprocess.run(["xdotool", "search", "--name", window, "windowactivate", "--sync"],
                       check=False, capture_output=True)
        pump(0.3)
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)
        pump(0.15)
    pump(0.5)


def heard(event_prefix, role, pattern, since):
    return any(t.startswith(event_prefix) and r == role and re.fullmatch(pattern, n or "")
               for t, r, n in told[since:])


def check_week_window(frame):
    week = "Week of 27 December 2026 to 2 January 2027"
    print(f"frame {frame.name!r}: {frame.description!r}")
    if frame.description != week:
        fault(f"the week window says {frame.description!r}, not {week!r}")
    nodes = list(walk(frame))
    named = {(n.getRoleName(), n.name) for n in nodes}
    for role, name in [("panel", week), ("push button", "Previous week"),
                       ("push button", "Next year"), ("text", "Thursday 31 December 2026"),
                       ("text", "Saturday 2 January 2027"), ("menu bar", "")]:
        if (role, name) not in named:
            fault(f"no {role} named {name!r}")
    # The program's own names for its views are never heard.
    for node in nodes:
        if re.fullmatch(r"(text|view|scrl)(sun|mon|tue|wed|thu|fri|sat)|menubar|Timer|PnTitle|"
                        r"recoverypulse|scrlFile|FileView|textFile", node.name or ""):
            fault(f"a {node.getRoleName()} is named by its view name {node.name!r}")

    tables = [n for n in nodes if n.getRoleName() == "table"]
    print("calendars:", [t.name for t in tables])
    if [t.name for t in tables] != ["November 2026", "December 2026", "January 2027"]:
        fault("the calendars are not the tables of November, December and January")
        return
    december = tables[1]
    table = december.queryTable()
    if (table.nRows, table.nColumns) != (5, 7):
        fault(f"December 2026 has {table.nRows} rows and {table.nColumns} columns, not 5 and 7")
    cell = table.getAccessibleAt(4, 4)
    print(f"December row 5, Thursday: {cell.name!r} ({cell.description!r})")
    if cell.name != "Thursday 31 December 2026" or "today" not in cell.description:
        fault("the cell of 31 December is not named by its date and marked as today")
    header = table.getColumnHeader(0)
    if header is None or header.name != "Sunday":
        fault("the first column's header is not Sunday")
    labels = [n.name for n in walk(december) if n.getRoleName() == "label"]
    if labels != ["Thursday 31 December 2026"]:
        fault(f"the calendar's header reads {labels}, not today's date")


def check_focus_walk(frame):
    # Control-Tab from Thursday's pane: Friday, Saturday, the six buttons, the calendars.
    shown = frame.description
    since = len(told)
    keys("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", window="^Plenna Diary$")
    if not heard("object:state-changed:focused", "push button", "Previous week", since):
        fault("the focus on the first title bar button was not told")
    since = len(told)
    keys(*["ctrl+Tab"] * 6)
    # November's cursor starts on the current date's day, the month's last.
    if not heard("object:state-changed:focused", "table cell", "Monday 30 November 2026", since):
        fault("the focus on the first calendar was not told as its cursor's day")
    keys("ctrl+Tab")  # December, the cursor on today
    since = len(told)
    keys("Right")
    if not heard("object:state-changed:focused", "table cell", "Friday 1 January 2027", since):
        fault("the cursor's move to 1 January 2027 was not told")
    print("focus told:", [n for t, r, n in told if "focused" in t][-6:])
    # Passing over the title bar's buttons presses none of them.
    if frame.description != shown:
        fault(f"walking the focus changed the shown week to {frame.description!r}")


def check_find_in_all_years():
    keys("ctrl+shift+f", window=r"^2026\.pn$")
    frame = find_frame("Find in All Years", 10)
    if frame is None:
        fault("no Find in All Years window")
        return
    nodes = list(walk(frame))
    fields = [n for n in nodes if n.getRoleName() == "text" and n.name == "Find"]
    if not fields:
        fault("the search field is not named by its label Find")
    statuses = [n for n in nodes if n.getRoleName() == "status bar"]
    if not statuses:
        fault("no status for the number of matches")
    since = len(told)
    subprocess.run(["xdotool", "type", "--delay", "30", "walk"], check=True)
    keys("Return")
    pump(1.5)
    if not heard("object:property-change:accessible-name", "status bar", "1 match", since):
        fault("the end of the search was not announced as '1 match'")
    since = len(told)
    keys("Tab", "Tab", "Tab")
    if not heard("object:state-changed:focused", "list item", r"\d{4} Dec 30 Tue .*walk.*", since):
        fault("the match list's chosen line was not told when it took the focus: "
              f"{told[since:]}")
    keys("Escape")
    if "showing" in states(frame):
        fault("Escape did not close Find in All Years")


def check_preferences():
    # Alt and Option's letter, then Preference...'s.
    keys("alt+p", "p", window="^Plenna Diary$")
    frame = find_frame("Preference", 10)
    if frame is None:
        fault("no Preference window")
        return
    nodes = list(walk(frame))
    radios = {n.name: "checked" in states(n) for n in nodes if n.getRoleName() == "radio button"}
    print("date radio buttons:", radios)
    if radios != {"Date in Japanese": False, "Date in English": True}:
        fault("the date boxes are not a radio pair with English chosen")
    keys("Escape")


def main():
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused",
                                           "object:property-change:accessible-name")
    frame = find_frame("Plenna Diary")
    if frame is None:
        print("no diary window on the accessibility bus")
        return 1
    pump(1)
    check_week_window(frame)
    check_focus_walk(frame)
    check_find_in_all_years()
    check_preferences()
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
