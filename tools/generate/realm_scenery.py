#!/usr/bin/env python3
"""Writes the backgrounds of realms 1 to 9: their pictures (data/art/realm_scenery.json) and
their layer objects (data/templates/scenery/realmN.json), which the battle scene lists once as
the realm's own scenery and once, darkened, under the abyss.

Each realm is drawn by a function of its own from seeded shapes, so running this again gives the
same files. scripts/generate runs this and lays the files out.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import paint  # noqa: E402
import realms_a  # noqa: E402
import realms_b  # noqa: E402

ART = "data/art/realm_scenery.json"
TEMPLATES = "data/templates/scenery"
PLACES = {
    1: "the moonlit graveyard below the Countess's castle",
    2: "the swamp of the Slime King",
    3: "the crystal caverns",
    4: "the burning waste under its volcano",
    5: "the frozen pass",
    6: "the sunken temple",
    7: "the sky island",
    8: "the storm peak",
    9: "the dark god's void",
}
WRAP = 20  # a drifting layer is 320 pixels wide: two copies side by side wrap round every 20 units


def layer_object(realm, lay, name, x=0.0):
    comps = [{"type": "SpriteRenderer", "sprite": "scenery/realm%d_%s" % (realm, lay["key"]),
              "sortingLayerName": "Background", "sortingOrder": lay["order"]}]
    if lay["follow"] or lay["drift"]:
        rl = {"type": "RealmLayer", "follow": lay["follow"]}
        if lay["drift"]:
            rl["drift"] = lay["drift"]
            rl["wrapWidth"] = WRAP
        comps.append(rl)
    return {"name": name, "position": [x, lay["y"], 0], "components": comps}


def main():
    builders = dict(realms_a.REALMS)
    builders.update(realms_b.REALMS)
    sprites = {}
    os.makedirs(TEMPLATES, exist_ok=True)
    for realm in sorted(builders):
        layers = builders[realm]()
        children = []
        for lay in sorted(layers, key=lambda la: la["order"]):
            sprites["scenery/realm%d_%s" % (realm, lay["key"])] = lay["sprite"].json()
            name = lay["key"].capitalize()
            if lay["drift"]:
                children.append(layer_object(realm, lay, name + "A"))
                children.append(layer_object(realm, lay, name + "B", -WRAP))
            else:
                children.append(layer_object(realm, lay, name))
        path = os.path.join(TEMPLATES, "realm%d.json" % realm)
        with open(path, "w") as f:
            f.write("// Realm %d's background: %s. Written by tools/generate/realm_scenery.py.\n" %
                    (realm, PLACES[realm]))
            json.dump({"format": 1, "object": {"name": "Realm%d" % realm, "children": children}}, f)
            f.write("\n")
    # The abyss's own motes, drifting over whichever realm it is made from.
    sprites["scenery/abyss_motes"] = paint.motes(paint.seeded("abyss"), ["#c070ff", "#ff60b0", "#7a70ff"], 160, 60,
                                                 0.75).json()
    with open(ART, "w") as f:
        f.write("// The backgrounds of realms 1 to 9, each its own place and palette: a sky, far, middle and\n"
                "// near layers with less contrast the farther back, the ground (its top the field's line in\n"
                "// every realm) and drifting fog, motes or weather; and the abyss's motes. Written by\n"
                "// tools/generate/realm_scenery.py from seeded shapes; change the script, not this file.\n")
        json.dump({"format": 1, "pixelsPerUnit": 16, "sprites": sprites}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
