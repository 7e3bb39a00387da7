#!/usr/bin/env python3
"""Writes the backgrounds of realms 1 to 9: their pictures (data/art/scenery/realmN.json, and the
abyss's motes in data/art/scenery/abyss.json) and their layer objects
(data/templates/scenery/realmN.json), which the battle scene lists once as the realm's own scenery
and once, darkened, under the abyss.

Each realm is drawn by a function of its own from seeded shapes, so running this again gives the
same files. The silhouettes (far, middle, near, the ground, fog and clouds) are written as pixel
sheets, painted from those shapes by the game's own painter (realmwave-art --bake), so they show
exactly what the shapes drew and read as pictures in the file; the sky's gradient and the scattered
weather (motes, snow, bubbles, rain) stay short shape recipes. scripts/generate runs this (and says
where the art tool is, in RW_ART_TOOL) and lays the files out.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import paint  # noqa: E402
import realms_a  # noqa: E402
import realms_b  # noqa: E402

ART = "data/art/scenery"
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
# Layers kept as shape recipes: the sky (a few bands of colour, its stars, a moon) and the weather,
# a few hundred scattered pixels and streaks on a picture that is nearly all transparent.
RECIPES = {"sky", "motes", "snow", "bubbles", "rain"}


def art_tool():
    tool = os.environ.get("RW_ART_TOOL") or os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build", "default",
        "realmwave-art")
    if not os.access(tool, os.X_OK):
        raise SystemExit("realm_scenery.py: the art tool %s is not there; build it (cmake --build --preset "
                         "default) or say where it is in RW_ART_TOOL" % tool)
    return tool


def bake(sprites):
    """The shape sprites {name: recipe} painted by the game's painter: {name: size, pivot, palette, rows}."""
    with tempfile.TemporaryDirectory(prefix="realm-scenery-") as tmp:
        path = os.path.join(tmp, "bake.json")
        with open(path, "w") as f:
            json.dump({"format": 1, "pixelsPerUnit": 16, "sprites": sprites}, f)
        run = subprocess.run([art_tool(), "--bake", path], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("realm_scenery.py: realmwave-art --bake failed (status %d):\n%s" %
                         (run.returncode, run.stderr))
    return json.loads(run.stdout)["sprites"]


def sheet(name, baked):
    """A baked layer as a sheet of one frame, the layer's own palette beside its rows."""
    return {"cell": baked["size"], "pivot": baked["pivot"], "palette": baked["palette"], "frames": [name],
            "rows": baked["rows"]}


def write_art(path, comment, sprites, sheets):
    art = {"format": 1, "pixelsPerUnit": 16}
    if sheets:
        art["sheets"] = sheets
    if sprites:
        art["sprites"] = sprites
    with open(path, "w") as f:
        f.write(comment)
        json.dump(art, f)
        f.write("\n")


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
    os.makedirs(TEMPLATES, exist_ok=True)
    os.makedirs(ART, exist_ok=True)
    realms = {realm: sorted(builders[realm](), key=lambda la: la["order"]) for realm in sorted(builders)}
    pictures = {}
    for realm, layers in realms.items():
        for lay in layers:
            if lay["key"] not in RECIPES:
                pictures["scenery/realm%d_%s" % (realm, lay["key"])] = lay["sprite"].json()
    baked = bake(pictures)
    for realm, layers in realms.items():
        sprites, sheets = {}, {}
        children = []
        for lay in layers:
            name = "scenery/realm%d_%s" % (realm, lay["key"])
            if name in baked:
                sheets[name] = sheet(name, baked[name])
            else:
                sprites[name] = lay["sprite"].json()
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
        write_art(os.path.join(ART, "realm%d.json" % realm),
                  "// Realm %d's background: %s.\n"
                  "// Its layers from the back: %s. Each picture is a sheet of one frame with\n"
                  "// its own palette (\".\" is transparent), painted by tools/generate/realm_scenery.py from\n"
                  "// seeded shapes; the sky and the weather are shape recipes. Change the script, not this file.\n" %
                  (realm, PLACES[realm], ", ".join(lay["key"] for lay in layers)), sprites, sheets)
    # The abyss's own motes, drifting over whichever realm it is made from.
    motes = paint.motes(paint.seeded("abyss"), ["#c070ff", "#ff60b0", "#7a70ff"], 160, 60, 0.75).json()
    write_art(os.path.join(ART, "abyss.json"),
              "// The abyss's own motes, drifting over the darkened background of whichever realm it is\n"
              "// made from. Written by tools/generate/realm_scenery.py; change the script, not this file.\n",
              {"scenery/abyss_motes": motes}, {})


if __name__ == "__main__":
    main()
