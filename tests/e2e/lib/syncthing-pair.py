#!/usr/bin/env python3
"""Two Syncthing instances that know only each other, on 127.0.0.1, for the end-to-end
runs: global discovery, local discovery, relays, NAT traversal, STUN, usage reporting,
crash reporting and upgrades off; one folder shared. The REST calls the runs need.

  syncthing-pair.py configure WORK FOLDER_A FOLDER_B   homes WORK/st-a, WORK/st-b;
                                                       prints shell assignments
  syncthing-pair.py wait-connected GUI KEY DEVICE SECONDS
  syncthing-pair.py pause GUI KEY FOLDER true|false
  syncthing-pair.py scan GUI KEY FOLDER
  syncthing-pair.py up GUI KEY SECONDS                 the REST API answers
"""
import json
import os
import socket
import subprocess
import sys
import time
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "plenna"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def generate(home):
    out = subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder"],
                         capture_output=True, text=True, check=True, timeout=60)
    for line in (out.stdout + out.stderr).splitlines():
        if "Device ID:" in line:
            return line.split("Device ID:")[1].strip()
    raise SystemExit("syncthing generate printed no device id")


def set_text(parent, tag, text):
    node = parent.find(tag)
    if node is None:
        node = ET.SubElement(parent, tag)
    node.text = text


def configure_home(home, own_id, own_port, gui_port, other_id, other_port, folder):
    path = os.path.join(home, "config.xml")
    tree = ET.parse(path)
    root = tree.getroot()
    gui = root.find("gui")
    set_text(gui, "address", "127.0.0.1:%d" % gui_port)
    key = gui.find("apikey").text
    options = root.find("options")
    for tag, value in [("listenAddress", "tcp://127.0.0.1:%d" % own_port),
                       ("globalAnnounceServer", ""),
                       ("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"),
                       ("relaysEnabled", "false"), ("natEnabled", "false"),
                       ("urAccepted", "-1"), ("autoUpgradeIntervalH", "0"),
                       ("startBrowser", "false"), ("crashReportingEnabled", "false"),
                       ("stunKeepaliveStartS", "0"), ("stunServer", ""),
                       ("announceLANAddresses", "false"), ("reconnectionIntervalS", "1")]:
        set_text(options, tag, value)
    other = ET.SubElement(root, "device", id=other_id, name="other", compression="metadata",
                          introducer="false")
    ET.SubElement(other, "address").text = "tcp://127.0.0.1:%d" % other_port
    shared = ET.Element("folder", id=FOLDER_ID, label="Plenna", path=folder,
                        type="sendreceive", rescanIntervalS="3", fsWatcherEnabled="true",
                        fsWatcherDelayS="1", ignorePerms="false", autoNormalize="true")
    for device in (own_id, other_id):
        ET.SubElement(shared, "device", id=device, introducedBy="")
    ET.SubElement(shared, "maxConflicts").text = "10"
    root.insert(0, shared)
    tree.write(path)
    return key


def configure(work, folder_a, folder_b):
    homes = [os.path.join(work, "st-a"), os.path.join(work, "st-b")]
    ids = [generate(home) for home in homes]
    ports = [free_port() for _ in range(4)]
    keys = [configure_home(homes[0], ids[0], ports[0], ports[2], ids[1], ports[1], folder_a),
            configure_home(homes[1], ids[1], ports[1], ports[3], ids[0], ports[0], folder_b)]
    for i, name in enumerate("AB"):
        print("ST_%s_HOME=%s" % (name, homes[i]))
        print("ST_%s_ID=%s" % (name, ids[i]))
        print("ST_%s_GUI=127.0.0.1:%d" % (name, ports[2 + i]))
        print("ST_%s_KEY=%s" % (name, keys[i]))


def rest(gui, key, method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request("http://%s%s" % (gui, path), data=data, method=method,
                                     headers={"X-API-Key": key, "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=5) as response:
        text = response.read().decode()
        return json.loads(text) if text.strip().startswith(("{", "[")) else text


def until(seconds, condition):
    deadline = time.time() + float(seconds)
    while time.time() < deadline:
        try:
            if condition():
                return True
        except OSError:
            pass
        time.sleep(0.2)
    return False


def main(argv):
    command = argv[1]
    if command == "configure":
        configure(*argv[2:5])
    elif command == "up":
        gui, key, seconds = argv[2:5]
        sys.exit(0 if until(seconds, lambda: rest(gui, key, "GET", "/rest/system/ping")) else 1)
    elif command == "wait-connected":
        gui, key, device, seconds = argv[2:6]
        connected = lambda: rest(gui, key, "GET", "/rest/system/connections")[
            "connections"].get(device, {}).get("connected")
        sys.exit(0 if until(seconds, connected) else 1)
    elif command == "pause":
        gui, key, folder, paused = argv[2:6]
        rest(gui, key, "PATCH", "/rest/config/folders/" + folder, {"paused": paused == "true"})
    elif command == "scan":
        gui, key, folder = argv[2:5]
        rest(gui, key, "POST", "/rest/db/scan?folder=" + folder)
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
