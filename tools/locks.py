"""Item locks for the scene makers in tools/: the padlock overlay that sits on a locked item,
the watch-a-video popup with the layer behind it and its controller, and the coin popup.

    import locks                                    # tools/ is the maker's own folder
    item["children"] = [locks.overlay("LockLashes4", 1, size=(1.4, 1.4))]
    locks.lock_button(item)                         # the item's own button waits for the lock
    objects += locks.watch_popup(["Panel/Lashes4/LockLashes4"])

A lock's object name is the item's unlock key in the settings, so every lock of the game
has a name of its own ("Lock" + the item). The lock's component stays disabled in the scene:
an enabled one would open its item as soon as the scene shows it; disabled, only a watched
video (or the coins) opens it. Pressing the padlock opens the popup for that lock.

Scene objects named "WatchAdsPopUpControll", "LockAdverts", "UiLayer", "WatchAdsPop" and its children,
"ScoreLocking", and "ScorePopUp" and its children must not be used otherwise in the scene. The
coin popup shakes the scene's coin counter (tools/coin_counter.py) when the coins are too few.
"""

from scene_parts import ENGLISH, HIT

LAYER = 65                      # the dim layer, over the coin counter (60) too
POPUP, ON_POPUP, POPUP_TEXT = 70, 71, 72
PADLOCK = 23                    # above the make-up room's circles (22); below every popup
CONTROLLER = "WatchAdsPopUpControll"
TEXT = "#8E2F55"
SCREEN_Y = 0.2                  # where the cards stand; a backdrop under one is moved back down

# The keys of the words the popups show for the parent (the child reads the pictures), in
# the parent's texts (data/texts/).
NO_VIDEO_WORDS = ["locks.novideo.line1", "locks.novideo.line2"]


def _obj(name, pos=(0, 0), active=True, scale=None, comps=None, children=None):
    o = {"name": name, "position": [pos[0], pos[1], 0]}
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = [scale[0], scale[1], 1]
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def _sprite(name, order):
    return {"type": "SpriteDisplay", "sprite": name, "sortingOrder": order}


def _collider(w, h):
    # Pressed only: the popups come up over the pet, whose zones must not take them for tools.
    return {"type": "BoxCollider", "size": [w, h, 1], "isTrigger": False}


def _button(target, op, number=0):
    return {"type": "SpriteButton", "target": target, "operation": op, "ButtonNumber": number}


def _text(text, size, order=POPUP_TEXT, color=TEXT):
    return {"type": "SpriteTextMesh", "text": text, "color": color, "size": size, "sortingOrder": order}


def _words(key, size):
    """The parent's text of `key`: English in the file, the parent's language once shown."""
    return [_text(ENGLISH[key], size), {"type": "TranslatedText", "key": key}]


def overlay(name, number, size, parent_scale=1.0, coins=False, target=CONTROLLER, op="WatchAdsPopOpen",
            order=PADLOCK):
    """The padlock on a locked item, `size` world units wide and high, drawn at `order` (above
    the item, which it takes the presses of); pressing it calls `op` with the lock's `number`
    on `target` (by default the watch popup opens for it)."""
    s = 1.0 / parent_scale  # the overlay is a child: its own units are the item's
    return _obj(name, scale=(s, s), comps=[
        _sprite("locks-padlock-coins" if coins else "locks-padlock-video", order),
        _collider(size[0], size[1]),
        _button(target, op, number),
        {"type": "WatchAdsPopHandle", "enabled": False}])


def lock_inputs(item, kinds=("SpriteButton",)):
    """Switches the item's own input components of `kinds` off; the lock switches them on."""
    for c in item["components"]:
        if c["type"] in kinds:
            c["enabled"] = False
    return item


def _close(name, pos, target, op):
    return _obj(name, pos, comps=[_sprite("locks-btn-close", POPUP_TEXT), _collider(HIT, HIT),
                                  _button(target, op)])


def _card(name, title, children, backdrop):
    """`title` is a key of the parent's texts (data/texts/): English in the file, the parent's
    language once shown."""
    kids = []
    if backdrop:  # a popup of its own in a scene without the layer: it dims the room itself
        kids.append(_obj(name + "Backdrop", (0, -SCREEN_Y), comps=[_sprite("locks-dim", LAYER), _collider(17.8, 10)]))
    kids += [
        _obj(name + "Card", comps=[_sprite("locks-popup", POPUP), _collider(6.4, 4.4)]),
        _obj(name + "Title", (0, 1.5), comps=_words(title, 0.34)),
        _obj(name + "Padlock", (0, 0.3), scale=(0.8, 0.8), comps=[_sprite("locks-big-padlock", ON_POPUP)]),
    ] + children
    return _obj(name, (0, SCREEN_Y), active=False, children=kids)


def _no_video_note():
    """What the watch popup shows when no video is ready: a sleepy television for the child,
    two lines for the parent, and a soft "no"; hidden until then."""
    top, bottom = NO_VIDEO_WORDS
    return _obj("NoVideo", active=False, comps=[{"type": "AudioSource", "clip": "no"}], children=[
        _obj("NoVideoTv", (0, 0.3), comps=[_sprite("locks-no-video", ON_POPUP)]),
        _obj("NoVideoWords1", (0, -1.05), comps=_words(top, 0.24)),
        _obj("NoVideoWords2", (0, -1.45), comps=_words(bottom, 0.24)),
    ])


def watch_popup(lock_paths, layer=True):
    """The watch-a-video popup, its controller with the scene's locks in button order (element
    0 is none: a button number 0 passes nothing), and the layer behind it when `layer`."""
    watch = _obj("WatchBtn", (0, -1.35), comps=[
        _sprite("locks-btn-watch", ON_POPUP), _collider(2.3, HIT),
        _button("WatchAdsPop/WatchBtn", "WatchRewardedVideo"), {"type": "ConsumeAbleAds"}])
    popup = _card("WatchAdsPop", "locks.watch.title",
                  [watch, _no_video_note(), _close("WatchAdsPopClose", (2.85, 1.85), CONTROLLER, "WatchAdsPopClose")],
                  backdrop=not layer)
    popup["components"].append({"type": "NoVideoNote", "Note": "WatchAdsPop/NoVideo",
                                "WatchButton": "WatchAdsPop/WatchBtn", "Padlock": "WatchAdsPop/WatchAdsPopPadlock"})
    objects = [popup]
    controller = {"type": "WatchAdsPopUpControll", "WatchAdsPop": "WatchAdsPop", "AdsObj": [None] + lock_paths}
    if layer:
        objects.insert(0, _obj("UiLayer", active=False, comps=[_sprite("locks-dim", LAYER), _collider(17.8, 10)]))
        controller["UiLayer"] = "UiLayer"
    return [_obj(CONTROLLER, comps=[controller]), adverts_stand_in()] + objects


def adverts_stand_in():
    """A rewarded-video manager and dispatcher for a run that starts in this scene; gone at
    once when the first scene's are there."""
    return _obj("LockAdverts", comps=[{"type": "AdvertsStandIn"}, {"type": "AdmobIntilization"},
                                      {"type": "WatchVideo"}])


COUNTER = ["CoinBar", "CoinIcon", "Score"]  # the coin counter's parts (tools/coin_counter.py)


def coin_popup(price, close_target, close_op, watch_instead=None):
    """The coin popup: the price on a coin button that pays it and opens the lock the popup was
    opened for, and a close button; and its price check (ScoreLocking), which stays active
    while the popup is hidden, so that it has started by the time the popup shows. With
    `watch_instead` (a lock number of the watch popup) a watch button beside the price closes
    this popup and opens the watch popup for that lock."""
    buy_at = (-1.3, -1.35) if watch_instead else (0, -1.35)
    buy = _obj("BuyBtn", buy_at, comps=[_sprite("locks-btn-buy", ON_POPUP), _collider(2.3, HIT),
                                            _button("ScorePopUp/BuyBtn", "OnClickBuy"), {"type": "CoinUnlockButton"},
                                            # too few coins: the price and the counter shake their heads
                                            {"type": "PriceShake", "Shaken": ["ScorePopUp/BuyBtn/Price"] + COUNTER},
                                            {"type": "AudioSource", "clip": "no"}],
               children=[_obj("Price", (0.35, 0), comps=[_text(str(price), 0.56, color="#FFFFFF")])])
    kids = [buy, _close("ScorePopClose", (2.85, 1.85), close_target, close_op)]
    if watch_instead:
        kids.append(_obj("WatchInsteadBtn", (1.3, -1.35), comps=[
            _sprite("locks-btn-watch", ON_POPUP), _collider(2.3, HIT),
            # the watch popup first: closing this popup hides the button, which then hears no more
            _button(CONTROLLER, "WatchAdsPopOpen", watch_instead), _button(close_target, close_op)]))
    return [_obj("ScoreLocking", comps=[{"type": "ScoreLocking", "ScoreForLock": price}]),
            _card("ScorePopUp", "locks.coins.title", kids, backdrop=True)]
