#pragma once
// The carriers' fixed step for the whole scene. Every carrier slot's world position, waypoint and
// speed sit in one packed array that one pass moves; the slot's transform reads its position from
// there. A slot that has reached its waypoint takes that step's decisions in its own behaviour
// (LineMoverObject), and the slots take their steps in the order they were made, as behaviours do.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

class LineMoverObject;

class CarrierSystem : public fi::SceneSystem {
public:
    struct Entry {
        fi::DrivenPosition place;  // the slot's world position, the truth its transform reads
        fi::Vector3 target;        // the world position of its waypoint (ActivePos)
        float speed = 0;
        // Started, enabled and active in the hierarchy, with a waypoint: the slot moves.
        bool running = false;
        LineMoverObject* carrier = nullptr;  // nullptr once removed; compacted away later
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
    /// The running slots' count, for benchmarks and tests.
    size_t runningCount() const;
    size_t size() const { return entries_.size() - removed_; }

    void FixedStep() override;

private:
    // Points the transforms and behaviours of entries [from, end) at their current places.
    void Repoint(size_t from);
    void Compact();

    std::vector<Entry> entries_;
    size_t removed_ = 0;
};
