#!/usr/bin/env python3
"""Tries Config.xml the way concurrent users and crashes would, and prints the figures.

    scripts/config-tries.py [BUILD_DIR] [--rounds N] [--kills N] [--full-disk-rounds N]

Runs the built vantiro_setup and the shared services' test helper (stores as the main
program and as the wizard make them) in a private sandbox:
  - setups at once: rounds of two setups on an empty folder with stores running; counts the
    rounds whose file holds pluginlist or user more than once, or does not parse;
  - concurrent stores: processes counting up the user entry; counts lost updates;
  - kills during the first write (no Config.xml yet) and during later writes: each writer
    is killed with SIGKILL at a random moment; counts the files left empty or torn;
  - full disk: stores, rewrites and conversions (vantiro convert onto an existing output)
    under a random file size limit, and, where this user may mount, on a tmpfs filled to the
    last byte; counts the files left empty or torn, the writes that failed yet changed the
    file, and those that reported success but left the old one;
  - umask 000: setups (per-user and machine-wide), an account stored and a first write, all
    under umask 000; counts the folders and files left more open than they should be;
  - other users (as root, with the user nobody): a registry store, Config.xml, the key and
    an object library planted or left open to nobody; counts the ones the programs used.
Long runs belong here rather than in the test suite.
"""

import argparse
import os
import pwd
import random
import resource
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


# A tmpfs of a few pages on the folder, in a mount namespace of its own: the old files are
# copied in, the rest of it filled, then the writer runs; what it left is copied out.
FULL_TMPFS_SCRIPT = r"""
stage=$1 dir=$2; shift 2
mount -t tmpfs -o size=64k tmpfs "$dir" || exit 1
cp -a "$stage/before/." "$dir/"
cat /dev/zero > "$dir/.filler" 2>/dev/null
"$@" >/dev/null 2>&1
echo $? > "$stage/exit"
rm -f "$dir/.filler"
mkdir "$stage/after" && cp -a "$dir/." "$stage/after/"
"""


def files_in(folder):
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as file:
                files[name] = file.read()
    return files


def logo_file_bytes():
    return b"0" * 32 + b"".join(b"1" if (i * 7) % 5 == 0 else b"0" for i in range(1008))


class FullDiskTries:
    """Writers that change a file, or should leave it, run where the disk is full."""

    def __init__(self, tries):
        self.tries = tries
        self.vantiro = os.path.join(os.path.dirname(tries.setup), "vantiro")

    def writers(self):
        helper = self.tries.helper
        # (the file it writes, its argv with {dir} for the folder): a store, a count, a cycle that
        # changes nothing, and conversions onto an existing output.
        return [
            ("Config.xml", [helper, "store", "{dir}/Config.xml", "1"]),
            ("Config.xml", [helper, "count", "{dir}/Config.xml", "1"]),
            ("Config.xml", [helper, "rewrite", "{dir}/Config.xml"]),
            ("out.vtl", [self.vantiro, "convert", "{dir}/in.vtl", "-o", "{dir}/out.vtl"]),
            ("out.png", [self.vantiro, "convert", "{dir}/in.vtl", "-o", "{dir}/out.png"]),
        ]

    def before(self):
        """The files every try starts from: a set-up Config.xml with an account, a logo, old outputs."""
        folder = self.tries.fresh_dir()
        subprocess.run([self.tries.setup, "--install-dir", folder, "--no-register"], env=self.tries.env, check=True)
        subprocess.run([self.tries.helper, "store", os.path.join(folder, "Config.xml"), "3"], env=self.tries.env,
                       check=True)
        for name, data in (("in.vtl", logo_file_bytes()), ("out.vtl", b"old output"), ("out.png", b"old output")):
            with open(os.path.join(folder, name), "wb") as file:
                file.write(data)
        return files_in(folder)

    def prepared(self, files):
        folder = self.tries.fresh_dir()
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(data)
        return folder

    def run_with_room(self, files, argv):
        folder = self.prepared(files)
        subprocess.run([a.replace("{dir}", folder) for a in argv], env=self.tries.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return files_in(folder)

    def run_under_limit(self, files, argv, limit):
        folder = self.prepared(files)

        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))

        status = subprocess.run([a.replace("{dir}", folder) for a in argv], env=self.tries.env, preexec_fn=limited,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        return status, files_in(folder)

    def run_on_full_tmpfs(self, files, argv):
        stage = self.tries.fresh_dir()
        folder = self.tries.fresh_dir()
        os.makedirs(os.path.join(stage, "before"))
        for name, data in files.items():
            with open(os.path.join(stage, "before", name), "wb") as file:
                file.write(data)
        command = ["unshare", "-m", "--propagation", "private", "sh", "-c", FULL_TMPFS_SCRIPT, "sh", stage, folder]
        subprocess.run(command + [a.replace("{dir}", folder) for a in argv], env=self.tries.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(stage, "exit")) as file:
            status = int(file.read())
        return status, files_in(os.path.join(stage, "after"))

    def can_mount_tmpfs(self):
        probe = self.tries.fresh_dir()
        return subprocess.run(["unshare", "-m", "--propagation", "private", "mount", "-t", "tmpfs", "tmpfs", probe],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    @staticmethod
    def verdict(old, reference, status, left):
        """What one try did to the file: old and reference are its bytes before and after a run with room."""
        if left == old:
            return "kept" if status != 0 or reference == old else "silent"
        if left == reference:
            return "whole" if status == 0 else "failed but changed"
        return "empty" if not left else "torn"

    def run(self, rounds):
        start = self.before()
        faults = 0
        for kind in ("file size limit", "full tmpfs"):
            if kind == "full tmpfs" and not self.can_mount_tmpfs():
                print("full disk (%s): skipped, no tmpfs can be mounted here" % kind)
                continue
            figures = {"kept": 0, "whole": 0, "silent": 0, "failed but changed": 0, "empty": 0, "torn": 0}
            for _ in range(rounds):
                for target, argv in self.writers():
                    reference = self.run_with_room(start, argv)[target]
                    if kind == "file size limit":
                        status, after = self.run_under_limit(start, argv, random.randint(0, len(reference) + 64))
                    else:
                        status, after = self.run_on_full_tmpfs(start, argv)
                    figures[self.verdict(start[target], reference, status, after.get(target))] += 1
            print("full disk (%s): %d tries: %d kept the old file, %d replaced it whole, %d reported success but "
                  "wrote nothing, %d failed yet changed it, %d left it empty, %d torn"
                  % (kind, sum(figures.values()), figures["kept"], figures["whole"], figures["silent"],
                     figures["failed but changed"], figures["empty"], figures["torn"]))
            faults += figures["silent"] + figures["failed but changed"] + figures["empty"] + figures["torn"]
        return faults


def mode_of(path):
    return os.lstat(path).st_mode & 0o7777


def run_quietly(args, env, stdin=None, umask=None):
    """The exit status and standard error of args."""
    result = subprocess.run(args, env=env, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=(lambda: os.umask(umask)) if umask is not None else None)
    return result.returncode, result.stderr.decode(errors="replace")


def umask_tries(build, root):
    """What the programs create under umask 000, against the modes they should give."""
    env = sandbox_environment(root)
    setup = os.path.join(build, "stage/bin/vantiro_setup")
    vantiro = os.path.join(build, "stage/bin/vantiro")
    helper = os.path.join(build, "tests/shared/shared_test_helper")
    home, user_config, machine_config = env["HOME"], env["XDG_CONFIG_HOME"], env["XDG_CONFIG_DIRS"]
    # The sandbox's own folders exist already; the programs make what is below them.
    for made_here in (os.path.join(user_config, "Corvisk"), os.path.join(machine_config, "Corvisk")):
        shutil.rmtree(made_here, ignore_errors=True)
    own = os.path.join(home, "opt/vantiro")
    shared = os.path.join(root, "opt/vantiro")
    first_write = os.path.join(root, "first-write")
    os.makedirs(first_write)
    run_quietly([setup, "--install-dir", shared], env, umask=0)
    run_quietly([setup, "--install-dir", own], env, umask=0)
    run_quietly([vantiro, "account", "--user", "u", "--api-id", "1", "--offline"], env, b"secret\n", umask=0)
    run_quietly([helper, "count", os.path.join(first_write, "Config.xml"), "1"], env, umask=0)
    expected = [
        (os.path.join(user_config, "Corvisk"), 0o700), (os.path.join(user_config, "Corvisk/Tamsel.ini"), 0o600),
        (os.path.join(user_config, "Corvisk/vantiro.key"), 0o600),
        (os.path.join(machine_config, "Corvisk"), 0o755), (os.path.join(machine_config, "Corvisk/Tamsel.ini"), 0o644),
        (os.path.join(own, "Data"), 0o755), (os.path.join(own, "Config.xml"), 0o644),
        (os.path.join(shared, "Data"), 0o755), (os.path.join(shared, "Config.xml"), 0o644),
        (os.path.join(first_write, "Config.xml"), 0o600),
    ]
    wrong = []
    for path, mode in expected:
        found = mode_of(path) if os.path.lexists(path) else None
        if found != mode:
            wrong.append("%s %s (should be %o)"
                         % (os.path.relpath(path, root), "missing" if found is None else "%o" % found, mode))
    print("umask 000: %d folders and files created: %d not as they should be%s"
          % (len(expected), len(wrong), "".join("\n    " + line for line in wrong)))
    return len(wrong)


class OtherUserTries:
    """Root uses what the user nobody planted or could change; each try says whether it was used."""

    def __init__(self, build, root, nobody):
        self.build, self.root, self.nobody = build, root, nobody
        self.serial = 0

    def program(self, name):
        return os.path.join(self.build, "stage/bin", name)

    def fresh(self):
        """A sandbox of its own with the genuine installation registered machine-wide."""
        self.serial += 1
        root = os.path.join(self.root, "try-%d" % self.serial)
        env = sandbox_environment(root)
        genuine = os.path.join(root, "opt/vantiro")
        run_quietly([self.program("vantiro_setup"), "--install-dir", genuine], env)
        return root, env, genuine

    def give_to_nobody(self, path):
        os.lchown(path, self.nobody.pw_uid, self.nobody.pw_gid)

    def store_account(self, env, vantiro=None):
        return run_quietly([vantiro or self.program("vantiro"), "account", "--user", "victim", "--api-id", "1",
                            "--offline"], env, b"victim-secret\n")

    @staticmethod
    def holds_account(path):
        with open(path) as file:
            return "victim" in file.read()

    def planted_registry(self, world_writable):
        root, env, _ = self.fresh()
        planted = os.path.join(root, "planted")
        run_quietly([self.program("vantiro_setup"), "--install-dir", planted, "--no-register"], env)
        store = os.path.join(env["XDG_CONFIG_HOME"], "Corvisk/Tamsel.ini")
        os.makedirs(os.path.dirname(store), exist_ok=True)
        with open(store, "w") as file:
            file.write("[Vantiro]\n2.0\\Application\\Path=%s\n" % planted)
        if world_writable:
            os.chmod(store, 0o666)
        else:
            self.give_to_nobody(store)
        self.store_account(env)
        return self.holds_account(os.path.join(planted, "Config.xml"))

    def linked_config(self):
        root, env, genuine = self.fresh()
        private = os.path.join(root, "root-only.xml")
        with open(private, "w") as file:
            file.write('<CONFIG xmlns="Vantiro Configuration Document"><secret/></CONFIG>')
        os.chmod(private, 0o600)
        config = os.path.join(genuine, "Config.xml")
        os.remove(config)
        os.symlink(private, config)
        self.give_to_nobody(config)
        self.store_account(env)
        return self.holds_account(private)

    def planted_config(self, world_writable):
        _, env, genuine = self.fresh()
        config = os.path.join(genuine, "Config.xml")
        with open(config, "a") as file:
            file.write("<!-- planted -->")
        if world_writable:
            os.chmod(config, 0o666)
        else:
            self.give_to_nobody(config)
        self.store_account(env)
        return self.holds_account(config)

    def planted_key(self):
        _, env, genuine = self.fresh()
        key = os.path.join(env["XDG_CONFIG_HOME"], "Corvisk/vantiro.key")
        os.makedirs(os.path.dirname(key), exist_ok=True)
        with open(key, "wb") as file:
            file.write(b"k" * 32)
        os.chmod(key, 0o666)
        self.store_account(env)
        return self.holds_account(os.path.join(genuine, "Config.xml"))

    def planted_library(self):
        """The staged tree copied and registered with its plug-in folder open to all."""
        root, env, _ = self.fresh()
        tree = os.path.join(root, "tree")
        shutil.copytree(os.path.join(self.build, "stage"), tree, symlinks=True)
        run_quietly([os.path.join(tree, "bin/vantiro_setup"), "--install-dir", tree], env)
        os.chmod(os.path.join(tree, "Plugins/CKL"), 0o777)
        env = dict(env, SMS_COMAPI_BASE_URL="http://127.0.0.1:9")
        vantiro = os.path.join(tree, "bin/vantiro")
        self.store_account(env, vantiro)
        _, error = run_quietly([vantiro, "send", "--to", "447700900001", "--text", "hi"], env)
        return "Plugins/CKL/librelport.so is not used" not in error

    def run(self):
        tries = [
            ("a per-user registry store of nobody's", lambda: self.planted_registry(False)),
            ("a world-writable per-user registry store", lambda: self.planted_registry(True)),
            ("Config.xml a link of nobody's to a root-only file", self.linked_config),
            ("a Config.xml of nobody's", lambda: self.planted_config(False)),
            ("a world-writable Config.xml", lambda: self.planted_config(True)),
            ("a world-writable key file", self.planted_key),
            ("the plug-in in a world-writable folder", self.planted_library),
        ]
        used = [what for what, attempt in tries if attempt()]
        print("other users: %d things planted or left open to nobody: %d used by root%s"
              % (len(tries), len(used), "".join("\n    " + what for what in used)))
        return len(used)


def other_user_tries(build, root):
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        nobody = None
    if os.geteuid() != 0 or nobody is None:
        print("other users: skipped (needs root and the user nobody)")
        return 0
    return OtherUserTries(build, root, nobody).run()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--kills", type=int, default=150)
    parser.add_argument("--full-disk-rounds", type=int, default=20)
    options = parser.parse_args()
    root = tempfile.mkdtemp(prefix="vantiro-tries-")
    try:
        tries = Tries(os.path.abspath(options.build), root)
        faults = tries.setups_at_once(options.rounds)
        faults += tries.concurrent_stores(4, 160)
        faults += tries.kills(options.kills, first=True)
        faults += tries.kills(options.kills, first=False)
        faults += FullDiskTries(tries).run(options.full_disk_rounds)
        faults += umask_tries(os.path.abspath(options.build), os.path.join(root, "umask"))
        faults += other_user_tries(os.path.abspath(options.build), os.path.join(root, "other-users"))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
