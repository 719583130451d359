/*
 * Turns the text of a scene file into live objects in a Scene, or into one error message. The text
 * is bounded, parsed and indexed by line; then a builder walks the JSON, counts the objects it
 * would make, reads settings, registers blueprint and template names, builds templates and then
 * objects, and resolves references last. An instance is built afresh from its template's JSON, not
 * cloned from a built object, so the parsed document must outlive the builder. Faults are thrown
 * as SceneLoadError from inside the recursion and become the result's error; objects already
 * created by then are not taken back here.
 */
#include "platform/scenefile/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/physics/Camera.h"
#include "platform/scenefile/GameSettings.h"
#include "platform/scenefile/JsonNumberOverflow.h"
#include "platform/scenefile/JsonTextBounds.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/SceneFieldReader.h"
#include "platform/scenefile/SceneLoadContext.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/scenefile/TextFile.h"

namespace fi {

namespace {

// Classes whose objects' names key the saved game: two such objects of one name would share state.
const char* const kSaveKeyedClasses[] = {"FactorySC", "CityController", "BuyFabricSc", "ConnectionController"};

// BuildRow strips "row", "grid" and "numbered" before an entry is checked against this list, so
// "numbered" on a single object is refused as unknown.
const std::vector<std::string> kObjectKeys = {"name", "tag", "active", "transform", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"instance", "name",     "tag",      "active",
                                                "transform", "components", "children", "overrides"};
// No "name" or "instance": an override changes an object in place, it neither renames nor replaces
// it.
const std::vector<std::string> kOverrideKeys = {"tag", "active", "transform", "components", "children"};

// Made for one load: its maps and sets fill up as Build runs and are not reset, so a builder
// serves a single document.
class SceneBuilder {
public:
    SceneBuilder(SceneLoadContext& ctx) : ctx_(ctx), fields_(ctx) {}

    // The order matters. Counting comes before anything is created, blueprint names must be known
    // before the templates that instance them are built, references wait until the objects they
    // may name exist, and the last three checks look at the finished scene.
    void Build(const SceneJson& doc, SceneLoadResult& result) {
        if (!doc.is_object())
            ctx_.Fail("", nullptr, "", "expected a scene object {\"settings\", \"blueprints\", \"templates\", \"objects\"}");
        ctx_.CheckKeys(doc, "", nullptr, "", {"settings", "blueprints", "templates", "objects"});
        CheckObjectCount(doc);
        if (doc.contains("settings")) ReadSettings(doc["settings"], "/settings", result);
        if (doc.contains("blueprints")) NameSources(doc["blueprints"], "/blueprints", "blueprints", true);
        if (doc.contains("templates")) BuildTemplates(doc["templates"], "/templates");
        if (doc.contains("objects")) {
            if (!doc["objects"].is_array()) ctx_.Fail("/objects", nullptr, "objects", "expected a list of objects");
            BuildList(doc["objects"], "/objects", nullptr, nullptr);
        }
        fields_.ResolveReferences();
        CheckBlueprintsUsed();
        CheckSaveKeyedNames();
        CheckCameras();
    }

private:
    // Rows, grids and templates multiply: a few hundred bytes can ask for billions of objects. The count
    // is made from the text alone, before anything is built, and the entry that passes the bound is named.
    static constexpr uint64_t kMostObjects = 500'000;

    // Sums and products stop at 500001, one past the bound, which is enough to tell "too many". As
    // the operands stay at or below that, a + b cannot overflow.
    static uint64_t Add(uint64_t a, uint64_t b) { return std::min(a + b, kMostObjects + 1); }
    static uint64_t Times(uint64_t a, uint64_t b) {
        if (a == 0 || b == 0) return 0;
        // Dividing first avoids an overflowing product: for 800 by 700, 500001 / 700 is 714, and
        // 800 is above it, so the answer is the cap.
        return a > (kMostObjects + 1) / b ? kMostObjects + 1 : std::min(a * b, kMostObjects + 1);
    }

    // Blueprints are not counted on their own, as they make no objects until instanced;
    // ObjectsOfTemplate finds them through templateTexts_. Entries without a usable name are
    // passed over and left to the build.
    void CheckObjectCount(const SceneJson& doc) {
        for (const char* list : {"blueprints", "templates"})
            if (doc.contains(list) && doc[list].is_array())
                for (const SceneJson& t : doc[list])
                    if (t.is_object() && t.contains("name") && t["name"].is_string())
                        templateTexts_.emplace(t["name"].get<std::string>(), &t);
        uint64_t total = 0;
        auto count = [&](const SceneJson& list, const std::string& pointer) {
            if (!list.is_array()) return;
            for (size_t i = 0; i < list.size(); ++i) {
                const uint64_t made = ObjectsMadeBy(list[i]);
                total = Add(total, made);
                if (total > kMostObjects)
                    ctx_.Fail(JsonSourceMap::Child(pointer, i), nullptr, "",
                              "with this entry the scene makes more than " + std::to_string(kMostObjects) +
                                  " objects (rows, grids and templates multiply), more than a scene may have");
            }
        };
        if (doc.contains("templates")) count(doc["templates"], "/templates");
        if (doc.contains("objects")) count(doc["objects"], "/objects");
    }

    // The result is copies times the objects in one copy. A row of 10 instances of a template with
    // 3 objects, each instance with 1 further child, gives 10 * (3 + 1) = 40. Malformed parts
    // count as 0 or 1 and are left for the build to refuse.
    uint64_t ObjectsMadeBy(const SceneJson& d) {
        if (!d.is_object()) return 0;
        uint64_t copies = 1;
        auto number = [](const SceneJson& layout, const char* key) -> uint64_t {
            if (!layout.is_object() || !layout.contains(key) || !layout[key].is_number_integer()) return 1;
            return static_cast<uint64_t>(std::clamp<int64_t>(layout[key].get<int64_t>(), 1, 10000));
        };
        if (d.contains("grid")) copies = Times(number(d["grid"], "columns"), number(d["grid"], "rows"));
        else if (d.contains("row")) copies = number(d["row"], "count");
        uint64_t one = 1;
        // The template's root becomes the instance itself, so the template's count replaces the 1
        // instead of adding to it.
        if (d.contains("instance") && d["instance"].is_string()) one = ObjectsOfTemplate(d["instance"].get<std::string>());
        if (d.contains("children") && d["children"].is_array())
            for (const SceneJson& child : d["children"]) one = Add(one, ObjectsMadeBy(child));
        if (d.contains("overrides") && d["overrides"].is_object())
            for (const auto& change : d["overrides"])
                if (change.is_object() && change.contains("children") && change["children"].is_array())
                    for (const SceneJson& child : change["children"]) one = Add(one, ObjectsMadeBy(child));
        return Times(copies, one);
    }

    // Counts a template's text once and keeps the number. Nested templates would otherwise be
    // walked again for each use, which doubles the work per level when one holds two of the next.
    // counting_ breaks a cycle by giving 1 for a template met inside itself.
    uint64_t ObjectsOfTemplate(const std::string& name) {
        if (auto known = templateObjects_.find(name); known != templateObjects_.end()) return known->second;
        auto it = templateTexts_.find(name);
        if (it == templateTexts_.end() || counting_.count(name)) return 1;  // the build names the fault
        counting_.insert(name);
        const uint64_t made = ObjectsMadeBy(*it->second);
        counting_.erase(name);
        templateObjects_[name] = made;
        return made;
    }

    std::map<std::string, const SceneJson*> templateTexts_;
    std::map<std::string, uint64_t> templateObjects_;
    std::set<std::string> counting_;

    // Where a template or blueprint is written: desc points into the parsed document, and pointer
    // gives its place for messages.
    struct TemplateSource {
        const SceneJson* desc;
        std::string pointer;
        // A blueprint is only written out by the instances made of it: the running scene keeps no
        // copy of it, so code cannot instance it and "@" paths do not reach it.
        bool blueprint = false;
    };

    // The block has the settings file's form (GameSettings); the game host lays it over the settings
    // file. Only the fixed step concerns the scene itself.
    void ReadSettings(const SceneJson& s, const std::string& pointer, SceneLoadResult& result) {
        if (!s.is_object()) ctx_.Fail(pointer, nullptr, "settings", "expected an object");
        if (s.contains("fixedStepSeconds")) {
            const SceneJson& v = s["fixedStepSeconds"];
            if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 1)
                ctx_.Fail(pointer + "/fixedStepSeconds", nullptr, "settings.fixedStepSeconds",
                          "expected a number of seconds above 0 and at most 1, found " + SceneLoadContext::Describe(v));
            if (v.get<double>() < GameSettings::kShortestFixedStep)
                ctx_.Fail(pointer + "/fixedStepSeconds", nullptr, "settings.fixedStepSeconds",
                          "expected a step of at least 0.001 seconds (shorter ones round to no time at all), found " +
                              SceneLoadContext::Describe(v));
            ctx_.scene().fixedDeltaTime = v.get<float>();
        }
        // Dumping and parsing again moves the block from the ordered JSON type to the plain one.
        // Keys other than the fixed step pass through as written, without being looked at here.
        result.settings = nlohmann::json::parse(s.dump());
    }

    // Names first, so a template or blueprint may instance one written after it. Blueprints and
    // templates share one set of names, since an instance names either alike.
    void NameSources(const SceneJson& list, const std::string& pointer, const std::string& key, bool blueprints) {
        if (!list.is_array()) ctx_.Fail(pointer, nullptr, key, "expected a list of objects");
        const char* what = blueprints ? "blueprint" : "template";
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonSourceMap::Child(pointer, i);
            const SceneJson& d = list[i];
            if (!d.is_object()) ctx_.Fail(at, nullptr, key, "expected an object, found " + SceneLoadContext::Describe(d));
            if (d.contains("row") || d.contains("grid"))
                ctx_.Fail(at, nullptr, key, std::string("a ") + what + " is one object; rows and grids belong in a children list");
            std::string name = NameOf(d, at);
            // emplace leaves an existing entry alone, so on a clash the iterator points at the
            // earlier one, whose kind and line the message gives.
            auto [it, fresh] = templates_.emplace(name, TemplateSource{&d, at, blueprints});
            if (fresh && blueprints) ctx_.NoteBlueprint(name);
            if (!fresh)
                ctx_.Fail(at, nullptr, key,
                          std::string("a second ") + what + " named \"" + name + "\" (" + (it->second.blueprint ? "a blueprint" : "a template") +
                              " of that name is written at line " + std::to_string(ctx_.sourceMap().LineOf(it->second.pointer)) + ")");
        }
    }

    // A template's own name sits in building_ while its text is built, so an instance of itself,
    // however deep, is refused by BuildInstance instead of recursing without end.
    void BuildTemplates(const SceneJson& list, const std::string& pointer) {
        NameSources(list, pointer, "templates", false);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string name = NameOf(list[i], JsonSourceMap::Child(pointer, i));
            building_.insert(name);
            BuildObject(list[i], JsonSourceMap::Child(pointer, i), nullptr, nullptr, true);
            building_.erase(name);
        }
    }

    // The name an entry gives its object; an instance without one takes its template's name.
    std::string NameOf(const SceneJson& d, const std::string& at) {
        if (d.contains("name")) {
            if (!d["name"].is_string())
                ctx_.Fail(at + "/name", nullptr, "name", "expected a text, found " + SceneLoadContext::Describe(d["name"]));
            return d["name"].get<std::string>();
        }
        if (d.contains("instance") && d["instance"].is_string()) {
            auto it = templates_.find(d["instance"].get<std::string>());
            if (it != templates_.end()) return NameOf(*it->second.desc, it->second.pointer);
        }
        // A reference that finds nothing is not reported here: BuildInstance does that, and can
        // suggest the nearest known name.
        if (d.contains("instance")) return "";
        ctx_.Fail(at, nullptr, "name", "every object needs a \"name\"");
    }

    // parent is null for scene roots, and unitRoot is null for entries outside a template or
    // instance.
    void BuildList(const SceneJson& list, const std::string& pointer, Transform* parent, GameObject* unitRoot) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonSourceMap::Child(pointer, i);
            const SceneJson& d = list[i];
            if (!d.is_object()) ctx_.Fail(at, parent ? parent->gameObject() : nullptr, "children",
                                          "expected an object, found " + SceneLoadContext::Describe(d));
            if (d.contains("row") || d.contains("grid")) BuildRow(d, at, parent, unitRoot);
            else BuildObject(d, at, parent, unitRoot, false);
        }
    }

    // {"row": {"count": N, "step": [x, y, z]}, "numbered": true, ...object...} makes N objects in a line;
    // {"grid": {"columns": C, "rows": R, "columnStep": [..], "rowStep": [..]}} makes R rows of C, row by row.
    // The first sits at the entry's position; names get "_0", "_1" … in the order made, unless
    // "numbered" is false.
    void BuildRow(const SceneJson& d, const std::string& at, Transform* parent, GameObject* unitRoot) {
        GameObject* owner = parent ? parent->gameObject() : nullptr;
        const bool grid = d.contains("grid");
        if (grid && d.contains("row")) ctx_.Fail(at, owner, "row", "an entry is either a \"row\" or a \"grid\"");
        const std::string key = grid ? "grid" : "row";
        const SceneJson& layout = d[key];
        const std::string layoutAt = at + "/" + key;
        if (!layout.is_object()) ctx_.Fail(layoutAt, owner, key, "expected an object");
        int columns = 1, rows = 1;
        Vector3 columnStep, rowStep;
        if (grid) {
            ctx_.CheckKeys(layout, layoutAt, owner, key, {"columns", "rows", "columnStep", "rowStep"});
            columns = ReadCount(layout, "columns", layoutAt, owner);
            rows = ReadCount(layout, "rows", layoutAt, owner);
            columnStep = ReadStep(layout, "columnStep", layoutAt, owner);
            rowStep = ReadStep(layout, "rowStep", layoutAt, owner);
        } else {
            ctx_.CheckKeys(layout, layoutAt, owner, key, {"count", "step"});
            columns = ReadCount(layout, "count", layoutAt, owner);
            columnStep = ReadStep(layout, "step", layoutAt, owner);
        }
        bool numbered = true;
        if (d.contains("numbered")) {
            if (!d["numbered"].is_boolean()) ctx_.Fail(at + "/numbered", owner, "numbered", "expected true or false");
            numbered = d["numbered"].get<bool>();
        }
        // Works on a copy without the layout keys, which BuildObject would refuse as unknown. The
        // place in the file is the same for each copy, so a fault in one of them points to the one
        // entry.
        SceneJson one = d;
        one.erase(key);
        one.erase("numbered");
        // Taken before numbering starts, since the copy's name is overwritten on each pass and
        // would otherwise pile up as A_0_1.
        const std::string base = NameOf(one, at);
        int index = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c, ++index) {
                // index runs on across lines: in a grid of 3 columns, r = 1 and c = 1 give "_4".
                if (numbered) one["name"] = base + "_" + std::to_string(index);
                GameObject* obj = BuildObject(one, at, parent, unitRoot, false);
                // The offset is added to the position the build gave, whether that came from the
                // entry or its template. From [1, 0, 0] with step [2, 0, 0], a row of 3 stands at
                // x = 1, 3 and 5.
                obj->transform()->SetLocalPosition(obj->transform()->localPosition() + columnStep * static_cast<float>(c) +
                                                   rowStep * static_cast<float>(r));
            }
    }

    // The type is tested before the value is fetched, and the range before the cast to int. A
    // missing key is reported at the layout, as it has no place of its own.
    int ReadCount(const SceneJson& layout, const char* key, const std::string& at, GameObject* owner) {
        if (!layout.contains(key) || !layout[key].is_number_integer() || layout[key].get<int64_t>() < 1 ||
            layout[key].get<int64_t>() > 10000)
            ctx_.Fail(layout.contains(key) ? at + "/" + key : at, owner, key, "expected a whole number from 1 to 10000");
        return static_cast<int>(layout[key].get<int64_t>());
    }

    Vector3 ReadStep(const SceneJson& layout, const char* key, const std::string& at, GameObject* owner) {
        Vector3 v;
        if (!layout.contains(key) || !ReadVector(layout[key], v))
            ctx_.Fail(layout.contains(key) ? at + "/" + key : at, owner, key, "expected a 3D vector [x, y, z]");
        return v;
    }

    // Whole numbers count as well as fractions. out is written only after the three entries are
    // checked, so a failed read leaves it as it was.
    static bool ReadVector(const SceneJson& j, Vector3& out) {
        if (!j.is_array() || j.size() != 3) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }

    // One object (plain or an instance) with its children. `asTemplate` makes a template root;
    // a template root or an instance root (`startsUnit`) is what "./" paths inside it start from.
    // `instanceName` is the name an instance gives the root it is built from: the object bears it
    // from the start, so messages about its parts name the instance.
    GameObject* BuildObject(const SceneJson& d, const std::string& at, Transform* parent, GameObject* unitRoot,
                            bool asTemplate, bool startsUnit = false, const std::string* instanceName = nullptr) {
        // unitRoot is not passed on: an instance is a unit of its own, and "./" paths inside it
        // start from its root.
        if (d.contains("instance")) return BuildInstance(d, at, parent, asTemplate, instanceName);
        ctx_.CheckKeys(d, at, parent ? parent->gameObject() : nullptr, "", kObjectKeys);
        const std::string name = instanceName ? *instanceName : NameOf(d, at);
        GameObject* obj = CreateNamed(name, at, parent, asTemplate);
        // Overwrites the parameter only, so the caller's unit is unaffected while the parts below
        // this object see the new root.
        if (asTemplate || startsUnit) unitRoot = obj;
        ApplyCommon(d, at, obj, unitRoot);
        return obj;
    }

    // The builder creates its objects here. CreateTemplate takes no parent, so a template is a
    // root. The place is noted at once, so that faults found later can still name a line.
    GameObject* CreateNamed(const std::string& name, const std::string& at, Transform* parent, bool asTemplate) {
        std::string problem = ScenePath::CheckName(name);
        if (!problem.empty()) ctx_.Fail(at + "/name", parent ? parent->gameObject() : nullptr, "name", problem);
        GameObject* obj = asTemplate ? ctx_.scene().CreateTemplate(name) : ctx_.scene().CreateObject(name, parent);
        ctx_.NoteObject(obj, at);
        return obj;
    }

    // Tag, active flag, transform, components and children, as far as `d` gives them.
    void ApplyCommon(const SceneJson& d, const std::string& at, GameObject* obj, GameObject* unitRoot) {
        // Absent keys leave the object alone. That lets BuildInstance and ApplyOverrides lay a
        // second description over an object already built; its children are added to those it has,
        // not exchanged for them.
        if (d.contains("tag")) {
            if (!d["tag"].is_string()) ctx_.Fail(at + "/tag", obj, "tag", "expected a text");
            obj->tag = d["tag"].get<std::string>();
        }
        if (d.contains("active")) {
            if (!d["active"].is_boolean()) ctx_.Fail(at + "/active", obj, "active", "expected true or false");
            obj->SetActive(d["active"].get<bool>());
        }
        if (d.contains("transform")) ApplyTransform(d["transform"], at + "/transform", obj);
        if (d.contains("components")) fields_.ApplyComponents(d["components"], at + "/components", obj, unitRoot);
        if (d.contains("children")) {
            if (!d["children"].is_array()) ctx_.Fail(at + "/children", obj, "children", "expected a list of objects");
            BuildList(d["children"], at + "/children", obj->transform(), unitRoot);
        }
    }

    void ApplyTransform(const SceneJson& t, const std::string& at, GameObject* obj) {
        if (!t.is_object()) ctx_.Fail(at, obj, "transform", "expected {\"position\", \"euler\", \"scale\"}");
        ctx_.CheckKeys(t, at, obj, "transform", {"position", "euler", "scale"});
        Vector3 v;
        for (const char* key : {"position", "euler", "scale"}) {
            if (!t.contains(key)) continue;
            if (!ReadVector(t[key], v))
                ctx_.Fail(at + "/" + key, obj, std::string("transform.") + key,
                          "expected a 3D vector [x, y, z], found " + SceneLoadContext::Describe(t[key]));
            // The three keys differ in their first letter. They are applied in the order of the
            // list above, whatever order the file has.
            if (key[0] == 'p') obj->transform()->SetLocalPosition(v);
            else if (key[0] == 'e') obj->transform()->SetLocalEulerAngles(v);
            else obj->transform()->SetLocalScale(v);
        }
    }

    // A copy of a template built from its description, then the instance's own keys on top:
    // name, tag, active, transform, component fields, "overrides" of objects inside it by relative
    // path, and further children.
    GameObject* BuildInstance(const SceneJson& d, const std::string& at, Transform* parent, bool asTemplate,
                              const std::string* instanceName) {
        // Finds the template, builds its text under the instance's name, notes the new place, lays
        // the instance's own keys over the result and then the overrides. Where two steps set the
        // same thing, the later one wins. With asTemplate the outcome is itself a template.
        GameObject* owner = parent ? parent->gameObject() : nullptr;
        ctx_.CheckKeys(d, at, owner, "", kInstanceKeys);
        if (!d["instance"].is_string()) ctx_.Fail(at + "/instance", owner, "instance", "expected a template name");
        const std::string templ = d["instance"].get<std::string>();
        auto it = templates_.find(templ);
        if (it == templates_.end()) {
            std::vector<std::string> names;
            for (auto& [n, s] : templates_) names.push_back(n);
            ctx_.Fail(at + "/instance", owner, "instance", "no template named \"" + templ + "\"" + SceneLoadContext::Suggest(templ, names));
        }
        // building_ holds the templates whose text is being built around this point, so meeting
        // one again would mean endless nesting.
        if (building_.count(templ))
            ctx_.Fail(at + "/instance", owner, "instance", "template \"" + templ + "\" would contain itself");
        std::string name;
        // A name from an outer instance wins over the one written here: if "Left" instances T, and
        // T's text is itself an instance of U, the object made from U is called "Left".
        if (instanceName) {
            name = *instanceName;
        } else if (d.contains("name")) {
            name = NameOf(d, at);
            // Checked here although CreateNamed checks too: there the fault would be placed in the
            // template's text, not at this instance.
            std::string problem = ScenePath::CheckName(name);
            if (!problem.empty()) ctx_.Fail(at + "/name", owner, "name", problem);
        }
        const bool named = instanceName || d.contains("name");
        building_.insert(templ);
        instanced_.insert(templ);
        // startsUnit makes the new object the start of "./" paths, so no outer root is given. An
        // instance without a name passes null, and the template's text supplies one.
        GameObject* obj =
            BuildObject(*it->second.desc, it->second.pointer, parent, nullptr, asTemplate, true, named ? &name : nullptr);
        // Cleared before the instance's own children are built, as these may instance the same
        // template again without nesting it in itself.
        building_.erase(templ);
        // From here on messages about the object point to the instance, not to the template it
        // came from.
        ctx_.NoteObject(obj, at);
        ApplyCommon(d, at, obj, obj);
        // Last, so that paths can also reach children the instance has just added.
        if (d.contains("overrides")) ApplyOverrides(d["overrides"], at + "/overrides", obj);
        return obj;
    }

    void ApplyOverrides(const SceneJson& o, const std::string& at, GameObject* root) {
        if (!o.is_object()) ctx_.Fail(at, root, "overrides", "expected an object mapping paths inside the instance to changes");
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string entryAt = JsonSourceMap::Child(at, it.key());
            std::string path = it.key();
            // "Wheel/Hub" becomes "./Wheel/Hub", so the path is looked up from the instance's
            // root.
            if (!ScenePath::IsRelative(path)) path = "./" + path;
            ScenePath::Lookup found = ScenePath::Find(ctx_.scene(), path, root);
            if (!found.object) ctx_.Fail(entryAt, root, "overrides", "\"" + it.key() + "\": " + found.error);
            if (!it.value().is_object()) ctx_.Fail(entryAt, found.object, "overrides", "expected an object of changes");
            ctx_.CheckKeys(it.value(), entryAt, found.object, "overrides", kOverrideKeys);
            // The instance's root, not the object found, stays the start of "./" paths in the
            // changes.
            ApplyCommon(it.value(), entryAt, found.object, root);
        }
    }

    // Nothing of a blueprint is built but its instances, so one never instanced was never checked.
    void CheckBlueprintsUsed() {
        // A blueprint instanced only inside another unused blueprint is missing from instanced_
        // too, because that outer text is never built.
        for (auto& [name, source] : templates_)
            if (source.blueprint && !instanced_.count(name))
                ctx_.Fail(source.pointer, nullptr, "blueprints",
                          "the blueprint \"" + name + "\" is never instanced; remove it or instance it");
    }

    // A camera of no size (or a negative one) shows nothing and turns every touch into the same ray.
    void CheckCameras() {
        ctx_.scene().ForEachObject([&](GameObject* obj) {
            Camera* camera = obj->GetComponent<Camera>();
            // Written as a negation so that NaN, for which the comparison is false, is refused
            // along with zero, negative and infinite sizes.
            if (camera && !(camera->orthographicSize > 0 && std::isfinite(camera->orthographicSize)))
                ctx_.Fail(ctx_.PointerOf(obj) + "/components/Camera", obj, "Camera.orthographicSize",
                          "expected a size above 0, found " + std::to_string(camera->orthographicSize));
        });
    }

    void CheckSaveKeyedNames() {
        std::vector<const TypeInfo*> keyed;
        for (const char* name : kSaveKeyedClasses)
            if (const TypeInfo* t = TypeRegistry::Get().Find(name)) keyed.push_back(t);
        if (keyed.empty()) return;
        // One map for all the listed classes together: a FactorySC and a CityController of one
        // name clash just as two FactorySC do.
        std::map<std::string, GameObject*> seen;
        ctx_.scene().ForEachObject([&](GameObject* obj) {
            const TypeInfo* carried = nullptr;
            for (const TypeInfo* t : keyed)
                if (obj->GetComponent(*t)) carried = t;
            if (!carried) return;
            auto [it, fresh] = seen.emplace(obj->name, obj);
            if (fresh) return;
            ctx_.Fail(ctx_.PointerOf(obj), obj, "name",
                      "the name \"" + obj->name + "\" is also used by \"" + ScenePath::Of(it->second) +
                          "\"; objects carrying " + carried->name +
                          " keep their saved state under their name, so it must be unique in the scene");
        });
    }

    SceneLoadContext& ctx_;
    SceneFieldReader fields_;
    std::map<std::string, TemplateSource> templates_;
    std::set<std::string> building_;
    std::set<std::string> instanced_;
};

// Said without building anything more: the memory that ran out may still be short.
std::string OutOfMemory(const std::string& fileName) noexcept {
    // Joining the strings may itself run out of memory, and an exception leaving a noexcept
    // function ends the program, so the fallback is an empty text.
    try {
        return fileName + ": the scene needs more memory than there is";
    } catch (...) {
        return {};
    }
}

}  // namespace

// Failures leave through result.error, and ok is set to true only after the whole build has
// returned. Since OutOfMemory may give an empty text, go by ok and not by the error to tell the
// outcome.
SceneLoadResult LoadSceneFromString(Scene& scene, const std::string& text, const std::string& fileName) {
    SceneLoadResult result;
    result.error = JsonTextBounds::Check(text, fileName, "scene file");
    if (!result.error.empty()) return result;
    SceneJson doc;
    try {
        doc = SceneJson::parse(text);
    } catch (const SceneJson::parse_error& e) {
        int line = 0, column = 0;
        // The parser counts bytes from 1 while the offset passed on starts at 0; a byte of 0 stays
        // 0.
        JsonSourceMap::LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // The library's own text after its position prefix says what it found.
        size_t colon = what.find(": ", what.find("parse error"));
        if (colon != std::string::npos) what = what.substr(colon + 2);
        result.error = fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
        return result;
    } catch (const SceneJson::out_of_range& e) {
        // The parser throws out_of_range for a number too large for a double, such as 1e999.
        result.error = JsonNumberOverflowMessage(text, fileName, e);
        return result;
    } catch (const std::bad_alloc&) {
        result.error = OutOfMemory(fileName);
        return result;
    }
    try {
        SceneLoadContext ctx(scene, fileName);
        std::string duplicate;
        // Must succeed before the builder runs, because Fail takes its line numbers from this map.
        // On false, duplicate carries the rest of the message after the file name.
        if (!ctx.sourceMap().Build(text, duplicate)) {
            result.error = fileName + ":" + duplicate;
            return result;
        }
        SceneBuilder(ctx).Build(doc, result);
    } catch (const SceneLoadError& e) {
        // Caught ahead of std::exception, its base, whose handler would word it as an unexpected
        // fault.
        result.error = e.message;
        return result;
    } catch (const std::bad_alloc&) {
        result.error = OutOfMemory(fileName);
        return result;
    } catch (const std::exception& e) {
        // Not expected: every check above reports itself. Still a message, never a crash.
        try {
            result.error = fileName + ": cannot load the scene: " + e.what();
        } catch (...) {
            result.error = OutOfMemory(fileName);
        }
        return result;
    }
    result.ok = true;
    return result;
}

// path serves both to open the file and as the name shown in messages.
SceneLoadResult LoadSceneFile(Scene& scene, const std::string& path) {
    std::string text;
    SceneLoadResult result;
    result.error = TextFile::ReadNamed(path, "scene file", text);
    if (!result.error.empty()) return result;
    return LoadSceneFromString(scene, text, path);
}

}  // namespace fi
