#!/usr/bin/env python3
"""Writes the waves of realms 1 to 9 (data/templates/realms/realmN.json): nine waves that grow
in number and mix, then the realm's boss.

Each realm has its own cast, in the order its foes first appear (the graveyard's skeletons, the
swamp's slimes, the waste's imps...); wave k of realm r holds 2 + (r + 1) // 2 + (k - 1) foes drawn
from the first few of that cast, more of it each wave, every kind of it by the last waves.
Foes whose templates do not exist yet are left out (a cast left with fewer than four kinds is
filled out with brutes, casters, bats and imps), so the script can be run again as kinds arrive. Wait times start at 0.5 s and follow 0.5 to 2 s apart (tighter in the later realms);
sides mostly alternate. The draws are seeded by realm and wave: the same files every time.

Realms 1 and 2 keep the boss wave that is in their file (their bosses are authored with them);
the other realms get theirs from BOSSES. scripts/generate runs this and lays the files out.
"""

import json
import os
import random
import re
import textwrap

from datapaths import template_exists

REALMS = "data/templates/realms"

# Each realm's cast, in order of appearance, and a word for the file's header.
CASTS = {
    1: ("skeletons with sword and bow, bats and, later, skeleton mages and brutes",
        ["skeleton", "bat", "skeleton_archer", "skeleton_mage", "brute"]),
    2: ("slimes of all three kinds, bats and imps",
        ["slime", "bat", "slime_shooter", "slime_jumper", "imp"]),
    3: ("bats, skeletons, slimes and brutes of the caverns",
        ["bat", "skeleton", "slime", "brute", "skeleton_archer", "slime_jumper"]),
    4: ("imps, brutes, casters and skeleton mages of the burning waste",
        ["imp", "brute", "caster", "skeleton_mage", "slime_shooter"]),
    5: ("skeletons, archers, brutes, casters and bats of the frozen pass",
        ["skeleton", "skeleton_archer", "brute", "bat", "caster", "skeleton_mage"]),
    6: ("slimes, skeleton mages and casters of the sunken temple",
        ["slime", "slime_shooter", "skeleton_mage", "caster", "slime_jumper", "skeleton"]),
    7: ("bats, imps, archers and jumping slimes of the sky island",
        ["bat", "imp", "skeleton_archer", "slime_jumper", "caster", "brute"]),
    8: ("brutes, skeletons, archers, casters, imps and ball-shooting slimes of the storm peak",
        ["brute", "skeleton", "skeleton_archer", "caster", "imp", "slime_shooter", "skeleton_mage"]),
    9: ("every foe there is",
        ["skeleton", "skeleton_archer", "skeleton_mage", "slime", "slime_shooter", "slime_jumper", "bat",
         "caster", "brute", "imp"]),
}

# The bosses of realms 3 to 9 and their names on the boss panel.
BOSSES = {
    3: ("boss_realm3", "Horaing"),
    4: ("boss_realm4", "Gandevril"),
    5: ("boss_realm5", "Ult"),
    6: ("boss_realm6", "Afirmaen"),
    7: ("boss_realm7", "Natherval"),
    8: ("boss_realm8", "Oehsard"),
    9: ("boss_realm9", "the Dark God's Fragment"),
}
FALLBACK = ["brute", "caster", "bat", "imp"]
BOSS_NAMES_1_2 = {1: "the Undead Countess", 2: "the Slime King"}


def exists(kind):
    return template_exists("enemies/" + kind)


def holder(kind, side, wait):
    return {"template": "enemies/" + kind, "components": [{"type": "EnemyEntry", "side": side, "waitTime": wait}]}


def wave_object(k, holders):
    waits = [h["components"][0]["waitTime"] for h in holders]
    sides = [h["components"][0]["side"] for h in holders]
    return {"name": "Wave%d" % k, "active": False,
            "components": [{"type": "WaveManager", "enemyWaitTimes": waits, "sides": sides}], "children": holders}


def waves(realm, cast):
    rng = random.Random(1000 + realm)
    out = []
    for k in range(1, 10):
        count = 2 + (realm + 1) // 2 + (k - 1)
        # More of the cast each wave; the last waves hold all of it.
        width = min(len(cast), 2 + (k - 1) // 2 + (1 if realm >= 5 else 0))
        if k >= 7:
            width = len(cast)
        pool = cast[:width]
        kinds = list(pool) + [rng.choice(pool) for _ in range(count - len(pool))]
        rng.shuffle(kinds)
        gap = (0.5, 2.0) if realm < 6 else (0.5, 1.5)
        t, side, holders = 0.5, rng.randint(0, 1), []
        for kind in kinds:
            holders.append(holder(kind, side, round(t, 1)))
            t += rng.choice([x / 2 for x in range(int(gap[0] * 2), int(gap[1] * 2) + 1)])
            side = side if rng.random() < 0.25 else 1 - side
        out.append(wave_object(k, holders))
    return out


def strip_comments(text):
    return "\n".join(line for line in text.split("\n") if not re.match(r"\s*//", line))


def main():
    for realm, (words, cast) in sorted(CASTS.items()):
        present = [c for c in cast if exists(c)]
        for c in FALLBACK:  # a cast still short of its kinds is filled out with the first foes
            if len(present) >= 4:
                break
            if c not in present:
                present.append(c)
        path = os.path.join(REALMS, "realm%d.json" % realm)
        children = waves(realm, present)
        if realm in BOSS_NAMES_1_2:
            with open(path) as f:
                old = json.loads(strip_comments(f.read()))
            boss_wave = next(w for w in old["object"]["children"] if w["name"] == "Wave10")
            boss = BOSS_NAMES_1_2[realm]
        else:
            tpl, boss = BOSSES[realm]
            boss_wave = wave_object(10, [holder(tpl, 0, 1)])
        children.append(boss_wave)
        with open(path, "w") as f:
            text = ("Realm %d: nine waves of %s, growing in number and mix, then the realm's boss, %s. "
                    "Written by tools/generate/realm_waves.py." % (realm, words, boss))
            for line in textwrap.wrap(text, 96):
                f.write("// " + line + "\n")
            json.dump({"format": 1, "object": {"name": "Realm%d" % realm, "children": children}}, f)
            f.write("\n")


if __name__ == "__main__":
    main()
