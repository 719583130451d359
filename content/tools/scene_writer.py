"""Writing scene files with blueprints: a building (or any repeated part) is described once as a
blueprint, and each copy in the map is an instance carrying only what differs from it.

A generator builds every object in full, as it would be written out, and then folds it:

    blueprint = folded_blueprint(full_description_of_a_typical_one)
    instance = fold(full_description, "BlueprintName", blueprint, path="Isle_North/Plot_Cove")

`fold` compares the two descriptions and keeps the differences: the name, tag, active flag,
transform keys and component fields of the root and of the parts inside it (as "overrides" by path),
and children added at the end. It refuses what an instance cannot say the same way, so a folded file
always loads to the scene the full one describes:
- every part must carry the blueprint's components in the blueprint's order, and every field and
  transform key the blueprint sets (an instance can change a value, not take one away);
- an instance inside the blueprint (a part shared by several blueprints) may differ in its fields
  and overrides, which become overrides of the outer instance ("DragLine/Route/Otrezok_1");
- parts are matched by name and order; rows and grids of markers must be laid out alike (count,
  steps, name, transform), and where their components' fields differ, each marker made gets them as
  an override ("Crates/Crate_3");
- added children may only hold meshes: they are made after the blueprint's parts, and the frame
  runs behaviours, effects and colliders in the order they were made.

References written as paths from the map's root into the object itself ("Factory_1/DragLine") become
relative ("./DragLine"), so each instance points at its own parts.
"""
import copy
import json

# What children added after a blueprint's parts may carry: nothing that the frame runs in the order
# it was made, or that the touch and physics look-ups keep in that order.
ADDED_CHILD_COMPONENTS = {"MeshRenderer"}

# Keys of an object that are not compared part by part.
_STRUCTURE_KEYS = {"name", "children", "components", "transform", "tag", "active"}


class FoldError(ValueError):
    """A full description that an instance of the blueprint cannot express exactly."""


def relative_paths(value, own_path):
    """`value` with every path into `own_path` written relative to it ("." and "./…")."""
    if isinstance(value, str):
        if value == own_path:
            return "."
        if value.startswith(own_path + "/"):
            return "./" + value[len(own_path) + 1:]
        return value
    if isinstance(value, list):
        return [relative_paths(v, own_path) for v in value]
    if isinstance(value, dict):
        return {k: relative_paths(v, own_path) for k, v in value.items()}
    return value


def folded_blueprint(full, name=None, path=None):
    """A blueprint from one full description: its paths into itself made relative, and renamed
    when `name` is given. `path` is where the description would stand in the map (its name by
    default)."""
    desc = copy.deepcopy(full)
    desc = _relative_components(desc, path or full["name"])
    if name:
        desc["name"] = name
    return desc


def _relative_components(desc, own_path):
    if "components" in desc:
        desc["components"] = relative_paths(desc["components"], own_path)
    for child in desc.get("children", []):
        _relative_components(child, own_path)
    return desc


def _same(a, b):
    return json.dumps(a, sort_keys=False) == json.dumps(b, sort_keys=False)


def _is_layout(desc):
    return "row" in desc or "grid" in desc


def _where(path):
    return path or "the root"


def _object_changes(blue, full, part):
    """The tag, active, transform and component changes that turn `blue` into `full`."""
    changes = {}
    for key in ("tag", "active"):
        if key in blue and key not in full:
            raise FoldError("%s: the blueprint sets %s and the object leaves it out" % (_where(part), key))
        if key in full and not (key in blue and _same(blue[key], full[key])):
            changes[key] = full[key]
    bt, ft = blue.get("transform", {}), full.get("transform", {})
    moved = {}
    for key in ("position", "euler", "scale"):
        if key in bt and key not in ft:
            raise FoldError("%s: the blueprint sets transform.%s and the object leaves it out" % (_where(part), key))
        if key in ft and not (key in bt and _same(bt[key], ft[key])):
            moved[key] = ft[key]
    if moved:
        changes["transform"] = moved
    bc, fc = blue.get("components", {}), full.get("components", {})
    if list(bc) != list(fc):
        raise FoldError("%s: components %s differ from the blueprint's %s (an instance can only change the fields of "
                        "the blueprint's components, in their order)" % (_where(part), list(fc), list(bc)))
    fields = {}
    for cls in bc:
        for field in bc[cls]:
            if field not in fc[cls]:
                raise FoldError("%s: the blueprint sets %s.%s and the object leaves it out" % (_where(part), cls, field))
        changed = {f: v for f, v in fc[cls].items() if not (f in bc[cls] and _same(bc[cls][f], v))}
        if changed:
            fields[cls] = changed
    if fields:
        changes["components"] = fields
    for key in full:
        if key not in _STRUCTURE_KEYS and not (key in blue and _same(blue[key], full[key])):
            raise FoldError("%s: \"%s\" differs from the blueprint's" % (_where(part), key))
    return changes


def _check_added(children, part):
    for child in children:
        for cls in child.get("components", {}):
            if cls not in ADDED_CHILD_COMPONENTS:
                raise FoldError("%s: an added child %s carries %s; children added to an instance may only hold %s, "
                                "so write it into a blueprint" % (_where(part), child.get("name"), cls,
                                                                  sorted(ADDED_CHILD_COMPONENTS)))
        _check_added(child.get("children", []), part)


def _layout_names(entry):
    """The names of the markers a row or grid entry makes, in the order made."""
    if "grid" in entry:
        count = entry["grid"]["columns"] * entry["grid"]["rows"]
    else:
        count = entry["row"]["count"]
    return ["%s_%d" % (entry["name"], i) for i in range(count)]


def _fold_layout(blue, full, part, overrides):
    """A row or grid laid out as the blueprint's but with other component fields: an override on
    every marker it makes."""
    def layout(e):
        return {k: v for k, v in e.items() if k != "components"}
    if not (_is_layout(blue) and _is_layout(full) and _same(layout(blue), layout(full))) or \
            full.get("numbered", True) is not True or "instance" in full or full.get("children"):
        raise FoldError("%s: a row or grid of markers is laid out unlike the blueprint's; write it alike or give "
                        "the kind a blueprint of its own" % _where(part))
    changes = _object_changes({"components": blue.get("components", {})},
                              {"components": full.get("components", {})}, part)
    for name in _layout_names(full):
        overrides[name if not part else part + "/" + name] = copy.deepcopy(changes)


_NESTED_KEYS = {"instance", "overrides"}


def _fold_nested(blue, full, part, overrides):
    """An instance inside the blueprint (a part written once for several blueprints) that the object
    changes: its own changes and its overrides become overrides of the outer instance."""
    name = blue.get("name", blue.get("instance"))
    if blue.get("instance") != full.get("instance") or full.get("name", full.get("instance")) != name or \
            not _same(blue.get("children", []), full.get("children", [])):
        raise FoldError("%s: the instance %s differs from the blueprint's in more than its fields and overrides"
                        % (_where(part), full.get("name", full.get("instance"))))
    step = name if not part else part + "/" + name
    plain = {k: v for k, v in blue.items() if k not in _NESTED_KEYS | {"children"}}
    changed = {k: v for k, v in full.items() if k not in _NESTED_KEYS | {"children"}}
    changes = _object_changes(plain, changed, step)
    if changes:
        _add_override(overrides, step, changes)
    theirs, ours = blue.get("overrides", {}), full.get("overrides", {})
    for inner in theirs:
        if inner not in ours:
            raise FoldError("%s: the blueprint's override of %s is left out" % (step, inner))
    for inner, change in ours.items():
        if inner in theirs and _same(theirs[inner], change):
            continue
        if inner in theirs:
            change = _object_changes(theirs[inner], change, step + "/" + inner)
        _check_added(change.get("children", []), step + "/" + inner)
        _add_override(overrides, step + "/" + inner, copy.deepcopy(change))


def _add_override(overrides, path, changes):
    if path in overrides:
        raise FoldError("%s: changed twice" % path)
    overrides[path] = changes


def _fold_children(blue, full, part, overrides):
    """Walks the children of one part; returns the children added after the blueprint's own."""
    bk, fk = blue.get("children", []), full.get("children", [])
    if len(fk) < len(bk):
        raise FoldError("%s: has %d children, the blueprint %d" % (_where(part), len(fk), len(bk)))
    names = {}
    for b, f in zip(bk, fk):
        if _is_layout(b) or _is_layout(f):
            if not _same(b, f):
                _fold_layout(b, f, part, overrides)
            continue
        if "instance" in b or "instance" in f:
            if not _same(b, f):
                _fold_nested(b, f, part, overrides)
            continue
        if b["name"] != f["name"]:
            raise FoldError("%s: child %s where the blueprint has %s" % (_where(part), f["name"], b["name"]))
        # Siblings of one name are addressed by their index.
        n = sum(1 for x in bk if not _is_layout(x) and x.get("name") == b["name"])
        step = b["name"] if n == 1 else "%s[%d]" % (b["name"], names.get(b["name"], 0))
        names[b["name"]] = names.get(b["name"], 0) + 1
        child_part = step if not part else part + "/" + step
        changes = _object_changes(b, f, child_part)
        added = _fold_children(b, f, child_part, overrides)
        if added:
            changes["children"] = added
        if changes:
            overrides[child_part] = changes
    added = fk[len(bk):]
    _check_added(added, part)
    return copy.deepcopy(added)


def fold(full, blueprint_name, blueprint, path=None):
    """The instance of `blueprint` (a description made by folded_blueprint) that loads exactly as
    `full` does. `path` is where `full` stands in the map (its name by default)."""
    full = folded_blueprint(full, path=path or full["name"])
    inst = {"instance": blueprint_name}
    if full["name"] != blueprint.get("name"):
        inst["name"] = full["name"]
    changes = _object_changes(blueprint, full, "")
    overrides = {}
    added = _fold_children(blueprint, full, "", overrides)
    inst.update(changes)
    if added:
        inst["children"] = added
    if overrides:
        inst["overrides"] = overrides
    return inst


class Blueprints:
    """The blueprints of one scene file, in the order first asked for, each made once."""

    def __init__(self):
        self._made = {}

    def instance(self, name, full, make_blueprint, path=None):
        """`full` folded into an instance of the blueprint `name`, which `make_blueprint()` describes in
        full (called the first time the name is asked for)."""
        self.add(name, make_blueprint)
        return fold(full, name, self._made[name], path)

    def add(self, name, make_blueprint):
        """Makes the blueprint `name` from `make_blueprint()` unless it is made already; for parts that
        a generator writes as instances itself (a part shared by several blueprints)."""
        if name not in self._made:
            self._made[name] = folded_blueprint(make_blueprint(), name)

    def descriptions(self):
        return list(self._made.values())


# ---------------------------------------------------------------- the file's text

def _is_flat(value):
    return isinstance(value, list) and all(not isinstance(v, (list, dict)) for v in value)


def _is_plain(value):
    return not isinstance(value, (list, dict)) or _is_flat(value)


def _inline(value):
    """Lists of plain values (vectors, colours, level tables) on one line, and short lists of them
    (animation keys) and short objects of them (a transform, a mesh's shape and colour) too."""
    if _is_flat(value):
        return True
    if isinstance(value, list):
        return all(_is_flat(v) for v in value) and len(json.dumps(value)) <= 100
    return isinstance(value, dict) and all(_is_plain(v) for v in value.values()) and len(json.dumps(value)) <= 100


def to_text(value, indent=0):
    """The JSON text of a scene file: one key a line, with short lists of plain values kept on one line."""
    pad = " " * indent
    inner = " " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        if _inline(value):
            return json.dumps(value)
        items = ["%s%s: %s" % (inner, json.dumps(k), to_text(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if _inline(value):
            return json.dumps(value)
        return "[\n" + ",\n".join(inner + to_text(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def write_scene(path, scene):
    with open(path, "w") as f:
        f.write(to_text(scene))
        f.write("\n")
