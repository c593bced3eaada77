"""Pieces the menu scenes are laid out with: objects, sprites, buttons, texts, sounds and the
dimmed panels. Used by tools/make-mainmenu-scene, make-selection-scene, make-scene7-scene,
make-grownups-scene and make-coming-soon-scene; the activities lay themselves out in their
own makers the same way, and take from here what every scene shares: the size of a hit
area, the tools' press boxes and the mark of a screen control."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
HIT = 1.5  # the least side of what a small finger presses or drags, world units as shown
# Marks one of the screen's controls, which a photo of the scene leaves out.
CONTROL = {"type": "OnScreenControl"}
SCENES = os.path.join(HERE, "..", "data", "scenes")
with open(os.path.join(HERE, "..", "data", "texts", "en.json")) as _f:
    ENGLISH = json.load(_f)  # the texts a parent reads, by key


def words_of(words):
    """(text, key): words written "@key" are the catalogue's text of key (English in the file,
    the parent's language once the game shows them); any other words are shown as they are."""
    if words.startswith("@"):
        return ENGLISH[words[1:]], words[1:]
    return words, None


def obj(name, pos=(0, 0), tag=None, active=True, rot=0.0, scale=(1, 1), comps=None, children=None):
    o = {"name": name, "position": [pos[0], pos[1], 0]}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if rot:
        o["rotation"] = [0, 0, rot]
    if scale != (1, 1):
        o["scale"] = [scale[0], scale[1], 1]
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def sprite(name, order, color=None, on=True):
    c = {"type": "SpriteDisplay", "sprite": name, "sortingOrder": order}
    if color:
        c["color"] = color
    if not on:
        c["enabled"] = False
    return c


def collider(w, h, offset=(0, 0)):
    c = {"type": "BoxCollider", "size": [w, h, 1]}
    if offset != (0, 0):
        c["offset"] = [offset[0], offset[1], 0]
    return c


def hit_side(scale=1.0):
    """HIT world units in the own units of an object drawn at `scale`, rounded up so that it is
    never less as shown."""
    return math.ceil(HIT / scale * 100) / 100


def press_box(w, h, scale=1.0, offset=(0, 0)):
    """A tool's hit area: at least HIT world units square as shown, around its contact collider
    of w x h (local units). Pressed only: it takes no part in contacts, so nothing the tool
    works on counts it; it comes after the contact, so a handler that takes "the" collider of
    a used tool takes the contact and leaves this."""
    side = hit_side(scale)
    c = {"type": "BoxCollider", "size": [max(w, side), max(h, side), 1], "isTrigger": False}
    if offset != (0, 0):
        c["offset"] = [offset[0], offset[1], 0]
    return c


def button(target, op, number=0):
    return {"type": "SpriteButton", "target": target, "operation": op, "ButtonNumber": number}


def text(words, order, size=0.4, color="#5B3AA6"):
    return {"type": "SpriteTextMesh", "text": words_of(words)[0], "size": size, "color": color, "sortingOrder": order}


def label(name, words, pos, order, size=0.4, color="#5B3AA6"):
    """A text; "@key" words are the catalogue's and follow the parent's language."""
    key = words_of(words)[1]
    comps = [text(words, order, size, color)]
    if key:
        comps.append({"type": "TranslatedText", "key": key})
    return obj(name, pos, comps=comps)


def sound(name, clip=None, loop=False):
    c = {"type": "AudioSource", "clip": clip or name}
    if loop:
        c["loop"] = True
    return obj(name, comps=[c])


def door(name, pos, scene, art="btn-home", size=HIT, order=30, video=False):
    """A button that opens another scene (a SceneDoor on the button itself)."""
    d = {"type": "SceneDoor", "SceneName": scene}
    if video:
        d["ShowVideo"] = True
    return obj(name, pos, comps=[sprite(art, order), collider(size, size), d,
                                 button(name, "OnClickOpen")])


def pill(name, pos, words, target, op, order, colour="green", number=0):
    """A wide button with a word on it."""
    size = 0.36 if len(words_of(words)[0]) < 8 else 0.28
    return obj(name, pos, comps=[sprite("menu-pill-" + colour, order), collider(3.3, HIT, (0, 0.05)),
                                 button(target, op, number)],
               children=[label(name + "Text", words, (0, 0.1), order + 1, size, "#FFFFFF")])


def panel(name, order, lines, buttons, active=False):
    """A dimmed screen with a card: the dim takes every press beside the card's buttons."""
    kids = [obj(name + "Dim", comps=[sprite("menu-dim", order), collider(17.8, 10)]),
            obj(name + "Card", (0, 0.2), comps=[sprite("menu-panel", order + 1)])]
    for i, (words, size) in enumerate(lines):
        kids.append(label("%sLine%d" % (name, i + 1), words, (0, 1.7 - 0.7 * i), order + 2, size))
    return obj(name, active=active, children=kids + buttons)


def write(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print(path)
