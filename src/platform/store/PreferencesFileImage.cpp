#include "platform/store/PreferencesFileImage.h"

#include <algorithm>

#include "platform/store/Crc32.h"
#include "platform/store/PreferencesFileFormat.h"

namespace fi {

const std::string& PreferencesFileImage::Bytes(const ValueMap& values) {
    if (allChanged_) {
        EncodeEverything(values);
    } else if (!changed_.empty()) {
        MergeChanges();
        // Every set and removal is reported, so the lines are the map's entries; should a report ever
        // be missed, the count shows it and the text is made whole again.
        if (lines_.size() != values.size()) EncodeEverything(values);
    }
    allChanged_ = false;
    changed_.clear();
    return text_;
}

namespace {
bool ByKey(const PreferencesFileImage::ValueMap::value_type* a, const PreferencesFileImage::ValueMap::value_type* b) {
    return a->first < b->first;
}
}  // namespace

void PreferencesFileImage::SortChanges() {
    std::sort(changed_.begin(), changed_.end(), ByKey);
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
}

void PreferencesFileImage::DropRepeats() {
    SortChanges();
    if (changed_.size() > kChangesKept / 2) AllChanged();
}

void PreferencesFileImage::EncodeEverything(const ValueMap& values) {
    nextText_.clear();
    nextLines_.clear();
    nextText_ += PreferencesFileFormat::kHeader;
    nextText_ += '\n';
    for (const auto& entry : values) AppendLine(&entry);
    Finish(values.size());
}

void PreferencesFileImage::MergeChanges() {
    SortChanges();

    nextText_.clear();
    nextLines_.clear();
    nextText_.append(text_, 0, lines_.empty() ? bodyEnd_ : lines_.front().offset);  // the header
    size_t next = 0;  // the first line of the last text not yet copied
    for (const ValueMap::value_type* entry : changed_) {
        const auto at = std::lower_bound(lines_.begin() + static_cast<std::ptrdiff_t>(next), lines_.end(), entry,
                                         [](const Line& line, const ValueMap::value_type* e) {
                                             return line.entry->first < e->first;
                                         });
        const size_t position = static_cast<size_t>(at - lines_.begin());
        CopyLines(next, position);
        AppendLine(entry);
        next = at != lines_.end() && at->entry == entry ? position + 1 : position;  // replaced, or new
    }
    CopyLines(next, lines_.size());
    Finish(nextLines_.size());
}

void PreferencesFileImage::CopyLines(size_t from, size_t to) {
    if (from >= to) return;
    const size_t start = lines_[from].offset;
    const size_t end = lines_[to - 1].offset + lines_[to - 1].length;
    const auto shift = static_cast<int64_t>(nextText_.size()) - static_cast<int64_t>(start);
    nextText_.append(text_, start, end - start);
    for (size_t i = from; i < to; ++i) {
        Line line = lines_[i];
        line.offset = static_cast<size_t>(static_cast<int64_t>(line.offset) + shift);
        nextLines_.push_back(line);
    }
}

void PreferencesFileImage::AppendLine(const ValueMap::value_type* entry) {
    const size_t offset = nextText_.size();
    PreferencesFileFormat::AppendEntryLine(nextText_, entry->first, entry->second);
    nextLines_.push_back(Line{entry, offset, nextText_.size() - offset});
}

void PreferencesFileImage::Finish(size_t entries) {
    bodyEnd_ = nextText_.size();
    PreferencesFileFormat::AppendEndLine(nextText_, entries, Crc32(nextText_));
    text_.swap(nextText_);
    lines_.swap(nextLines_);
    // Room for the next text in the spare buffers, with some to spare, made when the room left runs
    // short: a store that grows a little from save to save (a new key, longer numbers) is then saved
    // without allocating.
    if (nextText_.capacity() < text_.size() + text_.size() / 8 + 1024) nextText_.reserve(text_.size() + text_.size() / 4 + 4096);
    if (nextLines_.capacity() < lines_.size() + lines_.size() / 8 + 16) nextLines_.reserve(lines_.size() + lines_.size() / 4 + 64);
}

}  // namespace fi
