/*
 * Turns a map of preferences into checksummed text and back. Writing appends the header, one line
 * per entry in key order and an end line whose checksum covers all that precedes it. Reading first
 * checks the text as a whole (line ends, header, end line, checksum, count) and only then decodes
 * entries, stopping at the first fault. Both directions share one rule for which bytes stand
 * unescaped, and because spaces and newlines are not among them, a line can be split without
 * regard to quotes.
 */
#include "platform/store/PreferencesFileFormat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/store/Crc32.h"

namespace fi {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Space and newline fall outside the range because they separate tokens and lines; '%' and the
// quote are left out because they mark escapes and the ends of a token.
constexpr bool IsPlain(unsigned char c) { return c >= '!' && c <= '~' && c != '%' && c != '"'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unquote(std::string_view token, std::string& bytes) {
    // The length check comes first because front() needs a character, and because a lone quote is
    // both first and last and would otherwise pass as an empty text.
    if (token.size() < 2 || token.front() != '"' || token.back() != '"') return false;
    return PreferencesFileFormat::Unescape(token.substr(1, token.size() - 2), bytes);
}

std::string Hex32(uint32_t value) {
    std::string text(8, '0');
    // Fills from the last digit backwards, so short values keep their leading zeros: 0x1f gives
    // "0000001f".
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 0xF];
    return text;
}

bool ParseHex32(std::string_view text, uint32_t& value) {
    if (text.size() != 8) return false;
    value = 0;
    for (char c : text) {
        // Stricter than HexValue(), which also takes capitals: checksums and float bits must be in
        // lower case, as they are written. Exactly eight digits fill the 32 bits, so the shift
        // loses nothing.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        value = value << 4 | static_cast<uint32_t>(HexValue(c));
    }
    return true;
}

template <typename T>
bool ParseDecimal(std::string_view text, T& value) {
    // The number must take up the whole text: "12x" stops early and fails, as do a leading space
    // or '+', and a value too large for T.
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitBySpaces(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    // Empty tokens are kept, so "a  b" with two spaces gives three tokens and Parse() can notice
    // the extra space. The tokens are views into the line and last no longer than its bytes.
    while (true) {
        size_t space = line.find(' ', start);
        tokens.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) return tokens;
        start = space + 1;
    }
}

PreferencesFileFormat::ParseResult Failure(std::string error) {
    // A fresh result, so a failed parse hands back no values, not even those decoded before the
    // fault.
    PreferencesFileFormat::ParseResult result;
    result.error = std::move(error);
    return result;
}

std::string AtLine(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

std::string PreferencesFileFormat::Escape(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // The unsigned type matters: a byte above 127 in a signed char would give a negative index
    // into kHexDigits. Byte 0xe9 becomes "%e9".
    for (unsigned char c : bytes) {
        if (IsPlain(c)) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHexDigits[c >> 4];
            text += kHexDigits[c & 0xF];
        }
    }
    return text;
}

bool PreferencesFileFormat::Unescape(std::string_view text, std::string& bytes) {
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must be there: "%41" has i + 2 = 2 below its size 3, while "%4" has 2
            // against 2 and is refused. On failure, bytes holds what was decoded so far.
            if (i + 2 >= text.size()) return false;
            int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            bytes += static_cast<char>(high << 4 | low);
            i += 2;
        } else if (IsPlain(c)) {
            bytes += static_cast<char>(c);
        } else {
            // A byte that Escape() would have escaped is an error when it stands raw.
            return false;
        }
    }
    return true;
}

namespace {

// Which bytes stand as they are; the rest are written as %XX.
constexpr std::array<bool, 256> MakePlainTable() {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) plain[c] = IsPlain(static_cast<unsigned char>(c));
    return plain;
}
// Worked out at compile time from IsPlain(), so the fast writer below keeps to the rule Unescape()
// checks.
constexpr std::array<bool, 256> kPlain = MakePlainTable();

// Appends in place into one string: a save of thousands of keys builds no text per key. Plain runs go in
// whole.
void AppendEscaped(std::string& out, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // Start of the plain run not yet copied. For "City 1" the space at 4 flushes "City", adds
    // "%20" and moves this to 5; the append after the loop adds "1".
    size_t plainFrom = 0;
    for (size_t i = 0; i < n; ++i) {
        if (kPlain[p[i]]) continue;
        out.append(bytes.data() + plainFrom, i - plainFrom);
        const char escaped[3] = {'%', kHexDigits[p[i] >> 4], kHexDigits[p[i] & 0xF]};
        out.append(escaped, 3);
        plainFrom = i + 1;
    }
    out.append(bytes.data() + plainFrom, n - plainFrom);
}

void AppendQuoted(std::string& out, std::string_view bytes) {
    out += '"';
    AppendEscaped(out, bytes);
    out += '"';
}

void AppendHex32(std::string& out, uint32_t value) {
    char text[8];
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 0xF];
    out.append(text, 8);
}

template <typename T>
void AppendNumber(std::string& out, T value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same value, and
    // ignores the locale, so the decimal sign stays a point.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc() || result.ptr == buffer) {
        out += '?';
        return;
    }
    out.append(buffer, result.ptr);
}

}  // namespace

std::string PreferencesFileFormat::Encode(const std::map<std::string, PreferenceValue>& values) {
    std::string body;
    EncodeInto(values, body);
    return body;
}

void PreferencesFileFormat::EncodeInto(const std::map<std::string, PreferenceValue>& values, std::string& body) {
    // Clearing keeps the string's capacity, which lets a caller reuse one buffer from save to
    // save.
    body.clear();
    body += kHeader;
    body += '\n';
    for (const auto& [key, value] : values) AppendEntryLine(body, key, value);
    // The checksum is computed as an argument, before the call adds anything to body, so it covers
    // the header and entries but not the end line.
    AppendEndLine(body, values.size(), Crc32(body));
}

void PreferencesFileFormat::AppendEntryLine(std::string& body, const std::string& key, const PreferenceValue& value) {
    switch (TypeOf(value)) {
        case PreferenceType::Int:
            body += "i ";
            AppendQuoted(body, key);
            body += ' ';
            AppendNumber(body, std::get<int32_t>(value));
            break;
        case PreferenceType::Float: {
            const float number = std::get<float>(value);
            body += "f ";
            AppendQuoted(body, key);
            body += ' ';
            // The bits are what Parse() restores, so -0.0 and NaN come back exactly. 1.5 is
            // written as "3fc00000 1.5".
            AppendHex32(body, std::bit_cast<uint32_t>(number));
            body += ' ';
            AppendNumber(body, number);
            break;
        }
        case PreferenceType::String:
            body += "s ";
            AppendQuoted(body, key);
            body += ' ';
            AppendQuoted(body, std::get<std::string>(value));
            break;
    }
    body += '\n';
}

void PreferencesFileFormat::AppendEndLine(std::string& body, size_t count, uint32_t crc) {
    body += "end ";
    AppendNumber(body, count);
    body += ' ';
    AppendHex32(body, crc);
    body += '\n';
}

// The order of the checks matters: later steps index lines and tokens that earlier ones have shown
// to exist, and a cut-off file is reported as such before its checksum is looked at. Lines and
// tokens are views into bytes; the returned values are copies.
PreferencesFileFormat::ParseResult PreferencesFileFormat::Parse(std::string_view bytes) {
    // Split into lines; every line, the last one included, must end with a newline.
    std::vector<std::string_view> lines;
    std::vector<size_t> lineStarts;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            return Failure(AtLine(lines.size() + 1, "the file ends in the middle of a line (truncated?)"));
        }
        lines.push_back(bytes.substr(start, newline - start));
        lineStarts.push_back(start);
        start = newline + 1;
    }
    if (lines.empty()) return Failure("the file is empty (truncated?)");
    if (lines.front() != kHeader) {
        return Failure(AtLine(1, "expected the header \"" + std::string(kHeader) + "\""));
    }
    if (lines.size() < 2 || lines.back().substr(0, 4) != "end ") {
        return Failure("the final \"end\" line is missing (truncated?)");
    }

    // The end line: entry count and checksum of everything before it.
    const size_t endLineNumber = lines.size();
    std::vector<std::string_view> endTokens = SplitBySpaces(lines.back());
    size_t expectedCount = 0;
    uint32_t expectedCrc = 0;
    if (endTokens.size() != 3 || !ParseDecimal(endTokens[1], expectedCount) ||
        !ParseHex32(endTokens[2], expectedCrc)) {
        return Failure(AtLine(endLineNumber, "expected \"end <count> <8 hex digits of CRC-32>\""));
    }
    // The start of the last line equals the number of bytes before it, so the newline that ends
    // the last entry is counted in, just as EncodeInto() does.
    uint32_t actualCrc = Crc32(bytes.substr(0, lineStarts.back()));
    if (actualCrc != expectedCrc) {
        return Failure(AtLine(endLineNumber, "checksum mismatch: the file says " + Hex32(expectedCrc) +
                                                 ", the contents give " + Hex32(actualCrc)));
    }
    // All lines but the header and the end line are entries: five lines hold three. At least two
    // lines exist here, so the subtraction cannot wrap.
    if (expectedCount != lines.size() - 2) {
        return Failure(AtLine(endLineNumber, "the file says " + std::to_string(expectedCount) +
                                                 " entries but holds " + std::to_string(lines.size() - 2)));
    }

    ParseResult result;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const size_t lineNumber = i + 1;
        std::vector<std::string_view> tokens = SplitBySpaces(lines[i]);
        std::string key;
        // With three tokens assured here, the cases below may read tokens[2] before knowing their
        // exact count.
        if (tokens.size() < 3 || tokens[0].size() != 1 || !Unquote(tokens[1], key)) {
            return Failure(AtLine(lineNumber, "expected \"<i|f|s> \\\"<key>\\\" <value>\""));
        }
        PreferenceValue value;
        switch (tokens[0][0]) {
            case 'i': {
                int32_t number = 0;
                if (tokens.size() != 3 || !ParseDecimal(tokens[2], number)) {
                    // The key was unescaped above; escaping it again keeps odd bytes out of the
                    // message.
                    return Failure(AtLine(lineNumber, "expected a 32-bit integer for key \"" + Escape(key) + "\""));
                }
                value = number;
                break;
            }
            case 'f': {
                uint32_t bits = 0;
                // A line that ends in a space after the bits still splits into four tokens, the
                // last one empty, hence the separate test.
                if (tokens.size() != 4 || !ParseHex32(tokens[2], bits) || tokens[3].empty()) {
                    return Failure(AtLine(lineNumber, "expected 8 hex digits of a float and its readable value "
                                                      "for key \"" + Escape(key) + "\""));
                }
                // The readable number in tokens[3] is not compared with the bits; editing it
                // alone, with a matching checksum, changes nothing.
                value = std::bit_cast<float>(bits);
                break;
            }
            case 's': {
                std::string text;
                if (tokens.size() != 3 || !Unquote(tokens[2], text)) {
                    return Failure(AtLine(lineNumber, "expected a quoted text for key \"" + Escape(key) + "\""));
                }
                value = std::move(text);
                break;
            }
            default:
                return Failure(AtLine(lineNumber, "unknown entry type '" + Escape(tokens[0]) + "'"));
        }
        // emplace() would quietly keep the first of two values, so a repeated key is refused
        // before it gets there.
        if (result.values.count(key) != 0) {
            return Failure(AtLine(lineNumber, "the key \"" + Escape(key) + "\" appears twice"));
        }
        result.values.emplace(std::move(key), std::move(value));
    }
    result.ok = true;
    return result;
}

}  // namespace fi
