#!/usr/bin/env python3
"""Writes content/scene.json, the default island map, from the designer's tables below.

The map is meant for a phone held upright (1080 x 2340): the island runs south to north (world -Z to
+Z) so it fills the tall screen, and the camera looks down at 60 degrees. Edit the tables and run

    python3 content/tools/make_scene.py          (or --out FOLDER to write the two files elsewhere)

then `freight-sim --bot greedy --seconds 3600` to see the pacing.
"""
import json
import math
import re
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_writer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "scene.json")
ROUTES_OUT = os.path.join(HERE, "..", "routes.json")

# ---------------------------------------------------------------- goods, buildings and values

GOODS = {  # ship template, colour, crates a carrier holds
    "Red": ("Ship_Red", "#d8423a", 6),
    "Green": ("Ship_Green", "#4cb050", 6),
    "Blue": ("Ship_Blue", "#3f7fd8", 6),
    "Yellow": ("Ship_Yellow", "#e8c132", 6),
    "Biruza": ("Ship_Biruza", "#2ec4c0", 6),
}

# Every kind has a shape of its own, used wherever the kind appears, so goods are told apart without
# colour: the 3D marker's mesh and the flat symbol on screen (the game's goods table holds the same).
GOODS_SHAPE = {"Red": ("sphere", "circle"), "Green": ("cone", "triangle"), "Blue": ("box", "square"),
               "Yellow": ("diamond", "diamond"), "Biruza": ("hexagon", "hexagon")}


def goods_mark(o, kind):
    """Lets the part follow the colour-blind setting: its meshes and images in the kind's colour take
    the strong palette when the player chooses it."""
    o.setdefault("components", {})["GoodsMark"] = {"Kind": kind}
    return o

# Prices a city pays per unit, by how many steps the goods are from raw material.
PRICES = {"Red": 5, "Blue": 8, "Green": 12, "Yellow": 20, "Biruza": 40}

SPEED_CURVE = [1.0, 1.25, 1.5, 1.8, 2.15, 2.55, 3.0, 3.5, 4.1, 4.8, 5.5]

# ---------------------------------------------------------------- the look

# One palette for the whole map: warm low-poly colours that still read on a small phone in sunlight.
LOOK = dict(
    grass="#86c45a", sand="#f0dca0", shallow="#5fc9d6", sea="#2f8fd6", bay="#3aa3dc",
    walls="#f1e8d8", wall_shade="#d9cdb8", door="#5d4037", glass="#37474f", yard="#c9bc9f",
    chimney="#a05a44", smoke="#eceff1", asphalt_truck="#455a64", tyre="#263238",
    trunk="#7b5238", pine="#2f7d3a", crown=["#4caf50", "#66bb6a", "#7cb342"], rock=["#9aa0a6", "#b0a999", "#8d9399"],
    pier="#a1785a", crane="#f9a825",
)
# What stands beside each kind of factory's hall, so every kind has its own outline from above.
FACTORY_EXTRAS = {
    "Red": "silos",        # a quarry's two ore silos
    "Green": "greenhouse",  # rows of glasshouse roofs
    "Blue": "tanks",       # round tanks
    "Yellow": "warehouse",  # a long store with a gable roof
    "Biruza": "dome",      # a turquoise works with a dome
}
# City houses: wall and roof colours taken in turn, so a town is many-coloured.
HOUSE_WALLS = ["#fff3e0", "#ffe0b2", "#f8bbd0", "#e1f5fe", "#fffde7", "#dcedc8"]
HOUSE_ROOFS = ["#c8553d", "#8e5b3c", "#3e6f9e", "#d98e2f", "#7b4f9d"]
# Sea and coast: each piece of land is drawn as a ring of overlapping eight-sided pieces around a
# core, so its coast wanders; these pieces' spread and size (world units).
COAST_STEP = 55
COAST_RADIUS = (42, 62)
# The heights of the ground's flat layers: grass, the beach around it and the shallows around that.
GRASS_TOP, BEACH_TOP, SHALLOWS_TOP = 0, -0.15, -0.45
# A bay's sand rim and its water, above the grass.
BAY_SAND_TOP, BAY_WATER_TOP = 0.32, 0.35


def costs(base, count, growth=1.7):
    return [int(round(base * growth ** i / 5.0) * 5) for i in range(count)]


# name, position (x, z), goods, inputs, base speed (units a second at level 1), cost scale, plot, and
# kurs: units made from one unit of each input (2 keeps a chain of single routes from starving)
FACTORIES = [
    # The tutorial buys the red factory's first extra carrier and then the green plot from what the first
    # dozen sales and the income bring in: both are priced so that a new player never waits long for them.
    dict(name="Factory_Red_0", pos=(-50, -200), goods="Red", inputs=[], speed=0.6, scale=1.0, plot=None,
         first_carrier=20),
    dict(name="Factory_Green", pos=(-65, -40), goods="Green", inputs=["Factory_Red_0"], speed=0.5, scale=1.5, kurs=2,
         plot=dict(name="Plot_Green", cost=65)),
    dict(name="Factory_Blue", pos=(95, -60), goods="Blue", inputs=[], speed=0.6, scale=2.0,
         plot=dict(name="Plot_Blue", cost=500)),
    dict(name="Factory_Yellow", pos=(-60, 120), goods="Yellow", inputs=["Factory_Green"], speed=0.5, scale=4.0, kurs=2,
         plot=dict(name="Plot_Yellow", cost=2000)),
    dict(name="Factory_Aqua", pos=(70, 200), goods="Biruza", inputs=["Factory_Blue", "Factory_Yellow"], speed=0.5,
         scale=6.0, kurs=2, plot=dict(name="Plot_Aqua", cost=3000)),
    # The north isle, bought whole (LANDS below): a second red and blue pair and the green they make.
    dict(name="Factory_Red_North", pos=(-70, 480), goods="Red", inputs=[], speed=0.8, scale=8.0, land="Isle_North",
         plot=dict(name="Plot_Red_North", cost=9000)),
    dict(name="Factory_Blue_North", pos=(95, 470), goods="Blue", inputs=[], speed=0.8, scale=10.0, land="Isle_North",
         plot=dict(name="Plot_Blue_North", cost=14000)),
    dict(name="Factory_Green_North", pos=(-75, 690), goods="Green", inputs=["Factory_Red_North"], speed=0.7, scale=14.0, kurs=2,
         land="Isle_North", plot=dict(name="Plot_Green_North", cost=22000)),
    # The far isle: yellow and turquoise again, for the richest cities.
    dict(name="Factory_Yellow_Far", pos=(-70, 940), goods="Yellow", inputs=["Factory_Green_North"], speed=0.7, scale=24.0,
         kurs=2, land="Isle_Far", plot=dict(name="Plot_Yellow_Far", cost=68000)),
    dict(name="Factory_Blue_Far", pos=(100, 930), goods="Blue", inputs=[], speed=1.0, scale=30.0, land="Isle_Far",
         plot=dict(name="Plot_Blue_Far", cost=118800)),
    dict(name="Factory_Aqua_Far", pos=(80, 1130), goods="Biruza", inputs=["Factory_Blue_Far", "Factory_Yellow_Far"],
         speed=0.7, scale=45.0, kurs=2, land="Isle_Far", plot=dict(name="Plot_Aqua_Far", cost=130000)),
    # The cape, for the long run: raw goods again, at prices of the late game.
    dict(name="Factory_Red_Cape", pos=(-70, 1420), goods="Red", inputs=[], speed=1.2, scale=80.0, land="Isle_Cape",
         plot=dict(name="Plot_Red_Cape", cost=229500)),
    dict(name="Factory_Blue_Cape", pos=(95, 1430), goods="Blue", inputs=[], speed=1.2, scale=100.0, land="Isle_Cape",
         plot=dict(name="Plot_Blue_Cape", cost=260000)),
    dict(name="Factory_Green_Cape", pos=(-75, 1640), goods="Green", inputs=["Factory_Red_Cape"], speed=1.0, scale=140.0,
         kurs=2, land="Isle_Cape", plot=dict(name="Plot_Green_Cape", cost=928600)),
    # The crest, the last isle: yellow from the cape's green, and turquoise for the richest city.
    dict(name="Factory_Yellow_Crest", pos=(-70, 1900), goods="Yellow", inputs=["Factory_Green_Cape"], speed=1.0,
         scale=200.0, kurs=2, land="Isle_Crest", plot=dict(name="Plot_Yellow_Crest", cost=2500000)),
    dict(name="Factory_Blue_Crest", pos=(100, 1890), goods="Blue", inputs=[], speed=1.4, scale=240.0,
         land="Isle_Crest", plot=dict(name="Plot_Blue_Crest", cost=3000000)),
    dict(name="Factory_Aqua_Crest", pos=(70, 2080), goods="Biruza", inputs=["Factory_Blue_Crest", "Factory_Yellow_Crest"],
         speed=1.0, scale=320.0, kurs=2, land="Isle_Crest", plot=dict(name="Plot_Aqua_Crest", cost=5000000)),
]

# Units of each demanded goods a city needs to rise from each of its five levels, where both of its goods
# need the same: the isles past the first share a few curves.
NEED_COVE = [200, 500, 1000, 1800, 2500]
NEED_RIDGE = [250, 600, 1200, 2000, 3000]
NEED_MILL = [120, 300, 600, 1000, 1500]
NEED_FAR = [100, 250, 500, 900, 1400]
NEED_LATE = [150, 350, 700, 1200, 1800]

# name, position, demanded goods (first, second), units needed per level (`need` for both goods, or `red` for
# the first and `green` for the second), income per level, plot
CITIES = [
    dict(name="City_Port", pos=(45, -130), demands=("Red", "Green"), harbour=True,
         red=[12, 100, 400, 1500, 2000], green=[10, 70, 320, 1200, 1600], income=[1, 3, 6, 10, 16], plot=None),
    dict(name="City_Hill", pos=(60, 40), demands=("Blue", "Yellow"),
         red=[20, 90, 300, 650, 1000], green=[10, 50, 180, 420, 700], income=[3, 6, 10, 16, 25],
         plot=dict(name="Plot_Hill", cost=900)),
    dict(name="City_Bay", pos=(-40, 300), demands=("Biruza", "Green"),
         red=[15, 60, 200, 500, 700], green=[30, 100, 300, 700, 900], income=[6, 12, 20, 32, 48],
         plot=dict(name="Plot_Bay", cost=4500)),
    dict(name="City_Cove", pos=(25, 560), demands=("Red", "Blue"), land="Isle_North",
         need=NEED_COVE, income=[20, 40, 70, 110, 160],
         plot=dict(name="Plot_Cove", cost=10000)),
    dict(name="City_Ridge", pos=(60, 770), demands=("Green", "Blue"), land="Isle_North",
         need=NEED_RIDGE, income=[40, 80, 130, 200, 300],
         plot=dict(name="Plot_Ridge", cost=22950)),
    dict(name="City_Mill", pos=(-30, 820), demands=("Red", "Green"), land="Isle_North",
         need=NEED_MILL, income=[30, 60, 100, 150, 220],
         plot=dict(name="Plot_Mill", cost=15300)),
    dict(name="City_Summit", pos=(-20, 1050), demands=("Yellow", "Green"), land="Isle_Far",
         need=NEED_FAR, income=[80, 150, 250, 400, 600],
         plot=dict(name="Plot_Summit", cost=80750)),
    dict(name="City_Lagoon", pos=(-60, 1250), demands=("Biruza", "Blue"), land="Isle_Far",
         need=NEED_FAR, income=[150, 300, 500, 800, 1200],
         plot=dict(name="Plot_Lagoon", cost=153000)),
    dict(name="City_Reef", pos=(120, 1260), demands=("Biruza", "Blue"), land="Isle_Far",
         need=NEED_FAR, income=[100, 200, 330, 500, 750],
         plot=dict(name="Plot_Reef", cost=90000)),
    dict(name="City_Cape", pos=(25, 1520), demands=("Red", "Blue"), land="Isle_Cape",
         need=NEED_LATE, income=[250, 450, 700, 1000, 1500],
         plot=dict(name="Plot_Cape", cost=297150)),
    dict(name="City_Crown", pos=(60, 1730), demands=("Green", "Blue"), land="Isle_Cape",
         need=NEED_LATE, income=[400, 700, 1100, 1600, 2400],
         plot=dict(name="Plot_Crown", cost=1173000)),
    dict(name="City_Point", pos=(-40, 1780), demands=("Red", "Green"), land="Isle_Cape",
         need=NEED_LATE, income=[300, 550, 850, 1250, 1800],
         plot=dict(name="Plot_Point", cost=465300)),
    dict(name="City_Spire", pos=(-20, 2010), demands=("Yellow", "Green"), land="Isle_Crest",
         need=NEED_LATE, income=[400, 700, 1000, 1500, 2200],
         plot=dict(name="Plot_Spire", cost=4000000)),
    dict(name="City_Haven", pos=(-60, 2220), demands=("Biruza", "Blue"), land="Isle_Crest",
         need=NEED_LATE, income=[600, 1000, 1500, 2200, 3200],
         plot=dict(name="Plot_Haven", cost=7000000)),
]


def demand_of(c, which):
    """The units of the first ("red") or second ("green") demanded goods a city needs per level."""
    return c.get(which, c.get("need"))


# Land past the first island: a seller on land already owned (pos) opens the whole piece, its ground,
# its trees and the plots on it, and widens the camera's pan to its ground (x0, x1, z0, z1).
LANDS = [
    dict(name="Isle_North", ground=(-150, 180, 430, 840), trees=[(-110, 560), (130, 600), (-20, 640), (120, 700),
                                                                   (-120, 780), (150, 790)],
         seller=dict(name="Land_North", cost=6000, pos=(80, 360))),
    dict(name="Isle_Far", ground=(-150, 180, 880, 1320), trees=[(-120, 1000), (130, 1020), (20, 960), (130, 1250),
                                                                 (-130, 1160), (30, 1300)],
         seller=dict(name="Land_Far", cost=42000, pos=(120, 830))),
    dict(name="Isle_Cape", ground=(-150, 180, 1360, 1800), trees=[(-120, 1500), (130, 1560), (10, 1450),
                                                                   (130, 1680), (-130, 1760), (150, 1700)],
         seller=dict(name="Land_Cape", cost=310500, pos=(20, 1290))),
    dict(name="Isle_Crest", ground=(-150, 180, 1840, 2280), trees=[(-120, 1960), (130, 2000), (10, 1900),
                                                                    (140, 2180), (-130, 2120), (40, 2260)],
         seller=dict(name="Land_Crest", cost=2000000, pos=(130, 1790))),
]

# Every route the map is built for (loading building first). The greedy bot draws them and a test
# checks that each is within the 386-unit reach of a route.
ROUTES = [
    ("Factory_Red_0", "City_Port"),
    ("Factory_Red_0", "Factory_Green"),
    ("Factory_Green", "City_Port"),
    ("Factory_Blue", "City_Port"),
    ("Factory_Blue", "City_Hill"),
    ("Factory_Green", "Factory_Yellow"),
    ("Factory_Yellow", "City_Hill"),
    ("Factory_Blue", "Factory_Aqua"),
    ("Factory_Yellow", "Factory_Aqua"),
    ("Factory_Aqua", "City_Bay"),
    ("Factory_Green", "City_Bay"),
    ("Factory_Aqua", "City_Hill"),
    ("Factory_Red_North", "City_Cove"),
    ("Factory_Blue_North", "City_Cove"),
    ("Factory_Red_North", "Factory_Green_North"),
    ("Factory_Green_North", "City_Ridge"),
    ("Factory_Blue_North", "City_Ridge"),
    ("Factory_Green_North", "Factory_Yellow_Far"),
    ("Factory_Yellow_Far", "City_Summit"),
    ("Factory_Green_North", "City_Summit"),
    ("Factory_Blue_Far", "Factory_Aqua_Far"),
    ("Factory_Yellow_Far", "Factory_Aqua_Far"),
    ("Factory_Aqua_Far", "City_Lagoon"),
    ("Factory_Blue_Far", "City_Lagoon"),
    ("Factory_Red_North", "City_Mill"),
    ("Factory_Green_North", "City_Mill"),
    ("Factory_Aqua_Far", "City_Reef"),
    ("Factory_Blue_Far", "City_Reef"),
    ("Factory_Red_Cape", "City_Point"),
    ("Factory_Green_Cape", "City_Point"),
    ("Factory_Red_Cape", "City_Cape"),
    ("Factory_Blue_Cape", "City_Cape"),
    ("Factory_Red_Cape", "Factory_Green_Cape"),
    ("Factory_Green_Cape", "City_Crown"),
    ("Factory_Blue_Cape", "City_Crown"),
    ("Factory_Green_Cape", "Factory_Yellow_Crest"),
    ("Factory_Yellow_Crest", "City_Spire"),
    ("Factory_Green_Cape", "City_Spire"),
    ("Factory_Blue_Crest", "Factory_Aqua_Crest"),
    ("Factory_Yellow_Crest", "Factory_Aqua_Crest"),
    ("Factory_Aqua_Crest", "City_Haven"),
    ("Factory_Blue_Crest", "City_Haven"),
]

# Camera: tilted 60 degrees; it sits 400 units back along its view from the ground point it centres.
CAM_EULER = [60, 0, 0]
# Building models are drawn at this scale, so a building reads well at the camera's sizes (190-300).
B = 1.7
BS = [B, B, B]
CAM_BACK = 400.0
TUTORIAL_CENTRE = (15, -125)
MAP_CENTRE = (15, 60)


def cam_pos(centre):
    s, c = math.sin(math.radians(CAM_EULER[0])), math.cos(math.radians(CAM_EULER[0]))
    return [centre[0], round(CAM_BACK * s, 3), round(centre[1] - CAM_BACK * c, 3)]


# ---------------------------------------------------------------- small helpers

def obj(name, pos=None, children=None, components=None, tag=None, active=None, euler=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if euler is not None:
        t["euler"] = list(euler)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(name, shape, color, pos=(0, 0, 0), scale=(1, 1, 1), euler=None, active=None, children=None):
    return obj(name, pos, children, {"MeshRenderer": {"shape": shape, "color": color}}, euler=euler, scale=scale,
               active=active)


def label(name, text, pos=(0, 0, 0), size=1.0, color="#ffffff", active=None):
    return obj(name, pos, None, {"TextMesh": {"text": text, "characterSize": size, "color": color}}, active=active)


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, pos=(0, 0), size=(100, 100), image=None, text=None, font=40, text_color="#1a1a1a", button=None,
       children=None, active=None, amin=(0.5, 0.5), amax=None, raycast=None, local=None, sprite=None, align=None,
       pivot=(0.5, 0.5), landscape=None, full_screen=False, fit=None):
    """A screen UI element. `landscape` is where it stands on a screen wider than high, a dict of
    pos, size, amin, amax and pivot (missing ones as upright). `full_screen` lets a backdrop cover the
    notch and home bar; `fit` (margins in reference pixels) shrinks a dialog to fit the safe area."""
    r = rect(pos, size, amin, amax, pivot)
    if full_screen:
        r["ignoreSafeArea"] = True
    if fit is not None:
        r["fitSafeArea"] = True
        r["fitMargin"] = list(fit)
    comps = {"UIRect": r}
    if landscape is not None:
        la_min = landscape.get("amin", amin)
        comps["LandscapeLayout"] = rect(landscape.get("pos", pos), landscape.get("size", size), la_min,
                                        landscape.get("amax", la_min if "amin" in landscape else amax),
                                        landscape.get("pivot", pivot))
    if image is not None:
        im = {"color": image}
        if sprite:
            im["sprite"] = sprite
        if raycast is not None:
            im["raycastTarget"] = raycast
        comps["Image"] = im
    if text is not None:
        tx = {"text": text, "fontSize": font, "color": text_color}
        if align:
            tx["alignment"] = align
        comps["Text"] = tx
    if button is not None:
        comps["Button"] = {"onClick": button}
    o = obj(name, local, children, comps, active=active)
    return o


def call(target, cls, op, arg=None):
    c = {"target": target, "class": cls, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# ---------------------------------------------------------------- building parts

def head(tag, touch_radius, roof_color, roof_len):
    """Base/Head: child 0 the route anchor low at the head's front with its two lane markers, child 1
    the touch point the player's finger hits."""
    return obj("Head", (0, 0, 0), [
        obj("Anchor", (0, 1.5, 9), [obj("Lane_0", (-4, 0, 0)), obj("Lane_1", (4, 0, 0))]),
        obj("Touch", (0, 6, 0), None, {"SphereCollider": {"radius": touch_radius}}, tag=tag),
        mesh("Crane", "box", roof_color, (0, 11, roof_len / 2), (2, 1.2, roof_len)),
    ])


def tutorial_holder_yaw():
    """Tutorial stage 3 puts carriers 2 and 4 of the first route at the local place (1.289261, 9.916557)
    on their segment holders. Turned by this angle, the holders of the first route's two buildings make
    that place lie along the red factory - port line, so the two carriers stay on their lanes."""
    red = next(f["pos"] for f in FACTORIES if f["name"] == "Factory_Red_0")
    port = next(c["pos"] for c in CITIES if c["name"] == "City_Port")
    route = math.degrees(math.atan2(port[0] - red[0], port[1] - red[1]))
    offset = math.degrees(math.atan2(1.289261, 9.916557))
    return round(route - offset, 2)


# A route is a road under both its lanes (4 units either side of the anchor, at the building scale) with
# room for a truck on each; the drag line draws the same road while the finger is down.
ROAD_WIDTH = round(2 * (4 * B + 2.6), 1)


def drag_line(colour, holder_yaw=0.0):
    """The drag line in the building's colour, one blueprint for every building; the tutorial's first
    route turns its holders (see drag_line_in_full)."""
    if WRITE_FULL:
        return drag_line_in_full(colour, holder_yaw)
    BLUEPRINTS.add("DragLine", lambda: drag_line_in_full("#ffffff"))
    line = {"instance": "DragLine", "components": {"LineRenderer": {"color": colour}}}
    if holder_yaw:
        line["overrides"] = {"Route/Otrezok_%d" % k: {"transform": {"euler": [0, holder_yaw, 0]}} for k in range(1, 5)}
    return line


def drag_line_in_full(colour, holder_yaw=0.0):
    """The drag line; also the template of every route this building starts: its child 0 is the
    inactive route geometry with four segment holders, each with one carrier slot."""
    holders = []
    for k in range(1, 5):
        slot = obj("Transform_%d" % k, (0, 0, 0), None,
                   {"LineMoverObject": {"ObuchGameObject": "Canvas/Tutorial/KorabliBoost"}}, active=False)
        holders.append(obj("Otrezok_%d" % k, (0, 0, 0), [slot], euler=(0, holder_yaw, 0) if holder_yaw else None))
    route = obj("Route", (0, 0, 0), holders, {"LineController": {}}, active=False)
    return obj("DragLine", (0, 1.5, 0), [route],
               {"LineRenderer": {"positions": [[0, 0, 0], [0, 0, 0]], "width": ROAD_WIDTH, "color": colour,
                                 "style": "road"}})


def crate_grid(name, cols, rows, kind, origin, step=2.2, size=1.7):
    return {"grid": {"columns": cols, "rows": rows, "columnStep": [step, 0, 0], "rowStep": [0, 0, -step]},
            "name": name, "transform": {"position": list(origin), "scale": [size, size, size]},
            "components": {"MeshRenderer": {"shape": GOODS_SHAPE[kind][0], "color": GOODS[kind][1],
                                            "castShadows": False}}}


def unshadowed(name, shape, color, pos=(0, 0, 0), scale=(1, 1, 1), euler=None, active=None, children=None):
    """A mesh that casts no contact shadow: parts of a larger shape whose own shadow covers them."""
    o = mesh(name, shape, color, pos, scale, euler, active, children)
    o["components"]["MeshRenderer"]["castShadows"] = False
    return o


def pop_in(length=0.45):
    """Grows from small with a little overshoot each time its object is switched on (a new level)."""
    return {"clips": [{"name": "Pop", "length": length, "tracks": [
        {"path": "", "property": "localScale", "keys": [[0, 0.6, 0.6, 0.6], [length * 0.7, 1.08, 1.08, 1.08],
                                                         [length, 1, 1, 1]]}]}]}


def factory_extras(kind, colour):
    """Base children from 3 on: the hall's roof, door and windows, and the kind's own landmark."""
    parts = [
        unshadowed("Roof", "roof", colour, (0, 12, 0), (15, 4, 15)),
        unshadowed("Door", "box", LOOK["door"], (0, 3, 7.05), (5, 6, 0.3)),
        unshadowed("Windows", "box", LOOK["glass"], (0, 7.5, 7.05), (11, 1.6, 0.25)),
    ]
    if kind == "silos":
        parts += [mesh("Silo_%d" % i, "hexprism", "#b0a08a", (-11, 6, -6 + 8 * i), (5, 12, 5)) for i in range(2)]
        parts += [unshadowed("SiloTop_%d" % i, "pine", colour, (-11, 13, -6 + 8 * i), (5.4, 2.5, 5.4)) for i in range(2)]
    elif kind == "greenhouse":
        for i in range(3):
            parts.append(mesh("Glass_%d" % i, "box", "#c5e1a5", (-12, 1.5, -9 + 6 * i), (6, 3, 5)))
            parts.append(unshadowed("GlassRoof_%d" % i, "roof", "#e8f5e9", (-12, 4, -9 + 6 * i), (6, 2, 5),
                                    euler=(0, 90, 0)))
    elif kind == "tanks":
        for i in range(2):
            parts.append(mesh("Tank_%d" % i, "octprism", "#cfd8dc", (-11, 3.5, -6 + 9 * i), (7, 7, 7)))
            parts.append(unshadowed("TankTop_%d" % i, "octprism", colour, (-11, 7.2, -6 + 9 * i), (6, 0.5, 6)))
    elif kind == "warehouse":
        parts.append(mesh("Store", "box", LOOK["wall_shade"], (-12, 3, 0), (7, 6, 18)))
        parts.append(unshadowed("StoreRoof", "roof", colour, (-12, 7.5, 0), (8, 3, 19)))
    elif kind == "dome":
        parts.append(mesh("Dome", "crown", colour, (-11, 4, 0), (9, 9, 9)))
        parts.append(unshadowed("DomeRing", "octprism", LOOK["wall_shade"], (-11, 0.8, 0), (10, 1.6, 10)))
    return parts


def chimney_tiers(factory_path):
    """A factory's child 2: the speed tier models. Each speed level a taller chimney, and one more band
    on it; its smoke runs while the factory (`factory_path`) works."""
    tiers = []
    for lvl in range(1, 11):
        h = 4 + 1.6 * lvl
        tier = obj("Tier_%d" % lvl, (4, 10, -3), [
            unshadowed("Stack", "hexprism", LOOK["chimney"], (0, h / 2, 0), (2.8, h, 2.8)),
        ] + [unshadowed("Band_%d" % b, "hexprism", "#eeeeee", (0, h - 1 - 1.6 * b, 0), (3.0, 0.5, 3.0))
             for b in range(min(lvl, 4))] + [
            obj("Smoke", (0, h + 1, 0), None, {
                "ParticleSystem": {"playOnAwake": False, "loop": True, "duration": 3.2, "color": LOOK["smoke"] + "c0",
                                   "startSize": 2.2, "style": "smoke"},
                "FactorySmoke": {"Factory": factory_path}}),
        ], active=(lvl == 1))
        tier["components"] = {"Animator": pop_in()}
        tiers.append(tier)
    return obj("Tiers", (0, 0, 0), tiers, scale=BS)


def factory(f):
    name = f["name"]
    goods = f["goods"]
    ship, colour, _ = GOODS[goods]
    levels = []
    for lvl in range(1, 11):
        rows = lvl + 1  # 6 crates a row: 12, 18, ... 66
        pile = obj("Pile", (0, 0, 0), [obj("Crates", (0, 0, 0), [crate_grid("Crate", 6, rows, goods, (-14, 0.9, 12))])])
        levels.append(obj("Level_%d" % lvl, (0, 0, 0), [pile], active=False))
    stock_children = [obj("StockRoot", (0, 0, 0), levels)]
    for i, src in enumerate(f["inputs"]):
        src_goods = next(x["goods"] for x in FACTORIES if x["name"] == src)
        stock_children.append(obj("Input%d" % (i + 1), (0, 0, 0), [
            goods_mark(obj("Markers", (0, 0, 0), [crate_grid("Unit", 6, 2, src_goods, (3 + 0 * i, 0.9, -11 - 6 * i), 2.0, 1.4)]),
                       src_goods)]))
    sc = f["scale"]
    comps = {
        "FactorySC": {
            "UI_Controller": "GameController",
            "Ship_Model": "@" + ship,
            "NeedResourseBox": f["inputs"],
            "Speed": f["speed"],
            "Value": 0,
            "KursResoursa": f.get("kurs", 1),
            "Speed_Box": [round(f["speed"] * m, 3) for m in SPEED_CURVE],
            "Stock_Znachenie_Box": [12 + 6 * min(i, 9) for i in range(11)],  # nothing past the top level
            "Ship_Znachenie_Box": [1, 2, 3, 4, 4],
            "Speed_Cost_Box": costs(40 * sc, 10),
            "Stock_Cost_Box": costs(30 * sc, 10),
            "Ship_Cost_Box": [f.get("first_carrier", int(round(50 * sc / 5.0) * 5))] +
                             [int(round(c * sc / 5.0) * 5) for c in (300, 1200, 4000)],
        },
        "ConnectionController": endpoint_fields(name),
    }
    return goods_mark(obj(name, (f["pos"][0], 0, f["pos"][1]), [
        obj("Base", (0, 0, 0), [
            mesh("Body", "box", LOOK["walls"], (0, 5, 0), (14, 10, 14)),
            head("Factory", 11, LOOK["crane"], 10),
            mesh("Yard", "box", LOOK["yard"], (0, 0.15, 0), (34, 0.3, 30)),
        ] + factory_extras(FACTORY_EXTRAS[goods], colour), scale=BS),
        obj("Stock", (0, 0, 0), stock_children, scale=BS),
        chimneys(name),
        drag_line(colour, tutorial_holder_yaw() if name == "Factory_Red_0" else 0.0),
        label("Name", goods + " factory" if goods != "Biruza" else "Turquoise factory", (0, 30, 26), 2.4),
    ], comps, tag="Factory", active=(f["plot"] is None)), goods)


def endpoint_fields(name):
    return {"GC": "GameController", "Liner": name + "/DragLine", "GreenBlock": "GreenBlock", "PC": "InputSurface",
            "Obuchenie_Gameobject": "Obuchenie"}


# The names players see on the map and read in the tutorial's hints.
CITY_TITLES = {"City_Port": "Saltport", "City_Hill": "Hillcrest", "City_Bay": "Baywater", "City_Cove": "Covehaven",
               "City_Ridge": "Ridgeford", "City_Mill": "Millbrook", "City_Summit": "Summitvale",
               "City_Lagoon": "Lagoona", "City_Reef": "Reefton", "City_Cape": "Capeton", "City_Crown": "Crownmere",
               "City_Point": "Pointe Ferry", "City_Spire": "Spirehold", "City_Haven": "Havenmouth"}


def city_title(name):
    """A city's shown name: its entry above, or its object name without "City_"."""
    return CITY_TITLES.get(name, name[len("City_"):] if name.startswith("City_") else name)


def plot_cost(name):
    """The price of the map plot of that name, as its seller asks it."""
    return next(b["plot"]["cost"] for b in FACTORIES + CITIES if b.get("plot") and b["plot"]["name"] == name)


def city(c):
    name = c["name"]
    first, second = c["demands"]
    level_models = []
    for lvl in range(1, 6):
        parts = [obj("LabelAnchor", (0, 20 + 2 * lvl, 17))]
        # A ring of houses that grows by two every level and gets taller, around a town hall that
        # becomes a tower block.
        count = 2 + 2 * lvl
        for i in range(count):
            ang = math.radians(360.0 * i / count + 15 * lvl)
            r = 9 + (i % 2) * 2.5
            hx, hz = round(r * math.cos(ang), 2), round(r * math.sin(ang), 2)
            h = 3.5 + 0.8 * lvl + (i * 7 % 3)
            yaw = round(-math.degrees(ang), 1)
            parts.append(mesh("House_%d" % i, "box", HOUSE_WALLS[i % len(HOUSE_WALLS)], (hx, h / 2, hz), (4.2, h, 4.2),
                              euler=(0, yaw, 0)))
            parts.append(unshadowed("HouseRoof_%d" % i, "roof", HOUSE_ROOFS[(i + lvl) % len(HOUSE_ROOFS)],
                                    (hx, h + 1.1, hz), (4.8, 2.2, 4.8), euler=(0, yaw, 0)))
        th = 6 + 3.5 * lvl
        parts.append(mesh("Tower", "octprism" if lvl >= 3 else "box", "#ffcc80" if lvl < 3 else "#b3e5fc",
                          (0, th / 2, 0), (6, th, 6)))
        parts.append(unshadowed("TowerTop", "roof" if lvl < 3 else "octprism", "#c8553d" if lvl < 3 else "#eceff1",
                                (0, th + (1.5 if lvl < 3 else 0.4), 0), (6.6, 3 if lvl < 3 else 0.8, 6.6)))
        level = obj("Level_%d" % lvl, (0, 0, 0), parts, active=(lvl == 1))
        level["components"] = {"Animator": pop_in(0.55)}
        level_models.append(level)
    inc = c["income"][0]
    red_max, green_max = demand_of(c, "red")[0], demand_of(c, "green")[0]
    L = 2.6  # label spacing and text size: the floating labels read at the camera's distance
    # Rows stand R apart along the map's depth: seen at the camera's 60 degrees that is a little more
    # than a line of the largest (1.0 L) text with its backing, so rows never run into each other. Swatches stand left of the
    # widest counter ("2000 / 2000"), the "/s" right of the widest income ("12.0K").
    R = 5 * L
    # The label group starts where level 1's anchor puts it; later levels move it to their own anchor.
    labels = obj("Labels", (0, round((20 + 2) * B, 3), round(17 * B, 3)), [
        label("Caption", "Level 1", (0, 0, 2 * R), 0.9 * L),
        obj("ResPanel", (0, 0, 0), [
            obj("RedRow", (0, 0, R), [
                label("Count", "0 / %d" % red_max, (1 * L, 0, 0), 0.8 * L),
                obj("Digits3", (2 * L, 0, 0)),
                goods_mark(mesh("Swatch", GOODS_SHAPE[first][0], GOODS[first][1], (-9.5 * L, 0, 0), (2 * L, 2 * L, 2 * L)), first),
            ]),
            obj("GreenRow", (0, 0, 0), [
                label("Count", "0 / %d" % green_max, (1 * L, 0, 0), 0.8 * L),
                goods_mark(mesh("Swatch", GOODS_SHAPE[second][0], GOODS[second][1], (-9.5 * L, 0, 0), (2 * L, 2 * L, 2 * L)), second),
            ]),
        ]),
        obj("IncomePanel", (2 * L, 0, -R), [
            obj("IncomeHolder", (0, 0, 0), [label("Value", "%d" % inc, (0, 0, 0), 0.8 * L, "#ffe680"),
                                           label("PerSecond", "/s", (7 * L, 0, 0), 0.8 * L, "#ffe680")]),
            obj("IncomePos2", (-1 * L, 0, 0)),
            obj("IncomePos3", (-2 * L, 0, 0)),
            obj("IncomePosK", (-3 * L, 0, 0)),
        ]),
        obj("LevelRow", (0, 0, 3 * R), [label("Current", "1", (-5 * L, 0, 0), 0.8 * L),
                                       label("Next", "2 lvl", (4 * L, 0, 0), 0.8 * L)]),
        # The city's name, above everything it shows; the tutorial's hints call it by it.
        label("CityName", city_title(name), (0, 0, 4 * R), 1.0 * L, "#ffffff"),
    # One block on the screen: where the legible minimum enlarges the rows, they spread with it and keep
    # their marks beside them, and they are shown, hidden or moved clear of the screen UI together.
    ], tag="LabelGroup")
    comps = {
        "CityController": {
            "GC": "GameController",
            "Res_Red_Max": demand_of(c, "red"), "Res_Green_Max": demand_of(c, "green"),
            "Text_Red": name + "/Labels/ResPanel/RedRow/Count",
            "Text_Green": name + "/Labels/ResPanel/GreenRow/Count",
            "Lvl_Text": name + "/Labels/Caption",
            "Incom_Text": name + "/Labels/IncomePanel/IncomeHolder/Value",
            "ResPanel": name + "/Labels/ResPanel",
            "IncomePanel": name + "/Labels/IncomePanel",
            "Curent_Level_Text": name + "/Labels/LevelRow/Current",
            "Next_Level_Text": name + "/Labels/LevelRow/Next",
            "Cost_Red": PRICES["Red"], "Cost_Green": PRICES["Green"], "Cost_Yellow": PRICES["Yellow"],
            "Cost_Blue": PRICES["Blue"], "Cost_Biruza": PRICES["Biruza"],
            "City_Incom_Box": [float(x) for x in c["income"]],
            "Map_UI_Osnova": name + "/Labels",
            "Obuchenie_Gameobject": "Obuchenie",
            "Name_Res_1": GOODS[first][0] + "(Clone)",
            "Name_Res_2": GOODS[second][0] + "(Clone)",
        },
        "ConnectionController": endpoint_fields(name),
    }
    return obj(name, (c["pos"][0], 0, c["pos"][1]), [
        obj("Base", (0, 0, 0), [
            mesh("Square", "octprism", "#d7cfc0", (0, 0.2, 0), (30, 0.4, 30)),
            head("City", 13, "#8a6d4e", 8),
        ] + (harbour() if c.get("harbour") else []), scale=BS),
        obj("Levels", (0, 0, 0), level_models, scale=BS),
        drag_line("#ffffff", tutorial_holder_yaw() if name == "City_Port" else 0.0),
        labels,
    ], comps, tag="City", active=(c["plot"] is None))


def plot_seller(p, pos, open_name, parent=""):
    name = p["name"]
    path = parent + name
    return obj(name, (pos[0], 0, pos[1]), scale=BS, children=[
        mesh("Pad", "cylinder", "#d7cfa8", (0, 0.2, 0), (26, 0.4, 26)),
        obj("OtherPanel", (0, 0, 0), [
            mesh("Post", "box", "#7a5a3a", (0, 4, 0), (1, 8, 1)),
            mesh("Board", "box", "#f4ead0", (0, 8, 0), (12, 5, 1)),
            label("Sign", "For sale", (0, 12, 0), 1.8, "#ffffff"),
        ]),
        obj("BuyButton", (0, 0, 0), [
            mesh("Plate", "box", "#43a047", (0, 8, 0), (16, 5, 1)),
            label("Text", "Buy: %d" % p["cost"], (0, 12, 0), 1.6, "#ffffff"),
        ], active=False),
        obj("BuyNedostupno", (0, 0, 0), [
            mesh("Cross", "box", "#c62828", (0, 8.5, 0.8), (17, 5.5, 0.4)),
            label("Text", "Need more", (0, 12, 7), 1.4, "#ffcdd2"),
        ], active=False),
    ], components={
        "BuyFabricSc": {"ADS_SC": "GameController", "GC": "GameController", "BuyButton": path + "/BuyButton",
                        "OtherPanel": path + "/OtherPanel", "BuyNedostupno": path + "/BuyNedostupno",
                        "Open": open_name, "Obuchenie_Gameobject": "Obuchenie", "Cost": p["cost"],
                        "Nedostupno_Text": path + "/BuyNedostupno/Text"},
        "SphereCollider": {"center": [0, 5, 0], "radius": 14},
    }, tag="BuyFactory")


def ship_template(goods):
    """A carrier: a small truck in its goods' colour with its crates on the flat bed. The hull's child 1
    holds the crates and its child 4 is the money effect; the wheels come after."""
    tname, colour, crates = GOODS[goods]
    wheels = [unshadowed("Wheel_%d" % i, "hexprism", LOOK["tyre"], (1.75 * sx, 0.75, 2.6 * sz), (1.5, 0.7, 1.5),
                         euler=(0, 0, 90)) for i, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    return goods_mark(obj(tname, (0, 0, 0), scale=(1.5, 1.5, 1.5), children=[
        obj("Hull", (0, 0, 0), [
            mesh("Body", "box", LOOK["asphalt_truck"], (0, 1.2, -0.2), (3.4, 0.9, 8.6)),
            obj("Deck", (0, 2, 0), [
                obj("Crates", (0, 0, 0), [{"row": {"count": crates, "step": [0, 0, 1.02]}, "name": "Crate",
                                           "transform": {"position": [0, 0.55, -3.9], "scale": [1.6, 1.1, 0.92]},
                                           "components": {"MeshRenderer": {"shape": GOODS_SHAPE[goods][0], "color": colour,
                                                                           "castShadows": False}}}]),
            ]),
            unshadowed("Cabin", "box", colour, (0, 2.3, 2.9), (3.3, 2.4, 2.2)),
            unshadowed("Funnel", "box", LOOK["glass"], (0, 2.8, 4.02), (2.7, 1.0, 0.1)),
            obj("MoneyFx", (0, 5, 0), None, {"ParticleSystem": {"playOnAwake": False, "loop": True, "duration": 0.6,
                                                                "color": "#ffd54f", "startSize": 2.5}}),
        ] + wheels),
    ]), goods)


def route_drag_hint():
    """Lights up the building a route drag would connect to: a green disc where lifting makes the
    route, a red disc crossed in white where it does not; and the short reason a refusing building
    shows for a moment."""
    cross = [mesh("Bar_%d" % i, "box", "#ffffff", (0, 0.3, 0), (34, 0.3, 4), euler=(0, 45 + 90 * i, 0)) for i in range(2)]
    return obj("RouteDragHint", None, [
        mesh("WillConnect", "cylinder", "#66bb6a", (0, 0.6, 0), (44, 0.2, 44), active=False),
        obj("WillNotConnect", (0, 0.6, 0), [mesh("Disc", "cylinder", "#e53935", (0, 0, 0), (44, 0.2, 44))] + cross,
            active=False),
        label("Reason", "", (0, 40, 0), 2.6, "#ffffff", active=False),
    ], {"RouteDragHint": {"WillConnect": "RouteDragHint/WillConnect", "WillNotConnect": "RouteDragHint/WillNotConnect",
                          "Reason": "RouteDragHint/Reason", "ReasonSeconds": 1.6, "ReasonOffset": [0, 40, 0]}})


def effect_template(name, colour, size):
    return obj(name, (0, 0, 0), None, {
        "ParticleSystem": {"playOnAwake": True, "loop": False, "duration": 0.8, "color": colour, "startSize": size},
        "DestroyerScript": {"DestroyTime": 1},
    })


# ---------------------------------------------------------------- screen UI

WHITE = "#ffffff"
BLACK = "#000000"
PANEL = "#fdf6e3"
DARK = "#263238"
# The width of a coin's dark rim around its gold face, in reference pixels.
COIN_RIM = 4
# Screen layout, in reference pixels: the gap kept to the screen's edges, where the tutorial hints
# start below the top edge (under the money panel), and how far the upgrade panel stands above the
# bottom edge (over the plot hint's place).
EDGE = 20
HINT_TOP = 150
UPGRADE_PANEL_LIFT = 150


def button(name, text, pos, size, calls, color="#ffb300", font=44, children=None, active=None, **placement):
    kids = [ui("Label", (0, 0), size, text=text, font=font, text_color=DARK)]
    if children:
        kids += children
    return ui(name, pos, size, image=color, sprite="round", button=calls, children=kids, active=active, **placement)


def cost_label(name):
    """A cost label with its three coin decorations (children 0-2) and the three preset children (3-5)
    whose local positions the label takes for costs below 1000, up to 9999, and from 10000 on."""
    def coin(name, x, size, face, active=None):
        # A gold coin on a gold button reads by its dark rim, in the ink of the price beside it; its face is
        # a paler gold than the button so that it shows as a coin and not as a ring.
        return ui(name, (x, 0), (size + COIN_RIM, size + COIN_RIM), image=DARK, sprite="circle", raycast=False,
                  active=active, children=[ui("Face", (0, 0), (size - COIN_RIM, size - COIN_RIM), image=face,
                                              sprite="circle", raycast=False)])

    return ui(name, (20, 0), (200, 60), text="0", font=40, text_color=DARK, children=[
        coin("Coin_0", -70, 36, "#ffe082"),
        coin("Coin_1", -80, 40, "#ffd54f", active=False),
        coin("Coin_2", -90, 44, "#ffca28", active=False),
        obj("Preset_0", (20, 0, 0)),
        obj("Preset_1", (12, 0, 0)),
        obj("Preset_2", (6, 0, 0)),
    ])


def upgrade_row(kind, y, caption, unit, arg):
    """One upgrade row. Child 6 (the arrow between the current and next value) moves to child 7's
    place, or to child 8's at speed level 9, where the level text is one digit wider."""
    return ui(kind + "Row", (0, y), (1000, 150), image="#ffffff80", raycast=False, children=[
        ui("Lvl", (-410, 30), (160, 60), text="Lvl 1", font=36, text_color=DARK),
        ui("Current", (-250, -30), (150, 60), text="1", font=40, text_color=DARK),
        ui("Next", (-60, -30), (150, 60), text="2", font=40, text_color="#2e7d32"),
        ui("Caption", (-250, 30), (300, 60), text=caption, font=36, text_color=DARK),
        # The value's unit under the level, a shade lighter than the values but still 4.5:1 on the row.
        ui("Unit", (-410, -30), (180, 60), text=unit, font=34, text_color="#455a64"),
        button("Button", "", (300, 0), (330, 120), [call("GameController", "UIController", "UpgradeVoid", arg)],
               children=[cost_label("Cost")]),
        ui("Arrow", (-155, -30), (60, 40), text=">", font=40, text_color=DARK),
        obj("ArrowPos", (0, 0, 0)),
        obj("ArrowPosLvl9", (8, 0, 0)),
        # Drawn over the button and taking its touches once the track is at its last level.
        ui("Max", (300, 0), (330, 120), image="#78909c", sprite="round", text="MAX", font=44, text_color=WHITE,
           active=False),
    ])


def canvas():
    titles = []
    for key, text, colour in [("Red", "Red factory", "#d8423a"), ("Green", "Green factory", "#4cb050"),
                              ("Yellow", "Yellow factory", "#e8c132"), ("Blue", "Blue factory", "#3f7fd8"),
                              ("Biruza", "Turquoise factory", "#2ec4c0")]:
        # Black reads on every usual goods colour (white on the red is 4.4:1); the colour-blind palette
        # switches a title to white where its colour is dark.
        symbol = ui("Symbol", (-290, 0), (64, 64), image=BLACK, sprite=GOODS_SHAPE[key][1], raycast=False)
        titles.append(goods_mark(ui("Title_" + key, (0, 310), (700, 100), image=colour, sprite="round", raycast=False,
                                    text=text, font=52, text_color=BLACK, active=(key == "Red"), children=[symbol]), key))
    # Screen layout: the canvas scales with the screen's shorter side, so on every phone, tablet and
    # window the UI keeps the size it has on a phone held upright, 1080 reference pixels across. What
    # stands at an edge is anchored to that edge (inside the safe area); on a screen wider than high
    # the panels move to the sides, where they leave the map its middle.
    # The upgrade panel: along the bottom, above the plot hint's place; on a wide screen at the right.
    upgrade_panel = ui("UpgradePanel", (0, UPGRADE_PANEL_LIFT), (1040, 760), amin=(0.5, 0), pivot=(0.5, 0),
                       landscape={"pos": (-EDGE, EDGE), "amin": (1, 0), "pivot": (1, 0)},
                       image=PANEL, sprite="round", active=False, children=titles + [
        upgrade_row("Speed", 150, "Speed", "units/s", "Speed"),
        upgrade_row("Stock", -20, "Stock", "crates", "Stock"),
        upgrade_row("Ship", -190, "Carriers", "per route", "Ship"),
        button("Close", "X", (450, 310), (90, 90), [call("GameController", "UIController", "FactoryUpgradePanelClose")],
               color="#eceff1"),
        # Tutorial stage 5, drawn over the panel: a ring around the carrier button with an arrow, and a
        # lid over the close button. The panel opens only once during the tutorial, so while this hint
        # is up it must stay open until the carrier is bought.
        ui("Stage_5", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), raycast=False, active=False, children=[
            # A frame around the button rather than a tint over it, so its price reads as on the others.
            ui("Ring", (300, -190), (370, 150), children=[
                ui("Top", (0, 68), (370, 14), image="#f9a825", sprite="round", raycast=False),
                ui("Bottom", (0, -68), (370, 14), image="#f9a825", sprite="round", raycast=False),
                ui("Left", (-178, 0), (14, 150), image="#f9a825", sprite="round", raycast=False),
                ui("Right", (178, 0), (14, 150), image="#f9a825", sprite="round", raycast=False),
            ]),
            # A deep orange: the ring's own orange is 1.9:1 on the panel, too faint for a pointer to read.
            ui("Arrow", (75, -190), (80, 90), text=">", font=80, text_color="#bf360c"),
            ui("CloseLid", (450, 310), (96, 96), image="#b0bec5", sprite="circle"),
        ]),
    ])
    # Money at the top, in the middle; on a wide screen beside the Menu button, so the hints can take
    # the top left corner.
    hud = ui("HUD", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), children=[
        ui("MoneyPanel", (0, -EDGE), (460, 110), amin=(0.5, 1), pivot=(0.5, 1),
           landscape={"pos": (-(EDGE + 170 + EDGE), -EDGE), "amin": (1, 1), "pivot": (1, 1)},
           image="#263238f2", sprite="round", raycast=False, children=[
            ui("Coin", (-180, 0), (64, 64), image="#ffc107", sprite="circle", raycast=False),
            ui("MoneyText", (30, 0), (340, 100), text="0", font=64, text_color=WHITE),
        ]),
        button("SettingsButton", "Menu", (-EDGE, -EDGE), (170, 100), [call("GameController", "GameController", "SettingsOpen")],
               color="#eceff1", font=36, amin=(1, 1), pivot=(1, 1)),
    ])

    # Tutorial hints: under the money panel; on a wide screen in the top left corner, clear of the
    # side panel.
    def hint(name, text, active=False, arrow=None):
        kids = [ui("Text", (0, 0), (940, 170), text=text, font=46, text_color=WHITE)]
        if arrow:
            kids.append(ui("Arrow", arrow[0], (80, 80), text=arrow[1], font=70, text_color="#ffeb3b"))
        return ui(name, (0, -HINT_TOP), (980, 190), amin=(0.5, 1), pivot=(0.5, 1),
                  landscape={"pos": (EDGE, -EDGE), "amin": (0, 1), "pivot": (0, 1)},
                  image="#263238c8", sprite="round", raycast=False, children=kids, active=active)

    tutorial = ui("Tutorial", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), full_screen=True, children=[
        hint("Stage_1", "Drag from the red factory to %s\nto send carriers with goods" % city_title("City_Port")),
        hint("Stage_3", "Sales bring money! Tap the red factory\nto see its upgrades"),
        # Stage 4's hint lies on a clear sheet over the whole map: while it is up, touches on the map (which
        # would close the upgrade panel for good) and the Menu button land on the sheet instead.
        ui("Stage_4", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), full_screen=True, image="#00000001", active=False, children=[
            hint("Hint", "Buy a second carrier for every route\nof the red factory", active=True)]),
        # Every plot for sale looks alike, so the hint says which one by the city beside it.
        hint("Stage_6", "Tap the \"For sale\" sign left of %s,\nthen tap it again to buy the green factory"
             % city_title("City_Port")),
        # Up while the green plot is selected and waits for its second tap, until it is bought.
        hint("Stage_7_Buy", "Tap the same sign again to buy it:\n%d coins, and sales bring more" % plot_cost("Plot_Green")),
        hint("Stage_7", "Drag from the green factory to the red one:\ngreen goods are made from red"),
        # Under the first hint, at its left end: at its right end it lay on a plot's sign on the phones,
        # and beside the hint on a wide screen over the island's middle, where Saltport's rows stand.
        ui("KorabliBoost", (-300, -(HINT_TOP + 190 + EDGE)), (360, 90), amin=(0.5, 1), pivot=(0.5, 1),
           landscape={"pos": (EDGE, -(EDGE + 190 + EDGE)), "amin": (0, 1), "pivot": (0, 1)},
           image="#5e35b1f2", sprite="round", raycast=False, active=False,
           text="Carriers x3", font=40, text_color=WHITE),
    ])
    # Along the bottom edge, below the upgrade panel's place; on a wide screen in the bottom left corner.
    buy_hint = ui("BuyFabric", (0, EDGE), (880, 110), amin=(0.5, 0), pivot=(0.5, 0),
                  landscape={"pos": (EDGE, EDGE), "size": (820, 110), "amin": (0, 0), "pivot": (0, 0)},
                  image="#43a047e0", sprite="round", raycast=False, active=False,
                  text="Tap a \"For sale\" sign to build more", font=40, text_color=WHITE)
    # Pops in: grows from nothing (stage 9 shrank it) while it slides up from below the screen.
    buy_hint["components"]["Animator"] = {"clips": [{"name": "Pop", "length": 0.4, "tracks": [
        {"path": "", "property": "localScale", "keys": [[0, 0, 0, 1], [0.3, 1.1, 1.1, 1], [0.4, 1, 1, 1]]},
        {"path": "", "property": "localPosition", "keys": [[0, 0, -300, 0], [0.3, 0, 20, 0], [0.4, 0, 0, 0]]}]}]}
    buy_hint["components"]["DestroyerScript"] = {"DestroyTime": 10}

    # Centred, shrunk where the screen is too low for it, and kept below the money panel and Menu.
    settings = ui("SettingsMenu", (0, 0), (900, 1200), fit=(EDGE, 160), image=PANEL, sprite="round", active=False,
                  children=[
        ui("Title", (0, 500), (600, 100), text="Settings", font=60, text_color=DARK),
        button("Sound_On_Button", "Sound: off", (0, 300), (600, 130), [call("GameController", "GameController", "SoundOn")],
               color="#b0bec5"),
        button("Sound_Off_Button", "Sound: on", (0, 300), (600, 130), [call("GameController", "GameController", "SoundOff")],
               color="#81c784"),
        button("Vibration_On_Button", "Vibration: off", (0, 130), (600, 130),
               [call("GameController", "GameController", "VibrationOn")], color="#b0bec5"),
        button("Vibration_Off_Button", "Vibration: on", (0, 130), (600, 130),
               [call("GameController", "GameController", "VibrationOff")], color="#81c784"),
        button("ColorBlind_On_Button", "Colour-blind colours: off", (0, -30), (600, 130),
               [call("GameController", "GameController", "ColorBlindOn")], color="#b0bec5", font=40),
        button("ColorBlind_Off_Button", "Colour-blind colours: on", (0, -30), (600, 130),
               [call("GameController", "GameController", "ColorBlindOff")], color="#81c784", font=40, active=False),
        button("Privacy", "Privacy policy", (0, -170), (600, 110), [call("GameController", "GameController", "PrivacyPolicy")],
               color="#eceff1", font=40),
        button("Withdraw", "Withdraw consent", (0, -290), (600, 110), [call("GameController", "GameController", "AgreementOff")],
               color="#eceff1", font=40),
        button("Statistics", "Statistics", (0, -410), (600, 110),
               [call("GameController", "GameController", "SettingsClose"),
                call("Canvas/StatsPanel", "StatisticsPanel", "Open")], color="#4fc3f7", font=40),
        button("Close", "Close", (0, -530), (400, 120), [call("GameController", "GameController", "SettingsClose")]),
    ])
    blocker = ui("UI_Blocker", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), full_screen=True, image="#00000001", active=False)
    # The loading screen covers the whole screen; its title stands at the top (on a wide screen at the
    # left) and the consent dialog in the middle (on a wide screen at the right), shrunk to fit.
    loading = ui("LoadingMenu", (0, 0), (0, 0), amin=(0, 0), amax=(1, 1), full_screen=True, image="#1565c0", children=[
        ui("Title", (0, -60), (900, 200), amin=(0.5, 1), pivot=(0.5, 1),
           landscape={"pos": (40, 0), "size": (820, 200), "amin": (0, 0.5), "pivot": (0, 0.5)},
           text="Freight Isles", font=110, text_color=WHITE),
        ui("ConsentDialog", (0, -100), (940, 1000), fit=(EDGE, EDGE),
           landscape={"pos": (-40, 0), "amin": (1, 0.5), "pivot": (1, 0.5)}, image=PANEL, sprite="round", children=[
            # Large enough to read on the smallest phone, where the dialog is a third of its reference size.
            ui("Text", (0, 300), (860, 290), font=46, text_color=DARK,
               text="Freight Isles is free to play:\nadverts pay for it. For this our\nadvertising and analytics partners\n"
                    "process data about your device\nand your play. Do you agree?"),
            button("Privacy", "Read the privacy policy", (0, 110), (560, 80),
                   [call("GameController", "GameController", "PrivacyPolicy")], color="#e3f2fd", font=36),
            button("Accept", "Accept", (0, -60), (600, 140), [call("GameController", "GameController", "AgreementOn")],
                   color="#66bb6a"),
            # Declining keeps the dialog up; the note under it says why the game waits for the choice.
            button("Decline", "Decline", (0, -220), (600, 110),
                   [call("GameController", "GameController", "AgreementOff"),
                    call("Canvas/LoadingMenu/ConsentDialog", "Deativer", "BuyFabricActive")],
                   color="#eceff1", font=40),
            ui("DeclineNote", (0, -385), (860, 190), font=38, text_color="#b71c1c", active=False,
               text="The game starts only with your agreement,\nas adverts keep it free. You can\n"
                    "accept at any time, and withdraw it\nlater in Menu."),
        ]),
        ui("LoadingBar", (0, -300), (800, 60), image="#0d47a1", sprite="round", raycast=False, active=False, children=[
            ui("Fill_%d" % i, (-360 + 80 * i, 0), (70, 44), image="#ffeb3b", sprite="round", raycast=False)
            for i in range(10)
        ]),
    ])
    # The Decline button shows the note through this handler.
    loading["children"][1]["components"]["Deativer"] = {"BuyFabric": "Canvas/LoadingMenu/ConsentDialog/DeclineNote"}
    loading["components"]["Animator"] = {"boolParameters": ["Active"], "clips": [
        {"name": "Loading", "when": {"Active": True}, "length": 1.0, "tracks": [
            {"path": "ConsentDialog", "property": "active", "keys": [[0, 0]]},
            {"path": "LoadingBar", "property": "active", "keys": [[0, 1]]},
        ] + [{"path": "LoadingBar/Fill_%d" % i, "property": "active", "keys": [[0, 0], [0.1 * i + 0.08, 0], [0.1 * i + 0.09, 1]]}
             for i in range(10)]},
        {"name": "Consent", "length": 0.1, "tracks": [
            {"path": "ConsentDialog", "property": "active", "keys": [[0, 1]]},
            {"path": "LoadingBar", "property": "active", "keys": [[0, 0]]}]},
    ]}
    return obj("Canvas", None, [hud, buy_hint, tutorial, upgrade_panel, settings, stats_panel(), blocker, loading],
               {"Canvas": {"referenceResolution": [1080, 2340], "screenMatchMode": "shorterSide"}})


STATS_BARS = 60        # one bar a minute: the last hour
STATS_GRAPH = (940, 380)  # the graph's width and its bars' greatest height


def stats_panel():
    """Opened from the menu; the panel's behaviour fills it in while it is open."""
    w, h = STATS_GRAPH
    step = w / STATS_BARS
    bars = [ui("Bar_%d" % i, (round(-w / 2 + step * (i + 0.5), 1), -h / 2), (round(step * 0.75, 1), 2), image="#43a047",
               raycast=False, active=False) for i in range(STATS_BARS)]
    for b in bars:
        b["components"]["UIRect"]["pivot"] = [0.5, 0]
    p = "Canvas/StatsPanel/"
    # A dialog: centred, shrunk where the screen is too low for it.
    panel = ui("StatsPanel", (0, 0), (1020, 1960), fit=(EDGE, EDGE), image=PANEL, sprite="round", active=False, children=[
        ui("Title", (0, 890), (700, 100), text="Statistics", font=60, text_color=DARK),
        ui("Total", (0, 790), (940, 70), text="Earned in total: 0", font=44, text_color="#2e7d32"),
        ui("GraphCaption", (0, 700), (940, 60), text="Money a second, last hour", font=34, text_color=DARK),
        ui("Graph", (0, 470), (w + 20, h + 20), image="#ffffff", sprite="round", raycast=False, children=[
            ui("Bars", (0, 0), (w, h), children=bars)]),
        ui("GraphAxis", (0, 245), (w, 40), text="60 min ago                                   now", font=28,
           text_color="#607d8b"),
        ui("RoutesCaption", (0, 170), (940, 60), text="Deliveries per route, last minute", font=38, text_color=DARK),
        ui("Routes", (0, -70), (940, 400), text="No deliveries since the game started", font=30, text_color=DARK, align="left"),
        ui("CitiesCaption", (0, -320), (940, 60), text="Cities", font=38, text_color=DARK),
        ui("Cities", (0, -560), (940, 400), text="", font=28, text_color=DARK, align="left"),
        button("Close", "Close", (0, -860), (400, 120), [call("Canvas/StatsPanel", "StatisticsPanel", "Close")]),
    ])
    panel["components"]["StatisticsPanel"] = {
        "GC": "GameController", "Stats": "GameController", "Bars": p + "Graph/Bars", "BarsHeight": h,
        "PeakText": p + "GraphCaption", "TotalText": p + "Total", "RoutesText": p + "Routes", "CitiesText": p + "Cities"}
    return panel


# ---------------------------------------------------------------- camera and its tour

def camera():
    start = cam_pos(TUTORIAL_CENTRE)
    north = cam_pos((0, 230))
    end = cam_pos(MAP_CENTRE)
    tour = {"name": "Tour", "length": 6.0, "tracks": [
        {"path": "", "property": "position", "keys": [[0] + start, [2.5] + north, [4.0] + north, [6.0] + end]},
        {"path": "", "property": "orthographicSize", "keys": [[0, 240], [2.5, 220], [4.0, 230], [6.0, 290]]}],
        "events": [{"time": 4.5, "class": "Deativer", "op": "BuyFabricActive"},
                   {"time": 6.0, "class": "Deativer", "op": "AnimatorDisabled"}]}
    return obj("Main Camera", start, None, {
        "Camera": {"orthographicSize": 240, "nearClipPlane": 1, "farClipPlane": 2000, "backgroundColor": "#3d8fd1"},
        "Animator": {"enabled": False, "clips": [tour]},
        "Deativer": {"PC": "InputSurface", "UI_Blocker": "Canvas/UI_Blocker", "MyAnimator": "Main Camera",
                     "BuyFabric": "Canvas/BuyFabric"},
    }, tag="MainCamera", euler=CAM_EULER)


def tree(name, x, z, i):
    """Firs, round trees and bushes in turn, of three sizes, turned every way."""
    s = 1 + (i % 3) * 0.25
    kind = i * 7 % 3
    yaw = (i * 53) % 360
    if kind == 0:  # a fir: two tiers of needles
        parts = [unshadowed("Trunk", "hexprism", LOOK["trunk"], (0, 1.5 * s, 0), (1.4 * s, 3 * s, 1.4 * s)),
                 mesh("Crown", "pine", LOOK["pine"], (0, 6.5 * s, 0), (8 * s, 8 * s, 8 * s)),
                 unshadowed("Top", "pine", "#388e3c", (0, 10.5 * s, 0), (5.5 * s, 6 * s, 5.5 * s))]
    elif kind == 1:  # a round leafy tree
        parts = [unshadowed("Trunk", "hexprism", LOOK["trunk"], (0, 2 * s, 0), (1.3 * s, 4 * s, 1.3 * s)),
                 mesh("Crown", "crown", LOOK["crown"][i % 3], (0, 7 * s, 0), (8 * s, 7.5 * s, 8 * s))]
    else:  # a bush of two balls
        parts = [mesh("Crown", "crown", LOOK["crown"][(i + 1) % 3], (0, 2 * s, 0), (6 * s, 4.5 * s, 6 * s)),
                 unshadowed("Side", "crown", LOOK["crown"][(i + 2) % 3], (2.5 * s, 1.6 * s, 1.5 * s), (4 * s, 3.2 * s, 4 * s))]
    return obj(name, (x, 0, z), parts, euler=(0, yaw, 0))


def rock(name, x, z, i):
    return mesh(name, "rock", LOOK["rock"][i % 3], (x, 1.4, z), (7 + i % 3 * 2.5, 4.5 + i % 2, 6 + i % 2 * 3),
                euler=(0, (i * 71) % 360, 0))


def decorations():
    kids = []
    trees = [(-95, -150), (-100, -90), (-20, -100), (10, -20), (140, -180), (125, 10), (-100, 40), (0, 70),
             (110, 120), (-10, 170), (-100, 200), (20, 260), (95, 280), (-95, 320), (30, 340), (-20, -250), (80, -230),
             (-130, -40), (150, 60), (-135, 250), (140, 330), (-60, -280), (150, -260)]
    for i, (x, z) in enumerate(trees):
        kids.append(tree("Tree_%d" % i, x, z, i))
    rocks = [(-120, -200), (130, -70), (-125, 130), (125, 220), (-60, 240), (60, -250), (160, -110), (170, -160)]
    for i, (x, z) in enumerate(rocks):
        kids.append(rock("Rock_%d" % i, x, z, i))
    return obj("Decor", None, kids)


def coast(x0, x1, z0, z1, seed):
    """The land between x0..x1 and z0..z1 drawn as an island: a core of grass, and around its edge a
    ring of eight-sided pieces of varying size, each on a wider one of sand and a wider still of
    shallow water, so the coast wanders and has a beach and a light rim of sea. Looks only: the
    ground's collider stays the rectangle."""
    pieces = []
    w, h = x1 - x0, z1 - z0
    rmin, rmax = COAST_RADIUS
    # Points along the rectangle's edge, every COAST_STEP, each a little in or out.
    edge = []
    for side, (ax, az, bx, bz) in enumerate([(x0, z0, x1, z0), (x1, z0, x1, z1), (x1, z1, x0, z1), (x0, z1, x0, z0)]):
        n = max(1, int(math.hypot(bx - ax, bz - az) / COAST_STEP))
        for k in range(n):
            t = k / n
            edge.append((ax + (bx - ax) * t, az + (bz - az) * t, side))
    for i, (x, z, side) in enumerate(edge):
        wobble = math.sin(i * 2.3 + seed) * 0.5 + math.sin(i * 0.9 + seed * 1.7) * 0.5
        r = rmin + (rmax - rmin) * (0.5 + 0.5 * wobble)
        inward = (wobble * 12)
        nx, nz = [(0, 1), (-1, 0), (0, -1), (1, 0)][side]
        # Turns in whole steps of 5 degrees: they load to the same angle in every build of the game.
        pieces.append((round(x + nx * inward, 1), round(z + nz * inward, 1), round(r, 1), 5 * ((i * 7 + seed) % 9)))
    grass, sand, shallow = [], [], []
    core = (w - rmin, h - rmin)  # inside what the edge pieces cover, however they wobble
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    # Flat plates at the heights of grass, beach and shallows: the pieces overlap each other, and a
    # piece with walls would bury them under its neighbours' tops, where the browser's antialiased
    # frame draws them through as dark seams along every overlap.
    grass.append(unshadowed("Core", "plane", LOOK["grass"], (cx, GRASS_TOP, cz), (core[0], 1, core[1])))
    sand.append(unshadowed("Core", "plane", LOOK["sand"], (cx, BEACH_TOP, cz), (core[0] + 20, 1, core[1] + 20)))
    shallow.append(unshadowed("Core", "plane", LOOK["shallow"], (cx, SHALLOWS_TOP, cz), (core[0] + 48, 1, core[1] + 48)))
    for k, (x, z, r, yaw) in enumerate(pieces):
        grass.append(unshadowed("Piece_%d" % k, "octplate", LOOK["grass"], (x, GRASS_TOP, z), (2 * r, 1, 2 * r),
                                euler=(0, yaw, 0)))
        sand.append(unshadowed("Piece_%d" % k, "octplate", LOOK["sand"], (x, BEACH_TOP, z), (2 * r + 16, 1, 2 * r + 16),
                               euler=(0, yaw + 10, 0)))
        shallow.append(unshadowed("Piece_%d" % k, "octplate", LOOK["shallow"], (x, SHALLOWS_TOP, z),
                                  (2 * r + 42, 1, 2 * r + 42), euler=(0, yaw + 20, 0)))
    return obj("Coast", None, [obj("Grass", None, grass), obj("Beach", None, sand), obj("Shallows", None, shallow)])


# The first island's ground (x0, x1, z0, z1), and the bays cut into coasts: a chain of points the
# water runs along, and its width. The port's bay brings the sea to the port's pier.
MAIN_GROUND = (-155, 185, -310, 390)
BAYS = [dict(name="PortBay", points=[(92, -136), (118, -142), (146, -134), (174, -140), (200, -134)], radius=24)]


def bay(b):
    # Flat plates like the coast's, for the same reason: the bay's pieces overlap.
    sand = [unshadowed("Sand_%d" % i, "octplate", LOOK["sand"], (x, BAY_SAND_TOP, z), (2 * b["radius"] + 14, 1, 2 * b["radius"] + 14),
                       euler=(0, 5 * (i * 3 % 9), 0)) for i, (x, z) in enumerate(b["points"])]
    water = [unshadowed("Water_%d" % i, "octplate", LOOK["bay"], (x, BAY_WATER_TOP, z), (2 * b["radius"], 1, 2 * b["radius"]),
                        euler=(0, 5 * (i * 4 % 9), 0)) for i, (x, z) in enumerate(b["points"])]
    return obj(b["name"], None, [obj("Sand", None, sand), obj("Water", None, water)])


def harbour():
    """The port's pier into its bay, a harbour crane and a moored boat (Base children from 2 on)."""
    return [
        unshadowed("Pier", "box", LOOK["pier"], (25, 0.7, -3), (22, 0.6, 6)),
        mesh("PierPost_0", "hexprism", "#6d4c41", (34, 0.3, -6), (1, 1.8, 1)),
        mesh("PierPost_1", "hexprism", "#6d4c41", (34, 0.3, 0), (1, 1.8, 1)),
        mesh("HarbourCrane", "box", LOOK["crane"], (20, 6, 3), (1.6, 12, 1.6)),
        unshadowed("CraneArm", "box", LOOK["crane"], (25, 11.5, 3), (12, 1, 1)),
        mesh("Boat", "box", "#eceff1", (31, 0.9, -11), (9, 1.6, 4)),
        unshadowed("BoatCabin", "box", "#1e88e5", (29.5, 2.4, -11), (3, 1.8, 2.6)),
    ]


def ground():
    x0, x1, z0, z1 = MAIN_GROUND
    return [
        obj("Water", (15, -0.6, 800), None, {"MeshRenderer": {"shape": "water", "color": LOOK["sea"]},
                                             "PlaneCollider": {"size": [1, 1]}}, scale=(2000, 1, 4400), tag="Water"),
        obj("Ground", ((x0 + x1) / 2, 0, (z0 + z1) / 2), None, {"PlaneCollider": {"size": [1, 1]}},
            scale=(x1 - x0, 1, z1 - z0), tag="Ground"),
        obj("Island", None, [coast(x0, x1, z0, z1, 1)] + [bay(b) for b in BAYS]),
    ]


def land_camera_bounds(x0, x1, z0, z1):
    """The camera positions from which the player sees all of a piece of ground: the pan bounds are
    camera positions, and the camera sits back along its view from the ground point it centres."""
    back = cam_pos((0, 0))[2]
    return dict(X_Min=x0 + 70, X_Max=x1 - 70, Z_Min=z0 + back, Z_Max=z1 - 100 + back)


def land(l, sellers):
    x0, x1, z0, z1 = l["ground"]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    kids = [obj("Ground", (cx, 0, cz), None, {"PlaneCollider": {"size": [1, 1]}}, scale=(x1 - x0, 1, z1 - z0),
                tag="Ground"),
            coast(x0, x1, z0, z1, len(l["name"]))]
    for i, (x, z) in enumerate(l["trees"]):
        kids.append(tree("Tree_%d" % i, x, z, i + 3))
    kids += [placed_seller(p, pos, open_name, l["name"] + "/") for p, pos, open_name, on in sellers if on == l["name"]]
    bounds = land_camera_bounds(x0, x1, z0, z1)
    bounds["PC"] = "InputSurface"
    return obj(l["name"], None, kids, {"LandBounds": bounds}, active=False)


# ---------------------------------------------------------------- blueprints

# Every building is written once as a blueprint and each one on the map as an instance of it: a
# factory of each kind (its goods and the goods it is made from), a city (the port adds its harbour),
# a plot seller; and so are the factories' chimneys, the ship templates (one truck) and the two
# effects. The instance carries only what differs: name, place, whether it is shown, costs, levels,
# the goods a city asks for. `--full` writes every building out instead (the same scene).
BLUEPRINTS = scene_writer.Blueprints()
WRITE_FULL = False


def folded(full, blueprint, make_blueprint, path=None):
    """`full` as an instance of `blueprint`, or as it stands when the map is written out in full."""
    if WRITE_FULL:
        return full
    return BLUEPRINTS.instance(blueprint, full, make_blueprint, path)


def chimneys(factory_name):
    """The speed tiers, alike in every kind of factory: one blueprint, whose smoke reaches the factory
    holding it as its parent ("./..")."""
    if WRITE_FULL:
        return chimney_tiers(factory_name)
    BLUEPRINTS.add("FactoryChimneys", lambda: chimney_tiers("./.."))
    return {"instance": "FactoryChimneys", "name": "Tiers"}


def factory_kind(f):
    """A factory's blueprint: its goods and the goods it is made from."""
    inputs = [next(x["goods"] for x in FACTORIES if x["name"] == src) for src in f["inputs"]]
    return f["goods"] + "Factory" + ("From" + "".join(inputs) if inputs else "")


def placed_factory(f):
    def blueprint():
        typical = {k: v for k, v in f.items() if k != "first_carrier"}
        return factory(dict(typical, name=factory_kind(f), pos=(0, 0), plot=None))
    return folded(factory(f), factory_kind(f), blueprint)


def placed_city(c):
    def blueprint():
        return city(dict(c, name="City", pos=(0, 0), plot=None, harbour=False))
    return folded(city(c), "City", blueprint)


def placed_seller(p, pos, open_name, parent=""):
    def blueprint():
        return plot_seller(dict(p, name="PlotSeller"), (0, 0), open_name)
    return folded(plot_seller(p, pos, open_name, parent), "PlotSeller", blueprint, parent + p["name"])


def truck(goods):
    """A factory's ship template: the carrier truck in its goods' colours."""
    return folded(ship_template(goods), "Truck", lambda: dict(ship_template(goods), name="Truck"),
                  "@" + GOODS[goods][0])


def effect(name, colour, size):
    return folded(effect_template(name, colour, size), "Effect", lambda: effect_template("Effect", colour, size),
                  "@" + name)


def build():
    fabric_box = [f["name"] for f in FACTORIES]
    cc_box = [f["name"] for f in FACTORIES] + [c["name"] for c in CITIES]
    sellers = []
    for b in FACTORIES + CITIES:
        if b["plot"]:
            sellers.append((b["plot"], b["pos"], b["name"], b.get("land")))
    for l in LANDS:
        sellers.append((l["seller"], l["seller"]["pos"], l["name"], None))
    sellers.sort(key=lambda s: s[0]["cost"])
    objects = [camera()] + ground() + [decorations()] + [land(l, sellers) for l in LANDS]
    objects.append(obj("Rasvet", (15, 60, 50), [mesh("Sun", "sphere", "#fff59d", (-150, 120, 400), (40, 40, 40))],
                       active=False))
    objects.append(obj("GameController", None, None, {
        "GameController": {"PC": "InputSurface", "Fabric_Box": fabric_box, "CC_Box": cc_box,
                           "BuyFabric_Box": [(s[3] + "/" if s[3] else "") + s[0]["name"] for s in sellers], "SettingsMenu": "Canvas/SettingsMenu",
                           "Sound_Off_Button": "Canvas/SettingsMenu/Sound_Off_Button",
                           "Vibration_Off_Button": "Canvas/SettingsMenu/Vibration_Off_Button",
                           "ColorBlind_Off_Button": "Canvas/SettingsMenu/ColorBlind_Off_Button",
                           "LoadingMenu": "Canvas/LoadingMenu", "UI_Blocker": "Canvas/UI_Blocker", "Rasvet": "Rasvet",
                           "MoneyText": "Canvas/HUD/MoneyPanel/MoneyText"},
        "AdsManager": {"reward_ad_placement": "map_bonus", "ObuchObject": "Obuchenie"},
        "UIController": upgrade_panel_fields(),
        "GameStatistics": {},
    }))
    objects.append(obj("InputSurface", None, None, {
        "InputSurface": {},
        "PlayerController": {"GC": "GameController", "_camera": "Main Camera", "UI_Controller": "GameController",
                             "Sensitivity_X": 220, "Sensitivity_Y": 270, "PartycleTap": "@TapFx",
                             "PartycleConnect": "@ConnectFx", "Obuchenie_Gameobject": "Obuchenie",
                             "CameraTransform": "Main Camera", "MainCamera": "Main Camera",
                             "X_Ogranichenie_Min": -80, "X_Ogranichenie_Max": 110,
                             "Z_Ogranichenie_Min": -360, "Z_Ogranichenie_Max": 90, "DragHint": "RouteDragHint"},
    }))
    objects.append(route_drag_hint())
    objects.append(obj("CamSizer", None, None, {"CamSizer": {"MainCamera": "Main Camera", "Speed": 0.5}}, active=False))
    objects.append(obj("UpgradeBlock", None, None, active=False))
    green = next(f for f in FACTORIES if f["name"] == "Factory_Green")
    objects.append(obj("GreenBlock", (green["pos"][0], 0.5, green["pos"][1]), [
        mesh("Ring", "cylinder", "#ffeb3b", (0, 0, 0), (40, 0.3, 40)),
        obj("Pulse", (0, 0, 0), None, {"RotateSc": {"Speed": 3}}),
    ], active=False))
    objects.append(obj("Obuchenie", None, None, {"ObuchenieSC": {
        "GC": "GameController", "Green_Fabric_Buy_Collider": "Plot_Green", "Red_Fabric_Buy_Collider": "Plot_Blue",
        "Stage_1_Object": "Canvas/Tutorial/Stage_1", "PC": "InputSurface", "Stage_3_Object": "Canvas/Tutorial/Stage_3",
        "UpgradeBlock": "UpgradeBlock", "Stage_4_Object": "Canvas/Tutorial/Stage_4",
        "Stage_5_Object": "Canvas/UpgradePanel/Stage_5", "Stage_6_Object": "Canvas/Tutorial/Stage_6",
        "Stage_7_Object": "Canvas/Tutorial/Stage_7",
        "Stage_7_Buy_Object": "Canvas/Tutorial/Stage_7_Buy", "GreenBlock_Object": "GreenBlock",
        "KorabliBoost": "Canvas/Tutorial/KorabliBoost", "CamSizer": "CamSizer", "CameraAnimator": "Main Camera",
        "UI_Blocker": "Canvas/UI_Blocker", "BuyFabric": "Canvas/BuyFabric"}}))
    for f in FACTORIES:
        objects.append(placed_factory(f))
    for c in CITIES:
        objects.append(placed_city(c))
    for p, pos, open_name, on in sellers:
        if on is None:
            objects.append(placed_seller(p, pos, open_name))
    objects.append(canvas())
    templates = [truck(g) for g in GOODS] + [effect("TapFx", "#ffffff", 4), effect("ConnectFx", "#ffd54f", 6)]
    scene = {"comment": "Freight Isles default map. Generated by content/tools/make_scene.py; edit the tables there."}
    if BLUEPRINTS.descriptions():
        scene["blueprints"] = BLUEPRINTS.descriptions()
    scene["templates"] = templates
    scene["objects"] = objects
    return scene


def upgrade_panel_fields():
    p = "Canvas/UpgradePanel/"
    return {
        "ADS_SC": "GameController", "Upgrade_Panel": "Canvas/UpgradePanel",
        "Object_Name_Text_Red_Panel": p + "Title_Red", "Object_Name_Text_Green_Panel": p + "Title_Green",
        "Object_Name_Text_Yellow_Panel": p + "Title_Yellow", "Object_Name_Text_Blue_Panel": p + "Title_Blue",
        "Object_Name_Text_Biruza_Panel": p + "Title_Biruza",
        "Speed_Lvl_Text": p + "SpeedRow/Lvl", "Stock_Lvl_Text": p + "StockRow/Lvl", "Ship_Lvl_Text": p + "ShipRow/Lvl",
        "Speed_Current_Value_Text": p + "SpeedRow/Current", "Stock_Current_Value_Text": p + "StockRow/Current",
        "Ship_Current_Value_Text": p + "ShipRow/Current",
        "Speed_Next_Value_Text": p + "SpeedRow/Next", "Stock_Next_Value_Text": p + "StockRow/Next",
        "Ship_Next_Value_Text": p + "ShipRow/Next",
        "Speed_Cost_Text": p + "SpeedRow/Button/Cost", "Stock_Cost_Text": p + "StockRow/Button/Cost",
        "Ship_Cost_Text": p + "ShipRow/Button/Cost",
        "Uprade_1": p + "SpeedRow/Button", "Uprade_2": p + "StockRow/Button", "Uprade_3": p + "ShipRow/Button",
        "Button_Speed_Max": p + "SpeedRow/Max", "Button_Stock_Max": p + "StockRow/Max",
        "Button_Ship_Max": p + "ShipRow/Max",
        "Obuchenie_Gameobject": "Obuchenie", "UpgradeBlock": "UpgradeBlock", "ViewCamera": "Main Camera",
    }


def check_routes():
    where = {b["name"]: b["pos"] for b in FACTORIES + CITIES}
    for a, b in ROUTES:
        d = dist(where[a], where[b])
        assert d <= 386.0, (a, b, d)
        # Both ends of a drag must fit on an upright phone's screen at once.
        assert abs(where[a][0] - where[b][0]) <= 220, (a, b)
    # A building's route keys are "ConnectCount_" + its name, then + "_" + an index for each partner, so
    # no building may be named like another one followed by "_" and a number.
    names = [b["name"] for b in FACTORIES + CITIES]
    for a in names:
        for b in names:
            assert not re.fullmatch(re.escape(a) + r"_\d+", b), (b, "reads as a route key of", a)
    lands = {l["name"] for l in LANDS}
    for b in FACTORIES + CITIES:
        assert b.get("land") is None or (b["land"] in lands and b["plot"]), b["name"]


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description="Writes the default map and its list of routes.")
    parser.add_argument("--out", help="the folder to write scene.json and routes.json into (default: content/)")
    parser.add_argument("--full", action="store_true",
                        help="write every building out in full instead of as instances of blueprints (the same scene)")
    args = parser.parse_args()
    WRITE_FULL = args.full
    if args.out:
        OUT = os.path.join(args.out, "scene.json")
        ROUTES_OUT = os.path.join(args.out, "routes.json")
    check_routes()
    scene = build()
    scene_writer.write_scene(OUT, scene)
    print("wrote", os.path.normpath(OUT))
    with open(ROUTES_OUT, "w") as f:
        json.dump({"comment": "The routes the default map is built for, loading building first; every one "
                              "must be within the 386-unit reach of a route. Written by tools/make_scene.py.",
                   "routes": [list(r) for r in ROUTES]}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(ROUTES_OUT))
