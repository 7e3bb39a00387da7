"""Where the generators find and put data files. A character's files stand in its own folder,
data/characters/<name>/ (a foe's in data/characters/enemies/<name>/), and are read as if they stood
where their kind is: the template "enemies/bat" is data/characters/enemies/bat/templates/bat.json,
the controller "enemies/bat" data/characters/enemies/bat/anim/bat.json."""
import glob
import os


def _find(kind, name):
    plain = "data/%s/%s.json" % (kind, name)
    if os.path.exists(plain):
        return plain
    group, _, base = name.rpartition("/")
    if group:
        found = sorted(glob.glob("data/characters/%s/*/%s/%s.json" % (group, kind, base)))
        if found:
            return found[0]
    return plain


def template_file(name):
    """The file of the template `name` ("enemies/bat"), wherever it stands."""
    return _find("templates", name)


def anim_file(name):
    """The file of the controller `name` ("enemies/bat"), wherever it stands."""
    return _find("anim", name)


def character_file(owner, kind, name):
    """Where a file of the character `owner` ("enemies/boss_realm3") goes: its template or
    controller `name` ("enemies/boss_realm3_bullet") in its own folder."""
    return "data/characters/%s/%s/%s.json" % (owner, kind, name.rpartition("/")[2])


def template_exists(name):
    return os.path.exists(template_file(name))
