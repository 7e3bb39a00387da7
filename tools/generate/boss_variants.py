#!/usr/bin/env python3
"""Writes the bosses of realms 3 to 9 that fight as the Undead Countess or the Slime King do:
each is that boss's whole sheet with its palette re-hued for its realm (every frame kept), a
controller playing the same clips on the new frames, and a template with values of its own.
Their missiles (the Countess's blood bullet, its splash and the blood light; the Slime King's
ball and its splash) are re-hued the same way, so a boss never fires its base boss's colours.

    data/characters/enemies/boss_realmN/art.json          the re-hued sheets and missile pictures
    data/characters/enemies/boss_realmN/anim/*.json       the controllers (the boss's and its missiles')
    data/characters/enemies/boss_realmN/templates/*.json  the templates (the boss's and its missiles')

and, for the realms whose bosses fight on the stone warden's laser (their art.json in the same
folders, whose repainted sheets are kept as they are), a laser burst in the colours of each one's
beam. The bosses of those realms are otherwise not touched. scripts/generate runs this and lays
the files out.
"""

import colorsys
import json
import os
import re
import textwrap

from datapaths import anim_file, character_file, template_exists, template_file

ART_OUT = "data/characters/enemies/boss_realm%d/art.json"
# The stone warden repainted for each realm fighting on the laser (its sheet kept, its flare made here).
WARDENS = "data/characters/enemies/boss_realm%d/art.json"

# The base bosses: template (and controller) name, art file, sheet and the prefix of its frames.
BASES = {
    "countess": ("data/characters/enemies/countess/art.json", "enemies/countess", "enemies/countess/"),
    "slime_king": ("data/characters/enemies/slime_king/art.json", "slimes/king", "slimes/king/"),
}
# realm: (base boss, hue turn in degrees, saturation and lightness factors, name on the boss
#         panel, the look in words, template values of its own)
# Their strength grows with the realm, in step with the stone wardens' of the realms between
# (health 110 to 200, damage 3 to 6); the wave's scaling comes on top.
VARIANTS = {
    3: ("countess", 200, 0.9, 0.95, "Horaing", "a cave wraith in cold blue and ice",
        {"goldValue": 175, "attackTime": 0.45, "atkDuration": 0.3, "ownValues": True, "health": 130, "dmg": 4,
         "atkDist": 2, "atkDist2": 14, "moveSpeed": 2.1, "attackCooldown": 0.95, "rangedCooldown": 4.5}),
    5: ("slime_king", 80, 0.55, 1.1, "Ult", "a king of deep indigo under a jade crown",
        {"goldValue": 250, "attackTime": 0.95, "ownValues": True, "health": 150, "dmg": 5, "atkDist": 3,
         "atkDist2": 5.5, "moveSpeed": 2.2, "attackCooldown": 0.95}),
    6: ("countess", 140, 0.6, 0.9, "Afirmaen", "a drowned lady in sea green",
        {"goldValue": 275, "attackTime": 0.4, "atkDuration": 0.3, "ownValues": True, "health": 165, "dmg": 5,
         "atkDist": 2, "atkDist2": 14, "moveSpeed": 2.2, "attackCooldown": 0.9, "rangedCooldown": 4}),
    8: ("slime_king", 150, 0.5, 0.8, "Oehsard", "a storm king of dusky violet",
        {"goldValue": 325, "attackTime": 0.9, "ownValues": True, "health": 185, "dmg": 6, "atkDist": 3,
         "atkDist2": 6, "moveSpeed": 2.4, "attackCooldown": 0.85}),
}
# The base bosses' missiles: the template field on the boss naming each, and for every missile
# the part of the variant's names it gets (template and controller "enemies/boss_realmN_<part>").
# The art file's sheets and shape sprites they are drawn with, and a splash they burst into, are
# found through their templates and controllers and copied along.
MISSILES = {
    "countess": {"bloodBullet": ("enemies/blood_bullet", "bullet"), "bloodLight": ("enemies/blood_light", "light")},
    "slime_king": {"slimeBall": ("enemies/slime_king_ball", "ball")},
}
# A missile's template fields that name another template to copy with it: its burst.
BURST_FIELDS = ("explosion",)
# Saturation and lightness factors of a realm's missiles where its body's would leave them hard
# to see in flight (same hue turn): Ult's balls would be near white over its snow, Afirmaen's
# bullets dark green over its kelp.
MISSILE_TONE = {5: (1.0, 0.9), 6: (0.95, 1.15)}
# The gatekeeper's laser burst, and the realms whose bosses fight on the stone warden's laser: each
# gets the burst in its own beam's colours (the beam is coloured in the boss's template).
LASER_BURST = ("enemies/laser_burst", "data/art/enemies.json")
# Kept as they are: the outline's darkest tone and pure white highlights.
KEEP = {"#ffffff"}


def strip_comments(text):
    return "\n".join(line for line in text.split("\n") if not re.match(r"\s*//", line))


def load(path):
    with open(path) as f:
        return json.loads(strip_comments(f.read()))


def rehue(colour, turn, sat, light):
    c = colour.lstrip("#")
    a = c[6:8] if len(c) == 8 else ""
    r, g, b = (int(c[i : i + 2], 16) / 255 for i in (0, 2, 4))
    h, lum, s = colorsys.rgb_to_hls(r, g, b)
    if s < 0.08:  # greys stay grey, only their lightness follows
        s2, h2 = s, h
    else:
        h2, s2 = (h + turn / 360) % 1.0, min(1.0, s * sat)
    r, g, b = colorsys.hls_to_rgb(h2, min(1.0, lum * light), s2)
    return "#%02x%02x%02x%s" % (round(r * 255), round(g * 255), round(b * 255), a)


def rename(value, names):
    """Every string naming the base boss's controller or one of its frames, renamed."""
    if isinstance(value, str):
        for old, new in names:
            if value == old or (old.endswith("/") and value.startswith(old)):
                return new + value[len(old):]
        return value
    if isinstance(value, list):
        return [rename(v, names) for v in value]
    if isinstance(value, dict):
        return {k: rename(v, names) for k, v in value.items()}
    return value


def darkest_of(palette):
    """The palette's darkest tone: the outline, kept as it is."""
    return min(palette, key=lambda k: sum(int(palette[k].lstrip("#")[i : i + 2], 16) for i in (0, 2, 4)))


def is_colour(value):
    return isinstance(value, str) and re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", value) is not None


def recolour_all(value, recolour):
    """Every colour string in a value (shape colours, trail colours), re-hued."""
    if is_colour(value):
        return value if value.lower() in KEEP else recolour(value)
    if isinstance(value, list):
        return [recolour_all(v, recolour) for v in value]
    if isinstance(value, dict):
        return {k: recolour_all(v, recolour) for k, v in value.items()}
    return value


def names_in(value, field, found):
    """The names a template or controller gives in its `field` fields ("sprite", "controller")."""
    if isinstance(value, dict):
        for k, v in value.items():
            if k == field and isinstance(v, str):
                found.add(v)
            else:
                names_in(v, field, found)
    elif isinstance(value, list):
        for v in value:
            names_in(v, field, found)
    return found


def write_json(path, comment, value):
    with open(path, "w") as f:
        for line in textwrap.wrap(comment, 96):
            f.write("// " + line + "\n")
        json.dump(value, f)
        f.write("\n")


def write_missiles(realm, name, base, art, src, recolour, sheets, sprites):
    """The boss's missiles and their bursts in the boss's own colours: pictures into `sheets` and
    `sprites`, controllers and templates written out. Returns the boss template's fields naming them."""
    new = "boss_realm%d" % realm
    fields = {}
    for field, (template, part) in MISSILES[base].items():
        # The missile and whatever it bursts into, each copied under the boss's names.
        queue = [(template, "enemies/%s_%s" % (new, part))]
        copies = {}
        while queue:
            old_tpl, new_tpl = queue.pop(0)
            if old_tpl in copies:
                continue
            copies[old_tpl] = new_tpl
            obj = load(template_file(old_tpl))["object"]
            for comp in walk_components(obj):
                for f in BURST_FIELDS:
                    if isinstance(comp.get(f), str):
                        queue.append((comp[f], "%s_burst" % new_tpl))
        pictures = set()
        controllers = set()
        for old_tpl in copies:
            obj = load(template_file(old_tpl))["object"]
            names_in(obj, "sprite", pictures)
            names_in(obj, "controller", controllers)
        for c in controllers:
            names_in(load(anim_file(c)), "sprite", pictures)
        # Pictures keep their own last part of the name, under the boss's folder.
        renames = [(old, "enemies/%s/%s" % (new, old.split("/")[-1])) for old in sorted(pictures)]
        renames += [(c, copies.get(c, "enemies/%s_%s_%s" % (new, part, c.split("/")[-1]))) for c in sorted(controllers)]
        renames += sorted(copies.items())
        copy_pictures(src, art, pictures, renames, recolour, sheets, sprites)
        for c in controllers:
            write_json(character_file("enemies/" + new, "anim", dict(renames)[c]),
                       "The %s of %s, realm %d's boss: the %s's clips on pictures in %s's own colours. "
                       "Written by tools/generate/boss_variants.py." % (c.split("/")[-1].replace("_", " "), name, realm,
                                                               base.replace("_", " "), name),
                       rename_exact(load(anim_file(c)), renames))
        for old_tpl, new_tpl in copies.items():
            obj = recolour_all(rename_exact(load(template_file(old_tpl))["object"], renames),
                               recolour)
            write_json(character_file("enemies/" + new, "templates", new_tpl),
                       "%s (realm %d's boss): %s in its own colours. Written by tools/generate/boss_variants.py."
                       % (name, realm, "the " + old_tpl.split("/")[-1].replace("_", " ")),
                       {"format": 1, "object": obj})
        fields[field] = copies[template]
    return fields


def walk_components(obj):
    for comp in obj.get("components", []):
        yield comp
    for child in obj.get("children", []):
        yield from walk_components(child)


def rename_exact(value, names):
    table = dict(names)
    if isinstance(value, str):
        return table.get(value, value)
    if isinstance(value, list):
        return [rename_exact(v, names) for v in value]
    if isinstance(value, dict):
        return {k: rename_exact(v, names) for k, v in value.items()}
    return value


def copy_pictures(src, art, pictures, renames, recolour, sheets, sprites):
    """Copies every sheet or shape sprite of the base art drawing one of `pictures`, re-hued and
    renamed, into `sheets` (pixel sheets) or `sprites` (shape sprites)."""
    palette = dict(src.get("palette", {}))
    table = dict(renames)
    left = set(pictures)
    for sheet_name, sheet in src.get("sheets", {}).items():
        frames = sheet.get("frames", [])
        if not any(f in pictures for f in frames):
            continue
        sheet = dict(sheet)
        own = dict(palette)
        own.update(sheet.get("palette", {}))
        dark = darkest_of(own)
        sheet["palette"] = {k: (v if k in (dark, "k") or v.lower() in KEEP else recolour(v))
                            for k, v in own.items()}
        sheet["frames"] = rename_exact(frames, renames)
        if "aliases" in sheet:
            sheet["aliases"] = {table.get(k, k): table.get(v, v) for k, v in sheet["aliases"].items()}
        new_name = table[frames[0]].rsplit("_", 1)[0] if frames[0] in table else sheet_name
        sheets[new_name] = sheet
        left -= set(frames)
    for sprite_name, sprite in src.get("sprites", {}).items():
        if sprite_name in pictures:
            sprites[table[sprite_name]] = recolour_all(sprite, recolour)
            left.discard(sprite_name)
    if left:
        raise SystemExit("%s: no picture named %s" % (art, ", ".join(sorted(left))))


def mix(a, b):
    ca, cb = a.lstrip("#"), b.lstrip("#")
    return "#" + "".join("%02x" % ((int(ca[i : i + 2], 16) + int(cb[i : i + 2], 16)) // 2) for i in (0, 2, 4))


def laser_bursts(wardens):
    """The laser burst of every warden realm in its beam's colours: the flare's outer glow in the
    beam's edge colour, its middle between edge and centre, its inner ring in the centre colour
    (each with the base flare's alpha), the white core kept. Writes the bursts' templates and
    points the bosses' templates at them; returns the art file's sprites."""
    burst_tpl, art = LASER_BURST
    base = load(art)["sprites"][burst_tpl]
    template = load(template_file(burst_tpl))
    sprites = {}
    for sheet in sorted(wardens["sheets"]):
        m = re.fullmatch(r"enemies/boss_realm(\d+)", sheet)
        if not m:
            continue
        realm = int(m.group(1))
        path = template_file("enemies/boss_realm%d" % realm)
        with open(path) as f:
            text = f.read()
        boss = json.loads(strip_comments(text))["object"]
        line = next(c for c in walk_components(boss) if c.get("type") == "LineRenderer")
        centre, edge = line["startColor"], line["endColor"]
        tones = [edge, mix(centre, edge), centre]
        shapes = []
        for i, shape in enumerate(base["shapes"]):
            shape = dict(shape)
            if i < len(tones) and shape["color"].lower()[:7] != "#ffffff":
                shape["color"] = tones[i][:7] + shape["color"][7:9]
            shapes.append(shape)
        name = "enemies/boss_realm%d/laser_burst" % realm
        sprites[name] = dict(base, shapes=shapes)
        new_tpl = "enemies/boss_realm%d_laser_burst" % realm
        obj = rename_exact(template["object"], [(burst_tpl, name)])
        write_json(character_file("enemies/boss_realm%d" % realm, "templates", new_tpl),
                   "Where realm %d's boss's beam burns the hero: the gate's flare in that beam's colours. "
                   "Written by tools/generate/boss_variants.py." % realm, {"format": 1, "object": obj})
        text = text.replace('"laserExplosion": "%s"' % burst_tpl, '"laserExplosion": "%s"' % new_tpl)
        with open(path, "w") as f:
            f.write(text)
    return sprites


def main():
    sheets = {}
    sprites = {}  # the missiles' shape pictures (glows, bursts)
    done = []
    for realm, (base, turn, sat, light, name, look, values) in sorted(VARIANTS.items()):
        new = "boss_realm%d" % realm
        if not template_exists("enemies/" + base):
            continue  # that boss is not in the game yet: the realm keeps the boss it has
        done.append(realm)
        art, sheet_name, prefix = BASES[base]
        names = [("enemies/" + base, "enemies/" + new), (prefix, "enemies/%s/" % new)]
        src = load(art)
        sheet = dict(src["sheets"][sheet_name])
        palette = dict(src.get("palette", {}))
        palette.update(sheet.get("palette", {}))
        darkest = darkest_of(palette)
        sheet["palette"] = {k: (v if k in (darkest, "k") or v.lower() in KEEP else rehue(v, turn, sat, light))
                            for k, v in palette.items()}
        sheet["frames"] = rename(sheet["frames"], names)
        if "aliases" in sheet:
            sheet["aliases"] = {rename(k, names): rename(v, names) for k, v in sheet["aliases"].items()}
        sheets["enemies/" + new] = sheet

        anim = rename(load(anim_file("enemies/" + base)), names)
        with open(character_file("enemies/" + new, "anim", new), "w") as f:
            f.write("// %s, realm %d's boss: the clips of the %s on %s's own frames. Written by\n"
                    "// tools/generate/boss_variants.py.\n" % (name, realm, base.replace("_", " "), name))
            json.dump(anim, f)
            f.write("\n")

        m_sat, m_light = MISSILE_TONE.get(realm, (sat, light))
        recolour = lambda v: rehue(v, turn, m_sat, m_light)
        own = write_missiles(realm, name, base, art, src, recolour, sheets, sprites)

        tpl = load(template_file("enemies/" + base))
        obj = rename(tpl["object"], names)
        obj["name"] = "BossRealm%dHolder" % realm
        for comp in obj["children"][0]["components"]:
            if comp.get("component") or comp.get("type") in ("UndeadBoss", "BossSlime"):
                comp.update(values)
                comp.update(own)
        with open(character_file("enemies/" + new, "templates", new), "w") as f:
            text = ("The boss of realm %d, named %s on the boss panel: %s, fighting as the %s does (its "
                    "strength of its own, grown by the wave), with gold and timing of its own. Written by "
                    "tools/generate/boss_variants.py." % (realm, name, look, base.replace("_", " ")))
            for line in textwrap.wrap(text, 96):
                f.write("// " + line + "\n")
            json.dump({"format": 1, "object": obj}, f)
            f.write("\n")

    # Each boss's pictures (its sheet, its missiles') in its own folder.
    for realm in done:
        new = "enemies/boss_realm%d" % realm
        own = lambda key: key == new or key.startswith(new + "/")
        doc = {"format": 1, "pixelsPerUnit": 16, "sheets": {k: v for k, v in sheets.items() if own(k)}}
        doc["sprites"] = {k: v for k, v in sprites.items() if own(k)}
        base, name = VARIANTS[realm][0], VARIANTS[realm][4]
        with open(ART_OUT % realm, "w") as f:
            f.write("// %s, realm %d's boss: the %s's sheet, every pose kept, and its missiles, re-hued for\n"
                    "// its realm.\n" % (name, realm, base.replace("_", " ")))
            json.dump(doc, f)
            f.write("\n")

    # The stone wardens repainted for the realms fighting on the laser: their sheets are kept as
    # they are, the flares their beams leave are made again.
    for realm in range(1, 10):
        path = WARDENS % realm
        if realm in done or not os.path.exists(path):
            continue
        with open(path) as f:
            text = f.read()
        head = "".join(line + "\n" for line in text.split("\n") if re.match(r"\s*//", line))
        wardens = json.loads(strip_comments(text))
        if "enemies/boss_realm%d" % realm not in wardens.get("sheets", {}):
            continue
        wardens["sprites"] = laser_bursts(wardens)
        with open(path, "w") as f:
            f.write(head)
            json.dump(wardens, f)
            f.write("\n")

if __name__ == "__main__":
    main()
