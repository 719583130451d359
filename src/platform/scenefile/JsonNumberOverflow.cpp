#include "platform/scenefile/JsonNumberOverflow.h"

namespace fi {

std::string JsonNumberOverflowMessage(std::string_view text, const std::string& fileName,
                                      const nlohmann::json::out_of_range& error) {
    // The library's text reads "... number overflow parsing '1e400'".
    const std::string what = error.what();
    const size_t open = what.find("parsing '");
    const size_t close = open == std::string::npos ? std::string::npos : what.find('\'', open + 9);
    if (close == std::string::npos) return fileName + ": malformed JSON: " + what;
    const std::string number = what.substr(open + 9, close - open - 9);
    const std::string detail = "the number " + number + " is too large";
    const size_t at = number.empty() ? std::string_view::npos : text.find(number);
    if (at == std::string_view::npos) return fileName + ": malformed JSON: " + detail;
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + detail;
}

}  // namespace fi
