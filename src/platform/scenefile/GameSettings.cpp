/*
 * Turns the text of a settings file into a GameSettings value, or into messages that say what is
 * wrong and where. Text is parsed into a JSON document first, then ReadDocument walks it with one
 * FieldReader, which checks each field and writes accepted values over the defaults. Mistakes in
 * fields are gathered, not thrown, so one load reports them together, while unknown fields give
 * warnings that do not fail the load. LoadFile can lay a set of overrides over the file and then
 * checks the combined document again from the start.
 */
#include "platform/scenefile/GameSettings.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/scenefile/JsonNumberOverflow.h"
#include "platform/scenefile/TextFile.h"
#include "platform/services/ApplicationService.h"

namespace fi {

namespace {

using Json = nlohmann::json;

// Worded to follow "found" in a message. The three number types share one answer because the
// author of a settings file cannot tell them apart.
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

/// Walks one JSON object, collecting a message for every field that is missing or wrong.
class FieldReader {
public:
    // Both lists are held by reference and belong to the caller, so they must outlive the reader.
    FieldReader(std::string fileName, std::vector<std::string>& errors, std::vector<std::string>& warnings)
        : fileName_(std::move(fileName)), errors_(errors), warnings_(warnings) {}

    // Records the message and lets reading go on. It returns void so that the readers below can
    // leave with `return Fail(...)`.
    void Fail(const std::string& field, const std::string& expected, const std::string& found) {
        errors_.push_back(fileName_ + ": field \"" + field + "\": expected " + expected + ", found " + found);
    }

    /// The member `name` of `object`, or nullptr (with a message when required).
    const Json* Member(const Json& object, const std::string& path, const std::string& name, bool required,
                       const std::string& expected) {
        // Noted before the lookup, so a field counts as known even when its value turns out to be
        // wrong. WarnAboutUnknownFields relies on this.
        seen_.insert(Join(path, name));
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) errors_.push_back(fileName_ + ": field \"" + Join(path, name) + "\" is missing: expected " + expected);
            return nullptr;
        }
        // Points into the document itself, so it holds only while the document is alive and
        // unchanged.
        return &*it;
    }

    /// A `secret` text (the advertising key) is quoted by its first characters only: messages end up in
    /// logs and bug reports.
    void Text(const Json& object, const std::string& path, const std::string& name, const std::string& expected,
              bool (*valid)(const std::string&), std::string& out, bool secret = false) {
        // Texts are required, unlike numbers: a missing one is an error, and `out` is then left as
        // it was.
        const Json* value = Member(object, path, name, true, expected);
        if (value == nullptr) return;
        if (!value->is_string()) return Fail(Join(path, name), expected, KindOf(*value));
        const std::string& text = value->get_ref<const std::string&>();
        if (!valid(text)) {
            // A secret of four characters or fewer has nothing left to cut. A longer one of, say,
            // 90 characters is described by its length and its first four.
            if (!secret || text.size() <= 4) return Fail(Join(path, name), expected, "\"" + text + "\"");
            return Fail(Join(path, name), expected,
                        "a text of " + std::to_string(text.size()) + " characters beginning \"" + text.substr(0, 4) + "\"");
        }
        out = text;
    }

    // Optional: an absent field keeps the default already in `out`, and so does a refused one,
    // which also leaves a message. `minimumIncluded` decides whether the minimum itself is
    // accepted; the maximum is accepted either way.
    void Number(const Json& object, const std::string& path, const std::string& name, double minimum,
                double maximum, bool minimumIncluded, const std::string& expected, float& out) {
        const Json* value = Member(object, path, name, false, expected);
        if (value == nullptr) return;
        if (!value->is_number()) return Fail(Join(path, name), expected, KindOf(*value));
        // The range is checked at double precision, before the value is narrowed to float.
        double number = value->get<double>();
        bool aboveMinimum = minimumIncluded ? number >= minimum : number > minimum;
        if (!std::isfinite(number) || !aboveMinimum || number > maximum) {
            return Fail(Join(path, name), expected, value->dump());
        }
        out = static_cast<float>(number);
    }

    // Accepts a value only if it fits `Integer`, so the casts cannot wrap. The parser stores whole
    // numbers from 0 up as unsigned and negative ones as signed, hence the two branches.
    template <typename Integer>
    void WholeNumber(const Json& object, const std::string& path, const std::string& name,
                     const std::string& expected, Integer& out) {
        const Json* value = Member(object, path, name, false, expected);
        if (value == nullptr) return;
        // Must be tested first, because is_number_integer() is also true for unsigned values.
        if (value->is_number_unsigned()) {
            uint64_t number = value->get<uint64_t>();
            // For a signed 32-bit `Integer`, 2147483647 passes and 2147483648 falls through to the
            // message at the end.
            if (number <= static_cast<uint64_t>(std::numeric_limits<Integer>::max())) {
                out = static_cast<Integer>(number);
                return;
            }
        } else if (value->is_number_integer()) {
            int64_t number = value->get<int64_t>();
            // The signedness test comes first, so a negative number is refused outright for an
            // unsigned `Integer`.
            if (std::numeric_limits<Integer>::is_signed && number >= static_cast<int64_t>(std::numeric_limits<Integer>::min()) &&
                number <= static_cast<int64_t>(std::numeric_limits<Integer>::max())) {
                out = static_cast<Integer>(number);
                return;
            }
        } else if (!value->is_number()) {
            return Fail(Join(path, name), expected, KindOf(*value));
        }
        // Reached by whole numbers out of range and by numbers written as fractions: 3.0 is
        // refused too, as the parser stores it as floating point.
        Fail(Join(path, name), expected, value->dump());
    }

    /// The object member `name`, or nullptr with a message when it is there but not an object.
    const Json* Object(const Json& object, const std::string& path, const std::string& name, bool required) {
        // Callers need just one test for nullptr: an absent optional section passes silently, and
        // the other cases have left their message by then.
        const Json* value = Member(object, path, name, required, "an object");
        if (value != nullptr && !value->is_object()) {
            Fail(Join(path, name), "an object", KindOf(*value));
            return nullptr;
        }
        return value;
    }

    /// Warns about every member of `object` that no reader asked for.
    void WarnAboutUnknownFields(const Json& object, const std::string& path) {
        // Call it after the fields of `object` have been read, or they would be reported as
        // unknown. It looks at direct members only; a nested object needs its own call.
        for (auto it = object.begin(); it != object.end(); ++it) {
            std::string field = Join(path, it.key());
            if (seen_.count(field) == 0) warnings_.push_back(fileName_ + ": unknown field \"" + field + "\" ignored");
        }
    }

    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }

private:
    std::string fileName_;
    std::vector<std::string>& errors_;
    std::vector<std::string>& warnings_;
    // Full paths, so that equal names in different objects stay apart: "ads.simulation.seed" does
    // not make a top-level "seed" known.
    std::set<std::string> seen_;
};

bool IsSdkKey(const std::string& text) {
    if (text.size() != 86) return false;
    // Unsigned, because std::isalnum is undefined for negative values, which a plain char may hold
    // for bytes above 127.
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    }
    return true;
}

// Capital letters are refused: "A" to "F" fail even though they are hexadecimal digits.
bool IsAdUnitId(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Gives Text a function of exactly the pointer type it takes.
bool IsPrivacyAddress(const std::string& text) { return IsPlainHttpsAddress(text); }

/// Line and column of the character at `index` (0-based; text.size() is just past the end).
std::string LineAndColumn(std::string_view text, size_t index) {
    // Clamped, so an index past the end gives the end position. Both counts start at 1: in "{\n
    // x" the x has index 4 and yields "2:3". Columns count bytes, so a character of several bytes
    // moves the column by more than one.
    size_t end = std::min(index, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Cuts the library's own position off the front, as ParseDocument writes its own. The search for
// ": " starts at "column " to skip earlier colons; if either is not found, the whole text is kept.
std::string ParseErrorDetail(const Json::parse_error& error) {
    std::string what = error.what();
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

/// The JSON document in `text`; false with a message naming the line and column when it is malformed.
bool ParseDocument(std::string_view text, const std::string& fileName, Json& document, std::string& message) {
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // error.byte counts the characters read, the faulty one included; at the end of the text it points
        // at the last character, so report the place after it instead.
        std::string detail = ParseErrorDetail(error);
        bool atEnd = detail.find("end of input") != std::string::npos;
        // Turns the count into a 0-based index: byte 5 becomes index 4. A count of 0 is kept apart
        // because subtracting 1 would wrap around.
        size_t index = atEnd ? text.size() : (error.byte == 0 ? 0 : error.byte - 1);
        message = fileName + ":" + LineAndColumn(text, index) + ": malformed JSON: " + detail;
        return false;
    } catch (const Json::out_of_range& error) {
        // The parser throws this for a number too large for a double, such as 1e999; it is not a
        // parse_error and needs its own handler.
        message = JsonNumberOverflowMessage(text, fileName, error);
        return false;
    }
    return true;
}

/// Reads every setting out of a parsed settings document.
GameSettings::LoadResult ReadDocument(const Json& document, const std::string& fileName) {
    GameSettings::LoadResult result;
    if (!document.is_object()) {
        result.error = fileName + ": expected an object at the top, found " + KindOf(document);
        return result;
    }

    std::vector<std::string> errors;
    // Warnings go straight into the result, so they reach the caller even when the load fails.
    FieldReader reader(fileName, errors, result.warnings);
    GameSettings& settings = result.settings;
    reader.Text(document, "", "privacyUrl", "an https:// address without spaces", IsPrivacyAddress,
                settings.privacyUrl);
    reader.Number(document, "", "fixedStepSeconds", 0.0, 1.0, false, "a number of seconds above 0, at most 1",
                  settings.fixedStepSeconds);
    // The game counts steps in whole microseconds: a step far below a millisecond rounds to no time at all
    // and nothing that moves in fixed steps would ever move.
    if (settings.fixedStepSeconds > 0 && settings.fixedStepSeconds < GameSettings::kShortestFixedStep)
        reader.Fail("fixedStepSeconds", "a step of at least 0.001 seconds", Json(settings.fixedStepSeconds).dump());
    // When "ads" is missing or not an object, that gives one message and its fields are not
    // checked one by one.
    if (const Json* ads = reader.Object(document, "", "ads", true)) {
        reader.Text(*ads, "ads", "sdkKey", "a text of 86 letters, digits, '-' or '_'", IsSdkKey, settings.sdkKey, true);
        reader.Text(*ads, "ads", "interstitialAdUnitId", "16 lowercase hexadecimal digits", IsAdUnitId,
                    settings.interstitialAdUnitId);
        reader.Text(*ads, "ads", "rewardedAdUnitId", "16 lowercase hexadecimal digits", IsAdUnitId,
                    settings.rewardedAdUnitId);
        // Without this section the simulated ad network keeps its default settings.
        if (const Json* simulation = reader.Object(*ads, "ads", "simulation", false)) {
            const std::string path = "ads.simulation";
            AdNetworkSimulationSettings& network = settings.adNetwork;
            reader.Number(*simulation, path, "fillRate", 0.0, 1.0, true, "a number from 0 to 1", network.fillRate);
            reader.Number(*simulation, path, "loadDelaySeconds", 0.0, 3600.0, true,
                          "a number of seconds from 0 to 3600", network.loadDelaySeconds);
            reader.Number(*simulation, path, "displaySeconds", 0.0, 3600.0, true,
                          "a number of seconds from 0 to 3600", network.displaySeconds);
            reader.WholeNumber(*simulation, path, "loadErrorCode", "a whole number (32-bit)", network.loadErrorCode);
            reader.WholeNumber(*simulation, path, "seed", "a whole number from 0 up", network.seed);
            reader.WarnAboutUnknownFields(*simulation, path);
        }
        reader.WarnAboutUnknownFields(*ads, "ads");
    }
    reader.WarnAboutUnknownFields(document, "");

    // One message per line, with no line break after the last.
    for (const std::string& error : errors) result.error += (result.error.empty() ? "" : "\n") + error;
    result.ok = errors.empty();
    return result;
}

/// The text of the settings file at `path`; an empty message when it was read.
std::string ReadFile(const std::string& path, std::string& text) {
    // The overloads taking an error code do not throw; a query that fails returns false and ends
    // in one of the messages below.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return path + ": cannot read the settings file: it does not exist";
    if (!std::filesystem::is_regular_file(path, error))
        return path + ": cannot read the settings file: it is not a regular file";
    if (TextFile::Read(path, text) != TextFile::Outcome::Read) return path + ": cannot read the settings file";
    return "";
}

}  // namespace

GameSettings::LoadResult GameSettings::Parse(std::string_view text, const std::string& fileName) {
    Json document;
    LoadResult result;
    if (!ParseDocument(text, fileName, document, result.error)) return result;
    return ReadDocument(document, fileName);
}

GameSettings::LoadResult GameSettings::LoadFile(const std::string& path) { return LoadFile(path, Json::object(), ""); }

GameSettings::LoadResult GameSettings::LoadFile(const std::string& path, const nlohmann::json& overrides,
                                                const std::string& overridesName) {
    LoadResult result;
    std::string text;
    Json document;
    result.error = ReadFile(path, text);
    // ParseDocument runs only if the file was read, and puts its message in the same
    // `result.error`.
    if (!result.error.empty() || !ParseDocument(text, path, document, result.error)) return result;
    result = ReadDocument(document, path);
    // The file must be valid by itself, so overrides cannot hide its mistakes. Overrides that are
    // not an object are ignored: as a merge patch they would replace the whole document.
    if (!result.ok || !overrides.is_object() || overrides.empty()) return result;
    // Objects merge member by member and a null removes the member.
    // {"ads":{"simulation":{"fillRate":0}}} changes that one rate, while a null "privacyUrl" makes
    // the second read fail with a missing field.
    document.merge_patch(overrides);
    return ReadDocument(document, path + " with " + overridesName);
}

std::string GameSettings::DefaultPath() {
#ifdef FREIGHT_CONTENT_DIR
    // Joined by the compiler, so the macro must expand to a string literal.
    return FREIGHT_CONTENT_DIR "/settings.json";
#else
    // Relative, so it depends on the directory the game is started from.
    return "content/settings.json";
#endif
}

}  // namespace fi
