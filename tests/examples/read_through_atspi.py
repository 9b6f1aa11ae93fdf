"""Reads a running program as a screen reader does, over the AT-SPI bus.

  read_through_atspi.py FRAME [--text PIECE]... [--control ROLE:NAME[:STATE]]...

Waits for a window (frame) of that title, then checks that a text object in it holds
each PIECE (counted in characters, as the bus counts) and that each control is there
by its role and name, on the screen inside its window, with the state when given.
Exits 1 and says what is missing otherwise.
"""
import argparse
import sys
import time

import pyatspi


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_frame(title, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for node in walk(app):
                if node.getRoleName() == "frame" and node.name == title:
                    return app, node
        time.sleep(0.3)
    return None, None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def inside(inner, outer):
    a = inner.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    b = outer.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (a.width > 0 and a.height > 0 and a.x >= b.x and a.y >= b.y
            and a.x + a.width <= b.x + b.width and a.y + a.height <= b.y + b.height)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("frame")
    parser.add_argument("--text", action="append", default=[])
    parser.add_argument("--control", action="append", default=[])
    parser.add_argument("--timeout", type=float, default=15)
    args = parser.parse_args()

    app, frame = find_frame(args.frame, args.timeout)
    if frame is None:
        print(f"no window {args.frame!r} on the accessibility bus")
        return 1
    print(f"{app.name!r}: frame {frame.name!r}")
    faults = []
    nodes = list(walk(frame))

    texts = [n for n in nodes if n.getRoleName() == "text"]
    for piece in args.text:
        found = False
        for node in texts:
            text = node.queryText()
            whole = text.getText(0, -1)
            if text.characterCount != len(whole):
                faults.append(f"{node.name!r} counts {text.characterCount} characters "
                              f"for a text of {len(whole)}")
            at = whole.find(piece)
            if at >= 0 and text.getText(at, at + len(piece)) == piece:
                found = True
        print(f"text {piece!r}: {'read' if found else 'MISSING'}")
        if not found:
            faults.append(f"no text object holds {piece!r}")

    for wanted in args.control:
        role, name, *state = wanted.split(":")
        matches = [n for n in nodes if n.getRoleName() == role and n.name == name]
        if not matches:
            faults.append(f"no {role} named {name!r}")
            print(f"{role} {name!r}: MISSING")
            continue
        node = matches[0]
        have = states(node)
        print(f"{role} {name!r}: {sorted(have)}")
        if state and state[0] not in have:
            faults.append(f"{role} {name!r} is not {state[0]}")
        if "showing" in have and not inside(node, frame):
            faults.append(f"{role} {name!r} stands outside its window")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
