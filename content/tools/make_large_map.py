#!/usr/bin/env python3
"""Writes a large late-game map: a grid of factories and towns joined by routes that carry N carriers
(default 40,000), and the saved game that lays those routes at start.

    python3 content/tools/make_large_map.py --carriers 40000 --scene big.json --store big.store
    build/freight-sim --scene big.json --store COPY_OF_big.store --seconds 60
    build/src/app/desktop/freight-isles --scene big.json --store COPY_OF_big.store

Rows of towns and rows of factories take turns from south to north. Every factory has a route to
each of the five nearest towns in the row south of it and in the row north of it, so most buildings
have ten routes. It is a late game: every factory makes raw goods (no inputs) at the top speed and stock
levels, so production never pauses while carriers load, and has the top carrier level, so all four
slots of every route carry goods (N carriers are N / 4 routes, rounded up); every town stands at its
top level and goes on buying.

The routes are not in the map: like every route a player makes, they live in the saved game (the
partner keys of both ends) and the game rebuilds them at start through its ordinary route rules. The
store file written here is that saved game, with the tutorial done and consent given. The game saves
into its store file while it runs, so start it on a copy.

The same arguments always write the same two files, byte for byte.
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # the build runs this from the source tree: leave no __pycache__ there
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_scene as ms  # noqa: E402  (the default map's parts: buildings, trucks, UI)
import scene_writer  # noqa: E402

# Each kind of factory and of town is written once as a blueprint, every building as an instance.
BLUEPRINTS = scene_writer.Blueprints()

KINDS = ["Red", "Green", "Blue", "Yellow", "Biruza"]
COLUMN_STEP = 70.0   # between two buildings of a row (a factory's yard is about 58 wide)
ROW_STEP = 100.0     # between a town row and the factory row next to it
REACH = 2            # a factory serves the towns up to this many columns either side
MARGIN = 160.0       # ground around the outermost buildings
# The map is about as deep as an upright phone's view is: seen at the camera's 60 degrees, an
# orthographic view 1080 x 2340 covers ground 0.4 times as wide as it is deep.
WIDTH_TO_DEPTH = 0.4
FACTORY_SPEED = 0.8  # units a second at level 1; the map runs at the top level
TOWN_INCOME = [1, 2, 4, 7, 11]  # a town's income a second at each level


def factory_name(row, col):
    return "Works_R%dC%d" % (row, col)


def town_name(row, col):
    return "Town_R%dC%d" % (row, col)


def factory_goods(row, col):
    return KINDS[(row + 2 * col) % len(KINDS)]


def town_demands(row, col):
    first = KINDS[(row + col) % len(KINDS)]
    return first, KINDS[(KINDS.index(first) + 2) % len(KINDS)]


def grid_shape(routes):
    """Columns and factory rows of a grid with at least `routes` routes, shaped for the camera."""
    rows = max(1, int(math.ceil(math.sqrt(routes / (10.0 * 2 * ROW_STEP * WIDTH_TO_DEPTH / COLUMN_STEP)))))
    cols = max(2 * REACH + 1, int(math.ceil(rows * 2 * ROW_STEP * WIDTH_TO_DEPTH / COLUMN_STEP)))
    while per_factory_row(cols) * rows < routes:
        rows += 1
    return cols, rows


def per_factory_row(cols):
    return sum(2 * (min(cols - 1, c + REACH) - max(0, c - REACH) + 1) for c in range(cols))


def lay_routes(routes):
    """The routes, loading factory first, in the order the factories' saved lists hold them."""
    cols, rows = grid_shape(routes)
    laid = []
    for row in range(rows):
        for col in range(cols):
            for town_row in (row, row + 1):  # the row south of the factory, then the one north of it
                for c in range(max(0, col - REACH), min(cols - 1, col + REACH) + 1):
                    if len(laid) == routes:
                        return cols, laid
                    laid.append(((row, col), (town_row, c)))
    return cols, laid


def factory_at(row, col):
    return (col * COLUMN_STEP, (2 * row + 1) * ROW_STEP)


def town_at(row, col):
    return (col * COLUMN_STEP, 2 * row * ROW_STEP)


# ---------------------------------------------------------------- templates from the default map's parts

def factory_description(name, kind, pos):
    """The default map's factory. Every factory here stays at the top stock level, so the lower
    levels' crate piles are never shown and are left out: their holders stay, since the game finds a
    level by its place among them."""
    f = dict(name=name, pos=pos, goods=kind, inputs=[], speed=FACTORY_SPEED, scale=1.0, plot=None)
    full = ms.factory(f)
    for holder in child(child(full, "Stock"), "StockRoot")["children"][:-1]:
        holder.pop("children", None)
    return full


def child(o, name):
    return next(c for c in o["children"] if c.get("name") == name)


def town_description(name, first, pos, title):
    c = dict(name=name, pos=pos, demands=(first, KINDS[(KINDS.index(first) + 2) % len(KINDS)]),
             red=[40, 150, 500, 1500, 3000], green=[40, 150, 500, 1500, 3000], income=TOWN_INCOME, plot=None)
    full = ms.city(c)
    child(child(full, "Labels"), "CityName")["components"]["TextMesh"]["text"] = title
    return full


def placed_factory(row, col):
    kind = factory_goods(row, col)
    blueprint = "LargeWorks_" + kind
    return BLUEPRINTS.instance(blueprint, factory_description(factory_name(row, col), kind, factory_at(row, col)),
                               lambda: factory_description(blueprint, kind, (0, 0)))


def placed_town(row, col):
    first = town_demands(row, col)[0]
    blueprint = "LargeTown_" + first
    title = "Town %d-%d" % (row, col)
    return BLUEPRINTS.instance(blueprint, town_description(town_name(row, col), first, town_at(row, col), title),
                               lambda: town_description(blueprint, first, (0, 0), "Town"))


def light_truck(kind):
    """The default map's truck without its wheels: forty thousand of them are drawn every frame."""
    t = ms.ship_template(kind)
    hull = t["children"][0]
    hull["children"] = [c for c in hull["children"] if not c["name"].startswith("Wheel_")]
    return t


# ---------------------------------------------------------------- the scene

def camera(x0, x1, z0, z1):
    pitch = math.radians(ms.CAM_EULER[0])
    depth = z1 - z0
    back = depth / 2 * math.cos(pitch) + 400
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    pos = [round(cx, 3), round(back * math.sin(pitch), 3), round(cz - back * math.cos(pitch), 3)]
    # Half the screen's height in world units: the ground's depth is foreshortened by the tilt.
    size = round(max(depth * math.sin(pitch) / 2, (x1 - x0) / (2 * 0.46)) * 1.04, 1)
    hold = {"name": "Tour", "length": 1.0, "tracks": [
        {"path": "", "property": "position", "keys": [[0] + pos, [1.0] + pos]}],
        "events": [{"time": 1.0, "class": "Deativer", "op": "AnimatorDisabled"}]}
    cam = ms.obj("Main Camera", pos, None, {
        "Camera": {"orthographicSize": size, "nearClipPlane": 1, "farClipPlane": round(2 * back + 800),
                   "backgroundColor": "#3d8fd1"},
        "Animator": {"enabled": False, "clips": [hold]},
        "Deativer": {"PC": "InputSurface", "UI_Blocker": "Canvas/UI_Blocker", "MyAnimator": "Main Camera",
                     "BuyFabric": "Canvas/BuyFabric"},
    }, tag="MainCamera", euler=ms.CAM_EULER)
    back_z = back * math.cos(pitch)
    bounds = dict(X_Ogranichenie_Min=x0, X_Ogranichenie_Max=x1, Z_Ogranichenie_Min=z0 - back_z,
                  Z_Ogranichenie_Max=z1 - back_z)
    return cam, bounds


def ground(x0, x1, z0, z1):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    return [
        ms.obj("Water", (cx, -0.6, cz), None, {"MeshRenderer": {"shape": "water", "color": ms.LOOK["sea"]},
                                               "PlaneCollider": {"size": [1, 1]}},
               scale=(x1 - x0 + 2000, 1, z1 - z0 + 2000), tag="Water"),
        ms.obj("Ground", (cx, 0, cz), None, {"PlaneCollider": {"size": [1, 1]}}, scale=(x1 - x0, 1, z1 - z0),
               tag="Ground"),
        ms.obj("Island", None, [ms.coast(x0, x1, z0, z1, 3)]),
    ]


def build(carriers):
    routes = (carriers + 3) // 4
    cols, laid = lay_routes(routes)
    factories = sorted({f for f, _ in laid})
    towns = sorted({t for _, t in laid})
    xs = [factory_at(*f)[0] for f in factories] + [town_at(*t)[0] for t in towns]
    zs = [factory_at(*f)[1] for f in factories] + [town_at(*t)[1] for t in towns]
    x0, x1, z0, z1 = min(xs) - MARGIN, max(xs) + MARGIN, min(zs) - MARGIN, max(zs) + MARGIN

    cam, bounds = camera(x0, x1, z0, z1)
    objects = [cam] + ground(x0, x1, z0, z1)
    names = [factory_name(*f) for f in factories] + [town_name(*t) for t in towns]
    objects.append(ms.obj("GameController", None, None, {
        "GameController": {"PC": "InputSurface", "Fabric_Box": [factory_name(*f) for f in factories], "CC_Box": names,
                           "BuyFabric_Box": [], "SettingsMenu": "Canvas/SettingsMenu",
                           "Sound_Off_Button": "Canvas/SettingsMenu/Sound_Off_Button",
                           "Vibration_Off_Button": "Canvas/SettingsMenu/Vibration_Off_Button",
                           "ColorBlind_Off_Button": "Canvas/SettingsMenu/ColorBlind_Off_Button",
                           "LoadingMenu": "Canvas/LoadingMenu", "UI_Blocker": "Canvas/UI_Blocker", "Rasvet": "Rasvet",
                           "MoneyText": "Canvas/HUD/MoneyPanel/MoneyText"},
        "AdsManager": {"reward_ad_placement": "map_bonus", "ObuchObject": "Obuchenie"},
        "UIController": ms.upgrade_panel_fields(),
        "GameStatistics": {},
    }))
    player = {"GC": "GameController", "_camera": "Main Camera", "UI_Controller": "GameController",
              "Sensitivity_X": 220, "Sensitivity_Y": 270, "PartycleTap": "@TapFx", "PartycleConnect": "@ConnectFx",
              "Obuchenie_Gameobject": "Obuchenie", "CameraTransform": "Main Camera", "MainCamera": "Main Camera",
              "DragHint": "RouteDragHint"}
    player.update({k: round(v, 1) for k, v in bounds.items()})
    objects.append(ms.obj("InputSurface", None, None, {"InputSurface": {}, "PlayerController": player}))
    objects.append(ms.route_drag_hint())
    objects.append(ms.obj("Rasvet", (cam["transform"]["position"][0], 60, 50), None, active=False))
    objects.append(ms.obj("CamSizer", None, None, {"CamSizer": {"MainCamera": "Main Camera", "Speed": 0.5}},
                          active=False))
    objects.append(ms.obj("UpgradeBlock", None, None, active=False))
    objects.append(ms.obj("GreenBlock", None, None, active=False))
    objects.append(ms.obj("Obuchenie", None, None, {"ObuchenieSC": {
        "GC": "GameController", "Stage_1_Object": "Canvas/Tutorial/Stage_1", "PC": "InputSurface",
        "Stage_3_Object": "Canvas/Tutorial/Stage_3", "UpgradeBlock": "UpgradeBlock",
        "Stage_4_Object": "Canvas/Tutorial/Stage_4", "Stage_5_Object": "Canvas/UpgradePanel/Stage_5",
        "Stage_6_Object": "Canvas/Tutorial/Stage_6", "Stage_7_Object": "Canvas/Tutorial/Stage_7",
        "Stage_7_Buy_Object": "Canvas/Tutorial/Stage_7_Buy",
        "GreenBlock_Object": "GreenBlock", "KorabliBoost": "Canvas/Tutorial/KorabliBoost", "CamSizer": "CamSizer",
        "CameraAnimator": "Main Camera", "UI_Blocker": "Canvas/UI_Blocker", "BuyFabric": "Canvas/BuyFabric"}}))
    # Towns stand before the factories: restoring a route looks its town up by name among the objects
    # before it.
    objects += [placed_town(row, col) for row, col in towns]
    objects += [placed_factory(row, col) for row, col in factories]
    objects.append(ms.canvas())
    templates = [light_truck(k) for k in KINDS] + [ms.effect_template("TapFx", "#ffffff", 4),
                                                   ms.effect_template("ConnectFx", "#ffd54f", 6)]
    scene = {
        "comment": "A large late-game map of %d routes (%d carriers). Generated by content/tools/make_large_map.py; "
                   "its routes are in the store file written beside it." % (len(laid), 4 * len(laid)),
        "blueprints": ms.BLUEPRINTS.descriptions() + BLUEPRINTS.descriptions(),
        "templates": templates,
        "objects": objects,
    }
    return scene, factories, towns, laid


# ---------------------------------------------------------------- the saved game

def store_entries(factories, towns, laid, money):
    """Every key of the saved game: the tutorial done, consent given, every factory and town at its top
    levels, and each route at both of its ends, as the game writes them when a route is made."""
    # The income is the new player's one coin a second and what every town's rise to the top added.
    income = 1.0 + len(towns) * (TOWN_INCOME[-1] - TOWN_INCOME[0])
    entries = {"Obuch": ("i", 1), "ConsentAccept": ("i", 1), "Money": ("f", money), "Income": ("f", income)}
    top_speed = round(FACTORY_SPEED * ms.SPEED_CURVE[9], 3)
    for row, col in factories:
        n = factory_name(row, col)
        entries["SpeedLvl" + n] = ("i", 10)
        entries["Speed" + n] = ("f", top_speed)
        entries["Stock_Lvl" + n] = ("i", 10)
        entries["Ship_Lvl" + n] = ("i", 4)
    for row, col in towns:
        n = town_name(row, col)
        entries["City_Lvl" + n] = ("i", 5)
        entries["res_Red_" + n] = ("i", 0)
        entries["res_Green_" + n] = ("i", 0)
    partners = {}
    for f, t in laid:
        a, b = factory_name(*f), town_name(*t)
        partners.setdefault(a, []).append(b)
        partners.setdefault(b, []).append(a)
    for name, names in partners.items():
        entries["ConnectCount_" + name] = ("i", len(names))
        for i, other in enumerate(names):
            entries["ConnectCount_%s_%d" % (name, i)] = ("s", other)
    return entries


def escape(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        out.append(ch if "!" <= ch <= "~" and ch not in '%"' else "%%%02x" % byte)
    return "".join(out)


def short_float(value):
    """The shortest decimal that reads back as the same 32-bit float (the readable copy; not read)."""
    single = struct.unpack("<f", struct.pack("<f", value))[0]
    for digits in range(1, 10):
        text = "%.*g" % (digits, single)
        if struct.unpack("<f", struct.pack("<f", float(text)))[0] == single:
            return text
    return repr(single)


def store_text(entries):
    """The game's preferences file: a header, one line per key in byte order, and a line with the
    number of entries and the CRC-32 of everything before it."""
    lines = ["FREIGHT-ISLES-PREFERENCES 1"]
    for key in sorted(entries, key=lambda k: k.encode("utf-8")):
        kind, value = entries[key]
        if kind == "i":
            lines.append('i "%s" %d' % (escape(key), value))
        elif kind == "f":
            bits = struct.unpack("<I", struct.pack("<f", value))[0]
            lines.append('f "%s" %08x %s' % (escape(key), bits, short_float(value)))
        else:
            lines.append('s "%s" "%s"' % (escape(key), escape(value)))
    body = "\n".join(lines) + "\n"
    return body + "end %d %08x\n" % (len(entries), zlib.crc32(body.encode("utf-8")) & 0xFFFFFFFF)


def main():
    parser = argparse.ArgumentParser(description="Writes a large map and the saved game whose routes it plays.")
    parser.add_argument("--carriers", type=int, default=40000, help="carriers on the map's routes (default 40000)")
    parser.add_argument("--scene", required=True, help="the scene file to write")
    parser.add_argument("--store", required=True, help="the store file (saved game) to write")
    parser.add_argument("--money", type=float, default=100000.0, help="money in the saved game")
    args = parser.parse_args()
    if args.carriers < 1:
        parser.error("--carriers must be 1 or more")
    scene, factories, towns, laid = build(args.carriers)
    where = {factory_name(*f): factory_at(*f) for f, _ in laid}
    where.update({town_name(*t): town_at(*t) for _, t in laid})
    for f, t in laid:
        assert ms.dist(where[factory_name(*f)], where[town_name(*t)]) <= 386.0, (f, t)
    for path in (args.scene, args.store):
        if os.path.dirname(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(args.scene, "w") as out:
        json.dump(scene, out, separators=(",", ":"))
        out.write("\n")
    with open(args.store, "w", newline="\n") as out:
        out.write(store_text(store_entries(factories, towns, laid, args.money)))
    print("wrote %s and %s: %d factories, %d towns, %d routes, %d carriers" % (
        args.scene, args.store, len(factories), len(towns), len(laid), 4 * len(laid)))


if __name__ == "__main__":
    main()
