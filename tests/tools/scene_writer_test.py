#!/usr/bin/env python3
"""What the map generators' folding keeps and what it refuses (content/tools/scene_writer.py).

    python3 tests/tools/scene_writer_test.py
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "tools"))
import scene_writer  # noqa: E402
from scene_writer import FoldError, fold, folded_blueprint  # noqa: E402


def depot(name, colour="#ffffff", speed=1.0, gate_active=None, lamp_colour="#ffee00", extra=None):
    """A small building as a generator writes it in full: references into itself by absolute path."""
    gate = {"name": "Gate", "components": {"BoxCollider": {"size": [2, 1, 2]}}}
    if gate_active is not None:
        gate["active"] = gate_active
    children = [gate,
                {"name": "Lamps", "children": [{"row": {"count": 3, "step": [1, 0, 0]}, "name": "Lamp",
                                                "components": {"MeshRenderer": {"shape": "sphere", "color": lamp_colour}}}]}]
    children += extra or []
    return {"name": name, "tag": "Depot", "transform": {"position": [0, 0, 0]},
            "components": {"MeshRenderer": {"shape": "box", "color": colour},
                           "SceneProbe": {"Speed": speed, "Target": name + "/Gate", "Partner": name}},
            "children": children}


BLUEPRINT = folded_blueprint(depot("Depot"))


class Folding(unittest.TestCase):
    def test_the_blueprint_points_at_its_own_parts(self):
        self.assertEqual(BLUEPRINT["components"]["SceneProbe"], {"Speed": 1.0, "Target": "./Gate", "Partner": "."})

    def test_an_instance_keeps_only_what_differs(self):
        full = depot("Depot_7", colour="#ff0000", gate_active=False)
        full["transform"]["position"] = [5, 0, 9]
        self.assertEqual(fold(full, "Depot", BLUEPRINT), {
            "instance": "Depot", "name": "Depot_7", "transform": {"position": [5, 0, 9]},
            "components": {"MeshRenderer": {"color": "#ff0000"}},
            "overrides": {"Gate": {"active": False}}})

    def test_an_instance_like_the_blueprint_is_only_its_name(self):
        self.assertEqual(fold(depot("Depot_2"), "Depot", BLUEPRINT), {"instance": "Depot", "name": "Depot_2"})

    def test_references_are_relative_to_where_the_object_stands(self):
        full = depot("Depot_3")
        full["components"]["SceneProbe"]["Target"] = "Isle/Depot_3/Gate"
        full["components"]["SceneProbe"]["Partner"] = "Isle/Depot_3"
        self.assertEqual(fold(full, "Depot", BLUEPRINT, path="Isle/Depot_3"), {"instance": "Depot", "name": "Depot_3"})

    def test_a_row_with_other_fields_overrides_every_marker_it_makes(self):
        inst = fold(depot("Depot_4", lamp_colour="#00ff00"), "Depot", BLUEPRINT)
        self.assertEqual(inst["overrides"], {
            "Lamps/Lamp_%d" % i: {"components": {"MeshRenderer": {"color": "#00ff00"}}} for i in range(3)})

    def test_meshes_added_at_the_end_become_added_children(self):
        pier = {"name": "Pier", "components": {"MeshRenderer": {"shape": "box", "color": "#a1785a"}}}
        inst = fold(depot("Port", extra=[pier]), "Depot", BLUEPRINT)
        self.assertEqual(inst["children"], [pier])


class NestedInstances(unittest.TestCase):
    """A part shared by several blueprints is an instance inside each; an object may change its fields
    and overrides, which the outer instance then carries by path."""

    def yard(self, colour, turned=None):
        sign = {"instance": "Sign", "components": {"MeshRenderer": {"color": colour}}}
        if turned is not None:
            sign["overrides"] = {"Post": {"transform": {"euler": [0, turned, 0]}}}
        return {"name": "Yard", "children": [sign]}

    def test_its_changed_fields_and_overrides_become_overrides_of_the_outer_instance(self):
        blueprint = folded_blueprint(self.yard("#ffffff"))
        self.assertEqual(fold(self.yard("#ff0000", turned=45), "Yard", blueprint), {
            "instance": "Yard",
            "overrides": {"Sign": {"components": {"MeshRenderer": {"color": "#ff0000"}}},
                          "Sign/Post": {"transform": {"euler": [0, 45, 0]}}}})

    def test_an_instance_of_another_blueprint_is_refused(self):
        blueprint = folded_blueprint(self.yard("#ffffff"))
        full = self.yard("#ffffff")
        full["children"][0]["instance"] = "Board"
        with self.assertRaises(FoldError):
            fold(full, "Yard", blueprint)


def refused(change):
    full = depot("Depot_9")
    change(full)
    return full


REFUSED = [
    ("a component the blueprint lacks",
     lambda f: f["components"].update({"Animator": {}}), "components"),
    ("the components in another order",
     lambda f: f.update(components=dict(reversed(list(f["components"].items())))), "components"),
    ("a field the blueprint sets, left out",
     lambda f: f["components"]["SceneProbe"].pop("Speed"), "SceneProbe.Speed"),
    ("a transform key the blueprint sets, left out",
     lambda f: f.pop("transform"), "transform.position"),
    ("a child renamed",
     lambda f: f["children"][0].update(name="Door"), "child Door"),
    ("a row of another count",
     lambda f: f["children"][1]["children"][0]["row"].update(count=4), "row or grid"),
    ("an added child with a behaviour",
     lambda f: f["children"].append({"name": "Flag", "components": {"SceneProbe": {}}}), "SceneProbe"),
    ("a child fewer",
     lambda f: f["children"].pop(), "has 1 children"),
]


class Refusals(unittest.TestCase):
    def test_what_an_instance_cannot_say_the_same_way_is_refused_by_name(self):
        for what, change, words in REFUSED:
            with self.subTest(what):
                with self.assertRaises(FoldError) as caught:
                    fold(refused(change), "Depot", BLUEPRINT)
                self.assertIn(words, str(caught.exception))


class Text(unittest.TestCase):
    def test_the_text_reads_back_as_the_same_scene(self):
        scene = {"blueprints": [BLUEPRINT], "objects": [fold(depot("Depot_5", colour="#123456"), "Depot", BLUEPRINT)],
                 "empty": {"list": [], "object": {}}, "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}
        text = scene_writer.to_text(scene)
        self.assertEqual(json.loads(text), scene)
        self.assertIn('"position": [0, 0, 0]', text)  # vectors on one line


if __name__ == "__main__":
    unittest.main()
