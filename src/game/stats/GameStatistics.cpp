/*
 * Turns single earnings and deliveries into per-minute figures and keeps the money part across
 * runs. Earned and Delivered only add to running counts; SampleIE calls CloseMinute every 60
 * seconds, which moves them into the ring and the routes' last minute, then has Write store the
 * total and the ring. Start restores before it launches the routine, so that no minute closes on
 * an unrestored ring. The ring wraps at next_, while the stored text runs oldest first.
 */
#include "game/stats/GameStatistics.h"

#include <algorithm>
#include <cmath>

#include "game/routes/LineController.h"
#include "platform/store/PreferencesStore.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(GameStatistics)

namespace {

// The statistics' own keys: the total as a float, like the money, and the hour of rates as one text.
const char* const kEarnedKey = SavedKeys::StatsEarned.name;
const char* const kHistoryKey = SavedKeys::StatsIncome.name;

// A rate is kept in tenths of money a second, as five base-36 digits (up to about six million a
// second); two decimal digits in front say how many minutes are filled.
constexpr int kDigits = 5;
// 36^5 - 1 = 60,466,175 tenths, or 6,046,617.5 a second, written as zzzzz.
constexpr int64_t kLargestTenths = 36LL * 36 * 36 * 36 * 36 - 1;
constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// The name of the route a cargo model rides on: the object its route's layout sits under,
// "<loading>_to_<unloading>".
const std::string* RouteNameOf(const fi::GameObject* cargo) {
    // Climbs from the cargo's parent to the nearest object with a LineController and takes the
    // name of that object's parent; no such object, or no parent above it, gives null.
    for (fi::Transform* t = cargo ? cargo->transform()->parent() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<LineController>())
            return t->parent() ? &t->parent()->gameObject()->name : nullptr;
    return nullptr;
}

}  // namespace

void GameStatistics::Reflect(fi::TypeBuilder<GameStatistics>& t) {
    t.op("CloseMinute", &GameStatistics::CloseMinute).routine("SampleIE", &GameStatistics::SampleIE);
}

void GameStatistics::Start() {
    Restore();
    StartCoroutine("SampleIE");
}

void GameStatistics::Restore() {
    if (restored_) return;
    restored_ = true;
    fi::PreferencesStore& store = fi::PlayerPrefs();
    // The order of the arguments matters: a stored NaN compares false, and std::max then returns
    // its first argument, 0.
    earnedTotal_ = std::max(0.0f, store.GetFloat(kEarnedKey, 0.0f));
    int recorded = 0;
    if (store.HasKey(kHistoryKey) && DecodeHistory(store.GetString(kHistoryKey), scratch_, recorded)) {
        // The ring's order is oldest first from next_, so a decoded hour goes in as it stands.
        ring_ = scratch_;
        recorded_ = recorded;
        // With next_ at 0 the newest minute is in slot 59, and the next close overwrites slot 0,
        // the oldest.
        next_ = 0;
    }
    encoded_.reserve(2 + kMinutes * kDigits);
}

fi::Routine GameStatistics::SampleIE() {
    while (true) {
        co_await fi::WaitSeconds(kSampleSeconds);
        CloseMinute();
    }
}

void GameStatistics::OnApplicationPause(bool paused) {
    // Only the total is written here; the minute still running stays in memory and joins the
    // history when it closes.
    if (paused) fi::PlayerPrefs().SetFloat(kEarnedKey, static_cast<float>(earnedTotal_));
}

void GameStatistics::Earned(float amount) {
    // Written as a negation so that NaN is turned away too, along with zero and negative amounts.
    if (!(amount > 0)) return;
    earnedTotal_ += amount;
    earnedThisMinute_ += amount;
}

void GameStatistics::Delivered(const fi::GameObject* cargo) {
    const std::string* route = RouteNameOf(cargo);
    if (!route) return;
    auto it = routes_.find(*route);
    if (it == routes_.end()) it = routes_.emplace(*route, RouteCount{}).first;
    it->second.thisMinute += 1;
}

float GameStatistics::earnedPerSecond(int minutesAgo) const {
    if (minutesAgo < 0 || minutesAgo >= std::min(recorded_, kMinutes)) return -1.0f;
    // The added kMinutes keeps the index from going negative: with next_ 0 and minutesAgo 0, -1 %
    // 60 is -1, which becomes 59.
    const int at = ((next_ - 1 - minutesAgo) % kMinutes + kMinutes) % kMinutes;
    return ring_[static_cast<size_t>(at)];
}

void GameStatistics::CloseMinute() {
    ring_[static_cast<size_t>(next_)] = static_cast<float>(earnedThisMinute_ / kSampleSeconds);
    next_ = (next_ + 1) % kMinutes;
    recorded_ = std::min(recorded_ + 1, kMinutes);
    earnedThisMinute_ = 0;
    closedThisRun_ += 1;
    for (auto& [name, count] : routes_) {
        count.lastMinute = count.thisMinute;
        count.thisMinute = 0;
    }
    Write();
}

void GameStatistics::Write() {
    for (int i = 0; i < kMinutes; ++i)
        scratch_[static_cast<size_t>(i)] = ring_[static_cast<size_t>((next_ + i) % kMinutes)];
    // Oldest first: rotated so the filled minutes are the last `recorded_` entries.
    EncodeHistory(scratch_, recorded_, encoded_);
    fi::PreferencesStore& store = fi::PlayerPrefs();
    store.SetString(kHistoryKey, encoded_);
    store.SetFloat(kEarnedKey, static_cast<float>(earnedTotal_));
}

void GameStatistics::EncodeHistory(const std::array<float, kMinutes>& oldestFirst, int recorded, std::string& out) {
    out.assign(2 + kMinutes * kDigits, '0');
    recorded = std::clamp(recorded, 0, kMinutes);
    out[0] = static_cast<char>('0' + recorded / 10);
    out[1] = static_cast<char>('0' + recorded % 10);
    for (int i = 0; i < kMinutes; ++i) {
        const float rate = oldestFirst[static_cast<size_t>(i)];
        int64_t tenths = std::isfinite(rate) && rate > 0 ? std::llround(static_cast<double>(rate) * 10.0) : 0;
        // Without the cap the digits above the fifth would be dropped, and a rate just past the
        // limit would read back as nearly nothing.
        tenths = std::min(tenths, kLargestTenths);
        // Filled from the last digit back: a rate of 5.0 is 50 tenths, 1 * 36 + 14, written 0001e.
        for (int d = kDigits - 1; d >= 0; --d) {
            out[static_cast<size_t>(2 + i * kDigits + d)] = kAlphabet[tenths % 36];
            tenths /= 36;
        }
    }
}

bool GameStatistics::DecodeHistory(const std::string& text, std::array<float, kMinutes>& oldestFirst, int& recorded) {
    if (text.size() != static_cast<size_t>(2 + kMinutes * kDigits)) return false;
    if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
    const int count = (text[0] - '0') * 10 + (text[1] - '0');
    if (count > kMinutes) return false;
    // Read into a local array, so that a bad digit halfway leaves the caller's history and count
    // untouched.
    std::array<float, kMinutes> values{};
    for (int i = 0; i < kMinutes; ++i) {
        int64_t tenths = 0;
        for (int d = 0; d < kDigits; ++d) {
            const int v = DigitValue(text[static_cast<size_t>(2 + i * kDigits + d)]);
            if (v < 0) return false;
            tenths = tenths * 36 + v;
        }
        values[static_cast<size_t>(i)] = static_cast<float>(static_cast<double>(tenths) / 10.0);
    }
    oldestFirst = values;
    recorded = count;
    return true;
}
