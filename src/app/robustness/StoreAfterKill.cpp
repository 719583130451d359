/*
 * Decides whether the store file found after a kill is one the journal allows. The checks return
 * at the first that fails, with lost set and the reason in why. The last one compares the CRC-32
 * of the file's bytes with those of the journal, so the journal and startCrc must belong to the
 * same run.
 */
#include "StoreAfterKill.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/store/Crc32.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/store/PreferencesFileFormat.h"
#include "game/SavedKeys.h"

namespace fi {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
    return text;
}

}  // namespace

StoreVerdict JudgeStoreAfterKill(const std::string& storePath, const std::string& folder, const SaveJournalRead& journal, uint32_t startCrc,
              int keys) {
    StoreVerdict v;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            v.lost = true;
            v.why = "the game moved an unreadable store aside: " + entry.path().string();
            return v;
        }
    FilePreferencesStore::ReadResult read = FilePreferencesStore::ReadFile(storePath);
    if (!read.ok || read.missing) {
        v.lost = true;
        v.why = read.missing ? "the store file is gone" : "the store file does not read back: " + read.error;
        return v;
    }
    const std::string bytes = ReadAll(storePath);
    // Set before the remaining checks, so their verdicts carry the checksum found; the verdicts
    // returned above leave it at 0.
    v.crc = Crc32(bytes);
    // Encoding the values again must give the same checksum, which catches a file that the reader
    // accepts but the encoder would not have written.
    if (Crc32(PreferencesFileFormat::Encode(read.values)) != v.crc) {
        v.lost = true;
        v.why = "the store file reads back but is not what its values encode to";
        return v;
    }
    // The 2 stands for the tutorial and consent keys: with 10 padding keys at least 12 values must
    // be left. More are fine, as the game may add its own.
    if (read.values.count(SavedKeys::TutorialDone.name) == 0 || static_cast<int>(read.values.size()) < keys + 2) {
        v.lost = true;
        v.why = "the store lost keys: " + std::to_string(read.values.size()) + " left";
        return v;
    }
    if (!journal.ok) {
        v.lost = true;
        v.why = "the save journal is damaged: " + journal.error;
        return v;
    }
    // A kill during a save may leave either the old or the new content. After "begin 1, done 1,
    // begin 2" the checksums of saves 1 and 2 are both allowed; once "done 2" is there, only that
    // of save 2. With a lone "begin 1" the older choice is startCrc, and with no save begun
    // startCrc is the only one.
    std::set<uint32_t> allowed;
    if (journal.saves.empty()) {
        allowed.insert(startCrc);
    } else {
        const JournalledSave& last = journal.saves.back();
        allowed.insert(last.crc);
        if (!last.done) allowed.insert(journal.saves.size() >= 2 ? journal.saves[journal.saves.size() - 2].crc : startCrc);
    }
    if (!allowed.count(v.crc)) {
        v.lost = true;
        v.why = "the store holds " + Hex(v.crc) + ", neither the last save begun nor the one before";
    }
    return v;
}

}  // namespace fi
