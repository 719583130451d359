// The carriers' fixed step on big maps (support/CarrierBlockMap.h): blocks of 10 supplier and 25
// consumer factories, every supplier with a route to every consumer of its block (250 routes, 1,000
// carrier slots, every one holding a cargo model), drawn through the ordinary route endpoint; 1, 4, 10
// and 40 blocks side by side give 1,000 to 40,000 slots doing the same work each. Next to it, a plain
// loop over an array of structs doing the same move-and-compare arithmetic (move towards the target,
// arrival test, stop counters, next waypoint).
//
// Two plain loops: one that keeps only the world position, and one that also turns the new world
// position into the slot's local position under its parent, as a carrier under a turned route must
// (the parent's inverse rotation and scale precomputed once, as a cache would hold them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/CarrierSystem.h"
#include "game/routes/LineMoverObject.h"
#include "support/CarrierBlockMap.h"

namespace {

constexpr int64_t kOneFixedStep = 20'000'000;  // one fixed step per frame
// Steps of the ratio benchmark at every size (each runs a frame's step and a direct step).
constexpr int64_t kRatioSteps = 3000;

// The plain-data twin of a carrier: the same waypoints, speed, stop length and turn counters.
struct PlainCarrier {
    fi::Vector3 position;
    fi::Vector3 local;                // position under the parent, kept by the second plain loop
    fi::Vector3 parentPosition;
    fi::Quaternion parentInverseRotation;
    fi::Vector3 parentInverseScale{1, 1, 1};
    fi::Vector3 waypoints[6];  // Pos_1 .. Pos_6
    int target;                // index into waypoints
    float speed = 0.2f;
    float stopSteps = 0;
    float turn = 0;
};

struct CarrierMap {
    fi::Scene scene;
    std::vector<LineMoverObject*> carriers;
    std::vector<PlainCarrier> plain;

    explicit CarrierMap(int blocks) {
        scene.MakeCurrent();
        fi::testing::BuildCarrierBlocks(scene, blocks);
        scene.Frame(kOneFixedStep);  // Start of every carrier, and a first step
        CollectCarriers();
    }

    void CollectCarriers() {
        carriers = fi::testing::RunningCarriers(scene);
        for (LineMoverObject* c : carriers) {
            PlainCarrier p;
            p.position = c->transform()->position();
            p.local = c->transform()->localPosition();
            const fi::Transform* parent = c->transform()->parent();
            p.parentPosition = parent->position();
            p.parentInverseRotation = parent->rotation().Inverse();
            const fi::Vector3 s = parent->lossyScale();
            p.parentInverseScale = {1 / s.x, 1 / s.y, 1 / s.z};
            fi::Transform* w[6] = {c->Pos_1, c->Pos_2, c->Pos_3, c->Pos_4, c->Pos_5, c->Pos_6};
            for (int k = 0; k < 6; ++k) {
                p.waypoints[k] = w[k]->position();
                if (w[k] == c->ActivePos) p.target = k;
            }
            plain.push_back(p);
        }
    }

    // Move towards the target; on arrival count the stop and its turns, or head for the next waypoint
    // of the loop Pos_5, Pos_2, Pos_3, Pos_6, Pos_4, Pos_1.
    template <bool kKeepLocal>
    void PlainStepOf() {
        static constexpr int kNext[6] = {4, 2, 5, 0, 1, 3};
        for (PlainCarrier& c : plain) {
            const fi::Vector3 target = c.waypoints[c.target];
            c.position = fi::Vector3::MoveTowards(c.position, target, c.speed);
            if constexpr (kKeepLocal)
                c.local = fi::Vector3::Scale(c.parentInverseRotation * (c.position - c.parentPosition), c.parentInverseScale);
            if ((c.position - target).sqrMagnitude() >= 0.1f * 0.1f) continue;
            if (c.target == 4 || c.target == 5) {
                c.stopSteps += 1;
                if (c.stopSteps >= 60) {
                    c.target = kNext[c.target];
                    continue;
                }
                c.turn += 1;
                if (c.turn == 5) c.turn = 0;
            } else {
                if (c.target == 0 || c.target == 2) c.stopSteps = c.turn = 0;
                c.target = kNext[c.target];
            }
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    }
    void PlainStep() { PlainStepOf<false>(); }
    void PlainStepWithLocal() { PlainStepOf<true>(); }
    void DirectStep() {
        scene.System<CarrierSystem>().FixedStep();
    }
};

void Counters(benchmark::State& state, const CarrierMap& m) {
    state.counters["routes"] = static_cast<double>(m.carriers.size() / 4);
    state.counters["slots"] = static_cast<double>(m.carriers.size());
    state.counters["per_slot"] =
        benchmark::Counter(static_cast<double>(m.carriers.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One engine frame with one fixed step: every carrier slot's FixedUpdate through the scene.
void BM_CarrierFixedStep(benchmark::State& state) {
    CarrierMap m(static_cast<int>(state.range(0)));
    if (m.carriers.size() != static_cast<size_t>(fi::testing::kCarriersPerBlock * state.range(0)))
        state.SkipWithError("not every route was drawn");
    for (auto _ : state) m.scene.Frame(kOneFixedStep);
    Counters(state, m);
}
BENCHMARK(BM_CarrierFixedStep)->Arg(4)->Unit(benchmark::kMicrosecond);

// The carriers' own step without the engine's frame around it.
void BM_CarrierFixedStepDirect(benchmark::State& state) {
    CarrierMap m(static_cast<int>(state.range(0)));
    for (auto _ : state) m.DirectStep();
    Counters(state, m);
}
BENCHMARK(BM_CarrierFixedStepDirect)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_CarrierPlainArray(benchmark::State& state) {
    CarrierMap m(static_cast<int>(state.range(0)));
    for (auto _ : state) m.PlainStep();
    Counters(state, m);
}
BENCHMARK(BM_CarrierPlainArray)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_CarrierPlainArrayWithLocal(benchmark::State& state) {
    CarrierMap m(static_cast<int>(state.range(0)));
    for (auto _ : state) m.PlainStepWithLocal();
    Counters(state, m);
}
BENCHMARK(BM_CarrierPlainArrayWithLocal)->Arg(4)->Unit(benchmark::kMicrosecond);

// Both in the same run, alternating, so the ratio is measured under the same machine load; the
// argument is the number of blocks (1,000 slots each). Every size runs the same number of steps from
// the same start (about two trips round a route), so each size weighs the stops, where slots take
// their decisions, and the lanes alike; left to the timer, a small map ran fifty trips and a big one
// less than one.
void BM_CarrierFixedStepToPlainRatio(benchmark::State& state) {
    CarrierMap m(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, direct{}, plain{}, plainLocal{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        m.scene.Frame(kOneFixedStep);
        auto t1 = Clock::now();
        m.DirectStep();
        auto t2 = Clock::now();
        m.PlainStep();
        auto t3 = Clock::now();
        m.PlainStepWithLocal();
        auto t4 = Clock::now();
        engine += t1 - t0;
        direct += t2 - t1;
        plain += t3 - t2;
        plainLocal += t4 - t3;
    }
    const double steps = static_cast<double>(state.iterations());
    auto us = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / steps; };
    state.counters["frame_us_per_step"] = us(engine);
    state.counters["carriers_us_per_step"] = us(direct);
    state.counters["plain_us_per_step"] = us(plain);
    state.counters["frame_to_plain"] = us(plain) > 0 ? us(engine) / us(plain) : 0;
    state.counters["carriers_to_plain"] = us(plain) > 0 ? us(direct) / us(plain) : 0;
    state.counters["plain_local_us_per_step"] = us(plainLocal);
    state.counters["frame_to_plain_local"] = us(plainLocal) > 0 ? us(engine) / us(plainLocal) : 0;
    state.counters["carriers_to_plain_local"] = us(plainLocal) > 0 ? us(direct) / us(plainLocal) : 0;
    Counters(state, m);
}
BENCHMARK(BM_CarrierFixedStepToPlainRatio)
    ->Arg(1)
    ->Arg(4)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(kRatioSteps)
    ->Unit(benchmark::kMicrosecond);

// Building the map: factories, every route drawn by a drag (instancing the route with its four
// slots and their cargo models), and the first frame that starts every slot.
void BM_BuildCarrierMap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    size_t slots = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto m = std::make_unique<CarrierMap>(static_cast<int>(state.range(0)));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        slots = m->carriers.size();
        m.reset();  // tearing the scene down is not part of building it
    }
    state.counters["slots"] = static_cast<double>(slots);
}
BENCHMARK(BM_BuildCarrierMap)->Arg(1)->Arg(4)->Arg(10)->Arg(40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
