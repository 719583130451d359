/*
 * Replays journal text into a list of saves, one newline-ended line at a time. "begin" appends a
 * save and "done" completes the last one appended. The first record that does not fit ends the
 * reading with ok still false, an error naming its line, and the saves read so far kept.
 */
#include "SaveJournalReader.h"

#include <sstream>

namespace fi {

SaveJournalRead ReadSaveJournal(const std::string& text) {
    SaveJournalRead read;
    size_t start = 0;
    for (size_t line = 1;; ++line) {
        size_t newline = text.find('\n', start);
        if (newline == std::string::npos) break;
        std::istringstream in(text.substr(start, newline - start));
        start = newline + 1;
        std::string word, crcText, result;
        long long number = 0;
        in >> word >> number >> crcText;
        uint32_t crc = static_cast<uint32_t>(std::stoul(crcText.empty() ? "0" : crcText, nullptr, 16));
        if (word == "begin") {
            // Numbers run from 1 without gaps: after two saves only "begin 3" fits. The save
            // before may still lack its "done".
            if (number != static_cast<long long>(read.saves.size()) + 1) {
                read.error = "line " + std::to_string(line) + ": save " + std::to_string(number) + " out of order";
                return read;
            }
            read.saves.push_back({number, crc, false, false});
        } else if (word == "done") {
            in >> result;
            if (read.saves.empty() || read.saves.back().number != number || read.saves.back().crc != crc) {
                read.error = "line " + std::to_string(line) + ": \"done\" of a save that was not the last begun";
                return read;
            }
            read.saves.back().done = true;
            // A result other than "ok", or none at all, leaves the save finished but not ok.
            read.saves.back().ok = result == "ok";
        } else {
            read.error = "line " + std::to_string(line) + ": unknown record \"" + word + "\"";
            return read;
        }
    }
    read.ok = true;
    return read;
}

}  // namespace fi
