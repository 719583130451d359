#include "game/routes/CarrierSystem.h"

#include <algorithm>
#include <cmath>

#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"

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

// How many entries ahead of the pass a slot that will call its behaviour has the behaviour and its
// transform fetched: on a big map they lie far apart in memory, and waiting for each in turn made the
// cost per slot grow with the number of slots.
constexpr size_t kFetchAhead = 32;

// One step of the slot towards its waypoint: the sums of Vector3::MoveTowards, to the bit, with the
// step's square kept in the entry. True when the slot has reached the waypoint.
[[gnu::always_inline]] inline bool StepTowardsTarget(CarrierSystem::Entry& e) {
    fi::Vector3& p = e.place.position;
    const fi::Vector3 t = e.target;
    const float dx = t.x - p.x, dy = t.y - p.y, dz = t.z - p.z;
    const float sq = dx * dx + dy * dy + dz * dz;
    if (sq <= e.stepSquared) {
        p = t;  // the last step lands on it
        return true;
    }
    const float d = std::sqrt(sq);
    const float s = e.speed;
    p = {p.x + dx / d * s, p.y + dy / d * s, p.z + dz / d * s};
    const float lx = p.x - t.x, ly = p.y - t.y, lz = p.z - t.z;
    const float left = lx * lx + ly * ly + lz * lz;
    if (left < kArrivalSquaredDistance) return true;
    // Within two steps of it, so arriving at the next step or the one after: its behaviour will be
    // wanted.
    e.fetch = left <= 4 * e.stepSquared ? CarrierSystem::kFetchBehaviour : 0;
    return false;
}

// Inlined by force: a function made of prefetches alone counts as doing nothing, and its calls were
// dropped.
[[gnu::always_inline]] inline void Fetch(const void* object, size_t bytes) {
    const char* p = static_cast<const char*>(object);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}
// The stop steps of LineMoverObject::LoadingStopStep and UnloadingStopStep that decide nothing: the
// same sums on the same counters, without reaching the behaviour. False when the step has something
// to decide (or the slot is not at a stop) and goes to the behaviour.
[[gnu::always_inline]] inline bool CountedAtStop(CarrierSystem::Entry& e, const CarrierSystem::Link& link) {
    using Stop = CarrierSystem::Stop;
    if (e.stop == Stop::None || e.stopSteps + 1 >= e.stopLength) return false;  // not at a stop, or its end
    bool turns;
    if (e.stop == Stop::Loading) {
        if (e.stopSteps == 0) return false;  // the first step may start loading
        turns = e.loading;
    } else {
        turns = RouteLayout::HoldsCargoModel(link.transform);  // unloading turns only with a cargo model
    }
    if (turns && e.turnStep == 0) return false;  // a loading or unloading turn
    e.stopSteps += 1;
    if (turns) {
        e.turnStep += 1;
        if (e.turnStep == e.turnLength) e.turnStep = 0;
    }
    // The next step goes to the behaviour at a turn or at the stop's end.
    const bool decides = e.stopSteps + 1 >= e.stopLength || (turns && e.turnStep == 0);
    e.fetch = static_cast<uint8_t>((decides ? CarrierSystem::kFetchBehaviour : 0) |
                                   (e.stop == Stop::Unloading ? CarrierSystem::kFetchTransform : 0));
    return true;
}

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
    carrier->HandOverState(e);
    const Link link{carrier->transform(), order};
    // Slots start in the order they were made, so the new one nearly always goes last.
    auto at = links_.end();
    if (!links_.empty() && links_.back().order > order)
        at = std::upper_bound(links_.begin(), links_.end(), order,
                              [](uint64_t o, const Link& x) { return o < x.order; });
    const size_t index = static_cast<size_t>(at - links_.begin());
    const Entry* oldData = entries_.data();
    links_.insert(at, link);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), e);
    // A grown array moved every entry; an insertion moved those after it.
    Repoint(entries_.data() != oldData ? 0 : index);
    carrier->transform()->DrivePosition(&entries_[index].place);
}

void CarrierSystem::Remove(LineMoverObject* carrier) {
    if (carrier->slot_ < 0) return;
    // The slot's object is being destroyed: its transform goes with it and is not touched.
    const size_t index = static_cast<size_t>(carrier->slot_);
    Entry& e = entries_[index];
    carrier->TakeBackState(e);
    e.carrier = nullptr;
    e.running = false;
    e.fetch = 0;
    links_[index].transform = nullptr;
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
        fi::Transform* transform = links_[i].transform;
        if (transform->positionDriven()) transform->RepointDrivenPosition(&e.place);
    }
}

void CarrierSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].carrier) continue;
        entries_[kept] = entries_[i];
        links_[kept] = links_[i];
        ++kept;
    }
    entries_.resize(kept);
    links_.resize(kept);
    removed_ = 0;
    Repoint(0);
}

// With `kFetch`, each step also fetches what the slot kFetchAhead entries on will need; the caller
// keeps that far from the array's end.
template <bool kFetch>
CarrierSystem::Entry* CarrierSystem::RunUntilDecision(Entry* e, Entry* stop, Entry* first) {
    for (; e != stop; ++e) {
        if constexpr (kFetch) {
            if (const Entry& next = e[kFetchAhead]; next.fetch) {
                if (next.fetch & kFetchBehaviour) Fetch(next.carrier, sizeof(LineMoverObject));
                if (next.fetch & kFetchTransform) Fetch(links_[static_cast<size_t>(&next - first)].transform, 64);
            }
        }
        if (!e->running) continue;
        const bool arrived = StepTowardsTarget(*e);
        if (e->place.childrenMayBeCurrent) {
            e->place.childrenMayBeCurrent = false;
            links_[static_cast<size_t>(e - first)].transform->MarkChildrenMoved();
        }
        if (arrived && !CountedAtStop(*e, links_[static_cast<size_t>(e - first)])) return e;
    }
    return stop;
}

void CarrierSystem::FixedStep() {
    // Destroyed slots are dropped once they are half the array: removal stays cheap, the pass short.
    if (removed_ > 0 && removed_ * 2 >= entries_.size()) Compact();
    // By index between decisions: a slot's decisions may add slots (the arrays may grow) during the
    // pass.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* const first = entries_.data();
        Entry* const end = first + entries_.size();
        // The last kFetchAhead entries have nothing that far ahead to fetch.
        Entry* const fetchEnd = entries_.size() > kFetchAhead ? end - kFetchAhead : first;
        Entry* e = first + i;
        if (e < fetchEnd) e = RunUntilDecision<true>(e, fetchEnd, first);
        if (e >= fetchEnd) e = RunUntilDecision<false>(e, end, first);  // the rest, or all of a short array
        if (e == end) break;
        i = static_cast<size_t>(e - first);
        e->fetch = kFetchBehaviour | kFetchTransform;  // its next step is not known here
        e->carrier->ArrivedStep();
    }
}
