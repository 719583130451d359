#include "game/routes/CarrierSystem.h"

#include <algorithm>
#include <cmath>

#include "game/routes/LineMoverObject.h"

namespace {
constexpr float kArrivalDistance = 0.1f;

// The smallest squared distance whose square root reaches kArrivalDistance: comparing squared
// distances against it decides exactly as comparing the distance itself would, without a root.
float ArrivalSquaredDistance() {
    float sq = kArrivalDistance * kArrivalDistance;
    while (std::sqrt(sq) >= kArrivalDistance) sq = std::nextafter(sq, 0.0f);
    while (std::sqrt(sq) < kArrivalDistance) sq = std::nextafter(sq, 1.0f);
    return sq;
}
const float kArrivalSquaredDistance = ArrivalSquaredDistance();
}  // namespace

CarrierSystem::~CarrierSystem() {
    // The scene's objects are gone by now; nothing is left to give positions back to.
    for (Entry& e : entries_)
        if (e.carrier) e.carrier->slot_ = -1;
}

void CarrierSystem::Add(LineMoverObject* carrier) {
    const uint64_t order = carrier->creationOrder();
    Entry e;
    e.carrier = carrier;
    e.transform = carrier->transform();
    e.order = order;
    // Slots start in the order they were made, so the new one nearly always goes last.
    auto at = entries_.end();
    if (!entries_.empty() && entries_.back().order > order)
        at = std::upper_bound(entries_.begin(), entries_.end(), order,
                              [](uint64_t o, const Entry& x) { return o < x.order; });
    const size_t index = static_cast<size_t>(at - entries_.begin());
    const Entry* oldData = entries_.data();
    entries_.insert(at, e);
    // A grown array moved every entry; an insertion moved those after it.
    Repoint(entries_.data() != oldData ? 0 : index);
    carrier->transform()->DrivePosition(&entries_[index].place);
}

void CarrierSystem::Remove(LineMoverObject* carrier) {
    if (carrier->slot_ < 0) return;
    // The slot's object is being destroyed: its transform goes with it and is not touched.
    Entry& e = entries_[static_cast<size_t>(carrier->slot_)];
    e.carrier = nullptr;
    e.transform = nullptr;
    e.running = false;
    carrier->slot_ = -1;
    ++removed_;
}

size_t CarrierSystem::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.running; }));
}

void CarrierSystem::Repoint(size_t from) {
    for (size_t i = from; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.carrier) continue;
        e.carrier->slot_ = static_cast<int>(i);
        // A slot whose transform is not driven yet is the one being added: driven by Add.
        if (e.transform->positionDriven()) e.transform->RepointDrivenPosition(&e.place);
    }
}

void CarrierSystem::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.carrier; }),
                   entries_.end());
    removed_ = 0;
    Repoint(0);
}

void CarrierSystem::FixedStep() {
    // Destroyed slots are dropped once they are half the array: removal stays cheap, the pass short.
    if (removed_ > 0 && removed_ * 2 >= entries_.size()) Compact();
    // By index: a slot's decisions may add slots (the array may grow) during the pass.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.running) continue;
        const fi::Vector3 moved = fi::Vector3::MoveTowards(e.place.position, e.target, e.speed);
        e.place.position = moved;
        if (e.place.childrenMayBeCurrent) {
            e.place.childrenMayBeCurrent = false;
            e.transform->MarkChildrenMoved();
        }
        if ((moved - e.target).sqrMagnitude() >= kArrivalSquaredDistance) continue;
        e.carrier->ArrivedStep();
    }
}
