#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/store/PreferencesStore.h"

namespace fi {

/// The text of a store file kept from one save to the next, so that a save encodes only the entries set
/// since the last one and copies every other line as it stands: a big store's save costs little more
/// than its write. The bytes are always those PreferencesFileFormat::Encode() gives for the values.
///
/// The store reports each entry it sets, by the entry in its map (a map entry keeps its address while
/// its key is there); removals and wholesale replacements are reported with AllChanged() and cost one
/// full encoding at the next save.
class PreferencesFileImage {
public:
    using ValueMap = std::map<std::string, PreferenceValue>;

    PreferencesFileImage() { changed_.reserve(kChangesKept); }

    /// `entry` (of the map later passed to Bytes()) was added or took a new value. Allocates nothing: past
    /// a few hundred different entries between saves, the next save encodes everything instead.
    void Changed(const ValueMap::value_type& entry) {
        if (allChanged_ || (!changed_.empty() && changed_.back() == &entry)) return;
        if (changed_.size() == changed_.capacity()) DropRepeats();
        if (!allChanged_) changed_.push_back(&entry);
    }
    /// Keys were removed or every value replaced: the next Bytes() encodes everything.
    void AllChanged() {
        allChanged_ = true;
        changed_.clear();
    }

    /// The whole file for `values`; valid until the next call.
    const std::string& Bytes(const ValueMap& values);

private:
    /// Where an entry's line stands in the text.
    struct Line {
        const ValueMap::value_type* entry;
        size_t offset;
        size_t length;
    };

    static constexpr size_t kChangesKept = 1024;

    /// Sorts the changed entries by key and keeps each once.
    void SortChanges();
    /// Sorts the changed entries and keeps each once; when that leaves most of the list, everything is
    /// encoded at the next save instead.
    void DropRepeats();
    void EncodeEverything(const ValueMap& values);
    /// The text anew from the last one, with the changed entries' lines encoded again or inserted.
    void MergeChanges();
    /// Copies lines [from, to) of the last text to the end of the new one.
    void CopyLines(size_t from, size_t to);
    void AppendLine(const ValueMap::value_type* entry);
    void Finish(size_t entries);

    bool allChanged_ = true;
    std::vector<const ValueMap::value_type*> changed_;
    std::string text_, nextText_;  ///< the last file, and the one being made (their memory is kept)
    std::vector<Line> lines_, nextLines_;
    size_t bodyEnd_ = 0;  ///< where the end line starts in text_
};

}  // namespace fi
