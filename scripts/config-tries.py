#!/usr/bin/env python3
"""Tries Config.xml the way concurrent users and crashes would, and prints the figures.

    scripts/config-tries.py [BUILD_DIR] [--rounds N] [--kills N]

Runs the built vantiro_setup and the shared services' test helper (stores as the main
program and as the wizard make them) in a private sandbox:
  - setups at once: rounds of two setups on an empty folder with stores running; counts the
    rounds whose file holds pluginlist or user more than once, or does not parse;
  - concurrent stores: processes counting up the user entry; counts lost updates;
  - kills during the first write (no Config.xml yet) and during later writes: each writer
    is killed with SIGKILL at a random moment; counts the files left empty or torn.
Long runs belong here rather than in the test suite.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree


def sandbox_environment(root):
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"), ("XDG_CONFIG_DIRS", "etc-xdg"),
                      ("XDG_RUNTIME_DIR", "run"), ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data")):
        path = os.path.join(root, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        os.chmod(path, 0o700)
        env[name] = path
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def state_of(path):
    """'none', 'empty', 'torn' or 'whole' for the file at path."""
    if not os.path.exists(path):
        return "none"
    if os.path.getsize(path) == 0:
        return "empty"
    try:
        ElementTree.parse(path)
    except ElementTree.ParseError:
        return "torn"
    return "whole"


def count_elements(path, tag):
    return sum(1 for element in ElementTree.parse(path).getroot().iter() if element.tag.split("}")[-1] == tag)


class Tries:
    def __init__(self, build, root):
        self.setup = os.path.join(build, "stage/bin/vantiro_setup")
        self.helper = os.path.join(build, "tests/shared/shared_test_helper")
        self.root = root
        self.env = sandbox_environment(root)
        self.serial = 0

    def fresh_dir(self):
        self.serial += 1
        path = os.path.join(self.root, "install-%d" % self.serial)
        os.makedirs(path)
        return path

    def start(self, *args):
        return subprocess.Popen(list(args), env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def setups_at_once(self, rounds):
        duplicated = unreadable = failed = 0
        for _ in range(rounds):
            folder = self.fresh_dir()
            config = os.path.join(folder, "Config.xml")
            writers = [self.start(self.helper, "store", config, "5"), self.start(self.helper, "count", config, "5")]
            setups = [self.start(self.setup, "--install-dir", folder, "--no-register") for _ in range(2)]
            failed += sum(1 for p in setups if p.wait() != 0)
            for p in writers:
                p.wait()
            if state_of(config) != "whole":
                unreadable += 1
            elif count_elements(config, "pluginlist") > 1 or count_elements(config, "user") > 1:
                duplicated += 1
        print("setups at once: %d rounds of 2 setups with 2 stores running: %d with duplicates, %d unreadable, "
              "%d setups failed" % (rounds, duplicated, unreadable, failed))
        return duplicated + unreadable + failed

    def concurrent_stores(self, processes, cycles):
        folder = self.fresh_dir()
        config = os.path.join(folder, "Config.xml")
        with open(config, "w") as file:
            file.write('<CONFIG xmlns="Vantiro Configuration Document"><user name="0"/></CONFIG>')
        writers = [self.start(self.helper, "count", config, str(cycles)) for _ in range(processes)]
        failed = sum(1 for p in writers if p.wait() != 0)
        value = int(ElementTree.parse(config).getroot().find("{*}user").get("name"))
        lost = processes * cycles - value
        print("concurrent stores: %d processes x %d cycles: %d lost updates, %d failed" % (processes, cycles, lost, failed))
        return lost + failed

    def kills(self, kills, first):
        states = {"none": 0, "empty": 0, "torn": 0, "whole": 0}
        missing_defaults = 0
        for i in range(kills):
            folder = self.fresh_dir()
            config = os.path.join(folder, "Config.xml")
            if not first:
                subprocess.run([self.setup, "--install-dir", folder, "--no-register"], env=self.env, check=True)
            kind = i % 3
            if kind == 0:
                writer = self.start(self.setup, "--install-dir", folder, "--no-register")
            elif kind == 1:
                writer = self.start(self.helper, "store", config, "1" if first else "1000")
            else:
                writer = self.start(self.helper, "count", config, "1" if first else "1000")
            time.sleep(random.uniform(0.0, 0.06 if first else 0.3))
            writer.send_signal(signal.SIGKILL)
            writer.wait()
            states[state_of(config)] += 1
            if first:
                # What the next setup makes of what the kill left.
                subprocess.run([self.setup, "--install-dir", folder, "--no-register"], env=self.env)
                if state_of(config) != "whole" or count_elements(config, "user") + count_elements(config, "CKL") == 0:
                    missing_defaults += 1
        which = "first" if first else "later"
        print("kills during %s writes: %d kills: %d left no file, %d empty, %d torn, %d whole%s"
              % (which, kills, states["none"], states["empty"], states["torn"], states["whole"],
                 ", %d without any configuration after the next setup" % missing_defaults if first else ""))
        return states["empty"] + states["torn"] + missing_defaults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--kills", type=int, default=150)
    options = parser.parse_args()
    root = tempfile.mkdtemp(prefix="vantiro-tries-")
    try:
        tries = Tries(os.path.abspath(options.build), root)
        faults = tries.setups_at_once(options.rounds)
        faults += tries.concurrent_stores(4, 160)
        faults += tries.kills(options.kills, first=True)
        faults += tries.kills(options.kills, first=False)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
