"""What bench/crash-points and bench/disk-full share: a settings file as the game keeps it,
the purchase a child makes on the activity choice, and the shim (bench/crash-shim/shim.c)
that counts the game's writes and syncs to its settings, and kills it or fills the disk at one."""
import os
import sqlite3
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"

# The purchase: the padlock on the hearts opens the coin popup, its coin button pays.
PURCHASE_REPLAY = """# the hearts bought for coins
1.000 down 0.000 -3.300
1.100 up 0.000 -3.300
2.000 down -1.300 -1.150
2.100 up -1.300 -1.150
"""


def seed(path, values):
    """A settings file at `path` that holds `values`."""
    db = sqlite3.connect(path)
    db.execute(SCHEMA)
    db.executemany("INSERT INTO settings VALUES(?, ?)", values.items())
    db.commit()
    db.close()


def purchase(tmp):
    """The game's arguments that play the purchase, its replay written into `tmp`."""
    replay = os.path.join(tmp, "purchase.replay")
    with open(replay, "w") as f:
        f.write(PURCHASE_REPLAY)
    return ["--scene", "Selection", "--replay", replay, "--seconds", "3"]


def build(tmp):
    """The shim, built into `tmp`; its path, for LD_PRELOAD."""
    shim = os.path.join(tmp, "shim.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", shim, os.path.join(HERE, "crash-shim", "shim.c"), "-ldl"],
                   check=True)
    return shim


def calls(count_file):
    """The number of calls a run with CRASH_SHIM_COUNT=count_file made."""
    with open(count_file) as f:
        return int(f.read().strip() or 0)
