#pragma once
// The carriers' fixed step for the whole scene. Every carrier slot's world position, waypoint, speed
// and stop counters sit in one packed array that one pass moves; the slot's transform reads its
// position from there, and its behaviour (LineMoverObject) reads and writes its counters there. A
// step at a stop that only counts is done in the pass; a slot that has reached its waypoint, or has a
// turn to take at a stop, takes that step's decisions in its behaviour. The slots take their steps in
// the order they were made, as behaviours do.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

class LineMoverObject;

class CarrierSystem : public fi::SceneSystem {
public:
    // Which stop the slot's waypoint is: where it loads (Pos_5), unloads (Pos_6), or neither.
    enum class Stop : uint8_t { None, Loading, Unloading };

    // What the pass reads for every slot every step (hot); what it reads rarely lives in Link.
    struct Entry {
        fi::DrivenPosition place;  // the slot's world position, the truth its transform reads
        fi::Vector3 target;        // the world position of its waypoint (ActivePos)
        float speed = 0;
        // The squared distance from which a step lands on the waypoint: speed * speed, or 0 when the
        // speed is below 0 or not a number (then only a slot standing on it lands).
        float stepSquared = 0;
        // At a stop: steps stood there (ZaderjkaReal), the step within the turn (Zaderjka_Mejdu_Real),
        // and their lengths (ZaderjkaNaPogruzku, Zaderjka_Mejdu).
        float stopSteps = 0;
        float turnStep = 0;
        float stopLength = 0;
        float turnLength = 0;
        // Started, enabled and active in the hierarchy, with a waypoint: the slot moves.
        bool running = false;
        Stop stop = Stop::None;
        bool loading = false;  // taking units at the loading stop (PogruzkaBool)
        // What the slot's next step is likely to read outside this array (kFetchBehaviour,
        // kFetchTransform), for the pass to fetch a few entries ahead.
        uint8_t fetch = 0;
        LineMoverObject* carrier = nullptr;  // nullptr once removed; compacted away later
    };
    /// Sets the slot's step length and what the pass compares against it.
    static void SetSpeed(Entry& e, float speed) {
        e.speed = speed;
        e.stepSquared = speed >= 0 ? speed * speed : 0;
    }
    static constexpr uint8_t kFetchBehaviour = 1;
    static constexpr uint8_t kFetchTransform = 2;

    struct Link {
        fi::Transform* transform = nullptr;
        uint64_t order = 0;  // the behaviour's creation order
    };

    CarrierSystem() = default;
    CarrierSystem(const CarrierSystem&) = delete;
    CarrierSystem& operator=(const CarrierSystem&) = delete;
    ~CarrierSystem() override;

    /// Takes a carrier slot into the array, in creation order, and drives its transform's position
    /// from there. The slot's index is kept in the behaviour (LineMoverObject::slot_).
    void Add(LineMoverObject* carrier);
    /// Drops a destroyed slot's entry.
    void Remove(LineMoverObject* carrier);
    Entry& entry(int index) { return entries_[static_cast<size_t>(index)]; }
    const Entry& entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    /// The running slots' count, for benchmarks and tests.
    size_t runningCount() const;
    size_t size() const { return entries_.size() - removed_; }

    void FixedStep() override;

private:
    // Points the transforms and behaviours of entries [from, end) at their current places.
    void Repoint(size_t from);
    void Compact();
    // Moves the slots from `e` up to `stop` until one has a decision to take, and returns it (or
    // `stop`); `first` is the array's first entry.
    template <bool kFetch>
    Entry* RunUntilDecision(Entry* e, Entry* stop, Entry* first);

    std::vector<Entry> entries_;
    std::vector<Link> links_;  // parallel to entries_
    size_t removed_ = 0;
};
