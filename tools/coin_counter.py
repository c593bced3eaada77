"""The coin counter of a scene: the objects that a scene's wallet (ScoreHandling) needs, for
the scene makers in tools/ to add to their scene.

    import coin_counter                      # tools/ is the maker's own folder
    objects += coin_counter.objects(at=(6.6, 4.3))

The counter is a cream pill with a coin at its left and the total at its right, drawn above
everything else of the scene; coins earned there fly from "CoinStart" to the coin. The coin
template sits under a hidden holder of its own, "CoinTemplates". Scene objects named
"CoinBar", "CoinIcon", "Score", "CoinStart", "FlyingCoins", "CoinTemplates" and "coins" must
not be used otherwise in the scene.
"""

COUNTER, COUNTER_TEXT, COINS = 60, 61, 62  # above the scenes' own sorting orders


def _obj(name, pos=(0, 0), active=True, scale=None, comps=None, children=None):
    o = {"name": name, "position": [pos[0], pos[1], 0]}
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def _sprite(name, order):
    return {"type": "SpriteDisplay", "sprite": name, "sortingOrder": order}


def objects(at=(6.6, 4.3), coins_from=(0, 0)):
    """The counter centred at `at`; AddScore's coins start at `coins_from`."""
    x, y = at
    return [
        _obj("CoinStart", coins_from),
        _obj("FlyingCoins"),
        _obj("CoinBar", (x, y), comps=[_sprite("shapes-counter", COUNTER)]),
        _obj("CoinIcon", (x - 0.85, y), comps=[_sprite("shapes-coin", COUNTER_TEXT)]),
        _obj("Score", (x + 0.45, y), comps=[
            {"type": "SpriteTextMesh", "text": "0", "color": "#5B3A8E", "size": 0.46, "sortingOrder": COUNTER_TEXT},
            {"type": "ScoreHandling", "_refPrefab": "CoinTemplates/Coin", "_ScoreBar": "CoinIcon",
             "_ParentObj": "FlyingCoins", "Generate_Pos": "CoinStart"}]),
        _obj("CoinTemplates", active=False, children=[
            _obj("Coin", scale=[0.8, 0.8, 1], comps=[_sprite("shapes-coin", COINS)])]),
        _obj("coins", comps=[{"type": "AudioSource", "clip": "coins"}]),
    ]
