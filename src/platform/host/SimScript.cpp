/*
 * Turns the text of a script into a list of steps sorted by time, or into one error message that
 * says where the script is wrong. The text passes a bounds check, the JSON parser and a source map
 * that ties each member to its line; then a reader made for each step checks its fields and fills
 * in the result. Inside the reader an error is thrown as soon as it is found, and the parse
 * function catches it and returns it as text. No exception type is needed by callers, who look at
 * the result's flag and message.
 */
#include "platform/host/SimScript.h"

#include "platform/scenefile/JsonTextBounds.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/scenefile/JsonNumberOverflow.h"
#include "platform/scenefile/JsonSourceMap.h"
#include "platform/scenefile/TextFile.h"

namespace fi {

// The words match the action keys a script uses, so messages made while a script runs name a step
// the way its author wrote it.
const char* SimActionName(SimAction a) {
    switch (a) {
        case SimAction::Tap: return "tap";
        case SimAction::Drag: return "drag";
        case SimAction::Click: return "click";
        case SimAction::Pinch: return "pinch";
        case SimAction::Pan: return "pan";
        case SimAction::Pointer: return "pointer";
        case SimAction::Pause: return "pause";
        case SimAction::Quit: return "quit";
        case SimAction::Kill: return "kill";
        case SimAction::Advert: return "advert";
    }
    // Reached only by a number cast to SimAction that matches no enumerator.
    return "?";
}

namespace {

using Json = nlohmann::json;

constexpr double kLongestRun = 1e7;        // seconds; far beyond any run, small enough for exact nanoseconds
// The messages in StepReader::Read() spell this limit out as 3600; change them together.
constexpr double kLongestGesture = 3600;   // seconds
constexpr double kFarthest = 1e6;          // pixels
// The message in ReadPointers() spells this limit out as 64.
constexpr size_t kMostPointerEvents = 64;  // in one step

// Carries a finished message from any depth of the step reader to ParseSimScript(), which catches
// it. It does not derive from std::exception, so it needs its own catch.
struct ScriptError {
    std::string message;
};

// Reads one step and is made anew for each. It keeps references to the file name and the source
// map, so both must outlive it.
class StepReader {
public:
    StepReader(const std::string& fileName, const JsonSourceMap& map, size_t index)
        : fileName_(fileName), map_(map), index_(index), pointer_(JsonSourceMap::Child("/steps", index)) {}

    // Does not return, so code after a failed check may rely on what was checked. An empty field
    // means the step as a whole.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        // "drag.seconds" is the member "/steps/i/drag/seconds".
        std::string at = pointer_;
        // Each part between dots goes one level deeper: for step 3, "pointer.2.x" becomes
        // /steps/3/pointer/2/x, and the message gives the line of that member.
        size_t start = 0;
        while (start < field.size()) {
            size_t dot = field.find('.', start);
            if (dot == std::string::npos) dot = field.size();
            at = JsonSourceMap::Child(at, field.substr(start, dot - start));
            start = dot + 1;
        }
        std::string msg = fileName_ + ":" + std::to_string(map_.LineOf(at)) + ": steps[" + std::to_string(index_) + "]";
        if (!action_.empty()) msg += " (\"" + action_ + "\")";
        if (!field.empty()) msg += ", field \"" + field + "\"";
        throw ScriptError{msg + ": " + what};
    }

    // Describes a wrong value for a message. Lists and objects are only named, since their text
    // could be long; other values are shown as JSON.
    static std::string Found(const Json& v) {
        if (v.is_array()) return "a list";
        if (v.is_object()) return "an object";
        // The replace handler keeps dump() from throwing on invalid UTF-8, which would hide the
        // real error.
        std::string t = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        // 37 bytes and three dots make 40, the longest text shown.
        return t.size() > 40 ? t.substr(0, 37) + "..." : t;
    }

    double Number(const Json& obj, const std::string& key, const std::string& field, double lo, double hi,
                  const std::string& expected) const {
        // The presence test must come first: obj is const, and operator[] on a const object may
        // not be given a key that is missing.
        if (!obj.contains(key)) Fail(field, "missing: expected " + expected);
        const Json& v = obj[key];
        if (!v.is_number()) Fail(field, "expected " + expected + ", found " + Found(v));
        double d = v.get<double>();
        // Both limits are allowed values. The found value is printed from the JSON, not from the
        // converted double.
        if (!std::isfinite(d) || d < lo || d > hi) Fail(field, "expected " + expected + ", found " + Found(v));
        return d;
    }

    std::string Text(const Json& obj, const std::string& key, const std::string& field) const {
        if (!obj.contains(key)) Fail(field, "missing: expected an object name or path");
        const Json& v = obj[key];
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(field, "expected an object name or path, found " + Found(v));
        return v.get<std::string>();
    }

    // Refuses members outside the allowed list, so a misspelled name is reported and not silently
    // passed over. For "drag" the list reads "from", "to", "seconds".
    void OnlyKeys(const Json& obj, const std::string& field, std::initializer_list<const char*> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
                // With a field given, the unknown key is added to it, so the message points at the
                // line of that key and not at the start of the object.
                Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field; expected " + list);
            }
        }
    }

    // Checks go from the outside in: the step is an object, it holds exactly one action, its time
    // is valid, it has no other members, and then the action's own value is read.
    SimStep Read(const Json& s) {
        SimStep step;
        step.index = index_;
        step.line = map_.LineOf(pointer_);
        if (!s.is_object()) Fail("", "expected an object {\"at\": SECONDS, ACTION: …}, found " + Found(s));
        // The position in this table is cast to SimAction below, so the order here has to follow
        // the enumerators. A new action also needs a higher loop bound.
        static const char* kActions[] = {"tap", "drag", "click", "pinch", "pan", "pointer", "pause", "quit", "kill", "advert"};
        int actions = 0;
        for (int a = 0; a < 10; ++a)
            if (s.contains(kActions[a])) {
                ++actions;
                step.action = static_cast<SimAction>(a);
                // From here on messages name the action as well.
                action_ = kActions[a];
            }
        if (actions != 1) {
            // With two actions, say "tap" and "pause", action_ holds the later one in the table;
            // naming just that one would mislead.
            action_.clear();
            Fail("", actions == 0 ? "expected one action: tap, drag, click, pinch, pan, pointer, pause, quit, kill or advert"
                                  : "holds more than one action; give each its own step");
        }
        step.at = Number(s, "at", "at", 0, kLongestRun, "a number of seconds from 0 up");
        // The runner compares these whole nanoseconds with frame starts; 1.5 s becomes
        // 1,500,000,000.
        step.atNanos = std::llround(step.at * 1e9);
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "at" && it.key() != action_) Fail(it.key(), "unknown field; a step holds \"at\" and one action");
        const Json& v = s[action_];
        switch (step.action) {
            case SimAction::Tap:
            case SimAction::Click:
                // Tap and click share the check and differ only in what the message asks for.
                if (!v.is_string() || v.get<std::string>().empty())
                    Fail(action_, std::string("expected ") + (step.action == SimAction::Tap ? "an object name or path" : "a UI object path") +
                                      ", found " + Found(v));
                step.target = v.get<std::string>();
                break;
            case SimAction::Drag:
                RequireObject(v, "drag");
                OnlyKeys(v, "drag", {"from", "to", "seconds"});
                step.target = Text(v, "from", "drag.from");
                step.to = Text(v, "to", "drag.to");
                // Zero seconds is allowed: the runner still gives such a gesture one frame of
                // movement.
                step.seconds = Number(v, "seconds", "drag.seconds", 0, kLongestGesture, "a number of seconds from 0 to 3600");
                break;
            case SimAction::Pinch:
                RequireObject(v, "pinch");
                OnlyKeys(v, "pinch", {"scale", "seconds"});
                // The lower limit keeps the scale above zero, so the fingers never meet in one
                // point or change sides.
                step.scale = static_cast<float>(Number(v, "scale", "pinch.scale", 0.01, 100, "a scale from 0.01 to 100"));
                step.seconds = Number(v, "seconds", "pinch.seconds", 0, kLongestGesture, "a number of seconds from 0 to 3600");
                break;
            case SimAction::Pan:
                RequireObject(v, "pan");
                OnlyKeys(v, "pan", {"dx", "dy", "seconds"});
                step.delta.x = static_cast<float>(Number(v, "dx", "pan.dx", -kFarthest, kFarthest, "a number of pixels"));
                step.delta.y = static_cast<float>(Number(v, "dy", "pan.dy", -kFarthest, kFarthest, "a number of pixels"));
                step.seconds = Number(v, "seconds", "pan.seconds", 0, kLongestGesture, "a number of seconds from 0 to 3600");
                break;
            case SimAction::Pointer: ReadPointers(v, step); break;
            case SimAction::Pause:
                if (!v.is_boolean()) Fail("pause", "expected true (pause) or false (resume), found " + Found(v));
                step.pause = v.get<bool>();
                break;
            case SimAction::Quit:
            case SimAction::Kill:
                // These actions have no off state, so false is refused as a mistake.
                if (!v.is_boolean() || !v.get<bool>()) Fail(action_, "expected true, found " + Found(v));
                break;
            case SimAction::Advert: {
                // A value that is not text matches none of the three words and ends in the last
                // branch, where the message shows the value itself.
                const std::string what = v.is_string() ? v.get<std::string>() : "";
                if (what == "close") step.advert = SimAdvertAction::Close;
                else if (what == "watch") step.advert = SimAdvertAction::Watch;
                else if (what == "fail") step.advert = SimAdvertAction::Fail;
                else Fail("advert", "expected \"close\", \"watch\" or \"fail\", found " + Found(v));
                break;
            }
        }
        return step;
    }

private:
    void RequireObject(const Json& v, const std::string& field) const {
        if (!v.is_object()) Fail(field, "expected an object, found " + Found(v));
    }

    // Events are kept in the order of the list, and the runner sends them in that order within one
    // frame.
    void ReadPointers(const Json& v, SimStep& step) const {
        if (!v.is_array() || v.empty() || v.size() > kMostPointerEvents)
            Fail("pointer", "expected a list of 1 to 64 events {\"id\", \"phase\", \"x\", \"y\"}, found " + Found(v));
        for (size_t i = 0; i < v.size(); ++i) {
            // The list index is a path part like any other, so Fail() finds the line of the single
            // event.
            const std::string field = "pointer." + std::to_string(i);
            const Json& e = v[i];
            RequireObject(e, field);
            OnlyKeys(e, field, {"id", "phase", "x", "y"});
            SimPointerEvent ev;
            // The type is tested before the value is read. A number written as 1.0 is a
            // floating-point value to the parser and is refused.
            if (!e.contains("id") || !e["id"].is_number_integer() || e["id"].get<int64_t>() < 0 || e["id"].get<int64_t>() > 99)
                Fail(field + ".id", "expected a pointer number from 0 to 99");
            ev.id = static_cast<int>(e["id"].get<int64_t>());
            // A missing phase and one that is not text take the same path to the error below.
            std::string phase = e.contains("phase") && e["phase"].is_string() ? e["phase"].get<std::string>() : "";
            if (phase == "down") ev.phase = PointerPhase::Down;
            else if (phase == "drag") ev.phase = PointerPhase::Move;
            else if (phase == "up") ev.phase = PointerPhase::Up;
            else Fail(field + ".phase", "expected \"down\", \"drag\" or \"up\"");
            ev.position.x = static_cast<float>(Number(e, "x", field + ".x", -kFarthest, kFarthest, "a number of pixels"));
            ev.position.y = static_cast<float>(Number(e, "y", field + ".y", -kFarthest, kFarthest, "a number of pixels"));
            step.pointers.push_back(ev);
        }
    }

    const std::string& fileName_;
    const JsonSourceMap& map_;
    size_t index_;
    std::string pointer_;
    std::string action_;
};

}  // namespace

// The result's ok is set only at the very end; on every earlier return the error says why, and
// steps already read are not to be used.
SimScriptParse ParseSimScript(const std::string& text, const std::string& fileName) {
    SimScriptParse out;
    out.error = JsonTextBounds::Check(text, fileName, "script");
    if (!out.error.empty()) return out;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        int line = 0, column = 0;
        // The parser counts bytes from 1 and uses 0 for no position, while LineColumn() is given
        // an offset from 0.
        JsonSourceMap::LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // The library puts its own identifier and position before the first ": " after "parse
        // error". The position is already in our message, so only the reason behind it is kept; if
        // the pattern is not found, the whole text stays.
        size_t colon = what.find(": ", what.find("parse error"));
        if (colon != std::string::npos) what = what.substr(colon + 2);
        out.error = fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
        return out;
    } catch (const Json::out_of_range& e) {
        out.error = JsonNumberOverflowMessage(text, fileName, e);
        return out;
    } catch (const std::exception& e) {
        out.error = fileName + ": malformed JSON: " + e.what();
        return out;
    }
    JsonSourceMap map;
    std::string duplicate;
    // Checked apart from the parser, which accepts a repeated member name and would keep just one
    // of the values.
    if (!map.Build(text, duplicate)) {
        out.error = fileName + ":" + duplicate;
        return out;
    }
    try {
        if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
            throw ScriptError{fileName + ": expected {\"steps\": [ … ]}"};
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "steps")
                throw ScriptError{fileName + ":" + std::to_string(map.LineOf("/" + it.key())) + ": unknown field \"" +
                                  it.key() + "\"; a script holds only \"steps\""};
        const Json& steps = doc["steps"];
        // The index passed on is the place in the file. It stays with the step through the sort
        // below, so messages still point to what the author wrote.
        for (size_t i = 0; i < steps.size(); ++i) out.script.steps.push_back(StepReader(fileName, map, i).Read(steps[i]));
    } catch (const ScriptError& e) {
        out.error = e.message;
        return out;
    } catch (const std::exception& e) {
        out.error = fileName + ": cannot read the script: " + e.what();
        return out;
    }
    // The runner walks the list once and stops at the first step not yet due, so the times must
    // rise. The stable sort keeps steps of equal time in file order: a "tap" written before a
    // "quit" at 2 s still runs first.
    std::stable_sort(out.script.steps.begin(), out.script.steps.end(),
                     [](const SimStep& a, const SimStep& b) { return a.atNanos < b.atNanos; });
    out.ok = true;
    return out;
}

// The path doubles as the script's name in messages.
SimScriptParse LoadSimScriptFile(const std::string& path) {
    std::string text;
    SimScriptParse out;
    out.error = TextFile::ReadNamed(path, "script file", text);
    if (!out.error.empty()) return out;
    return ParseSimScript(text, path);
}

}  // namespace fi
