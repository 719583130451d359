// Engine core costs that later changes are compared against:
//   - resuming many routines that each wait 1/60 s, one frame at a time, and many that each wait a
//     second, started over a second so that a sixtieth of them is due in each frame;
//   - moving the carriers of many routes (children of slot objects) with MoveTowards on their world
//     position every fixed step, next to a plain loop over an array doing the same arithmetic;
//   - destroying one object a frame in a large scene (and making one, so the scene keeps its size):
//     clearing the references to it must cost what holds references, not every field of every object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi {
namespace {
using testing::kFrameAt60;

constexpr int64_t kOneFixedStep = 20'000'000;  // one default fixed step per frame

class BenchWaiter : public Behaviour {
    FI_TYPE(BenchWaiter)
public:
    int64_t passes = 0;
    float wait = 1.0f / 60.0f;
    void Start() override { StartCoroutine("MoneyIE"); }
    Routine MoneyIE() {
        while (true) {
            co_await WaitSeconds(wait);
            ++passes;
        }
    }
};
FI_DEFINE_TYPE(BenchWaiter)
void BenchWaiter::Reflect(TypeBuilder<BenchWaiter>& t) { t.routine("MoneyIE", &BenchWaiter::MoneyIE); }

// Arguments: routines, and the frames each waits (1: every routine is due every frame; 60: each
// waits a second, and the routines start spread over one second).
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const auto waitFrames = static_cast<int>(state.range(1));
    Scene scene;
    std::vector<BenchWaiter*> waiters;
    for (int i = 0; i < n; ++i) {
        auto* w = scene.CreateObject("Waiter")->AddComponent<BenchWaiter>();
        w->wait = static_cast<float>(waitFrames) / 60.0f;
        waiters.push_back(w);
        if ((i + 1) % std::max(1, n / waitFrames) == 0) scene.Frame(kFrameAt60);  // these begin their first wait
    }
    scene.Frame(kFrameAt60);
    for (auto _ : state) scene.Frame(kFrameAt60);
    // Each routine must have woken about once per wait: a total alone would hide some that never wake.
    const int64_t expected = static_cast<int64_t>(state.iterations()) / waitFrames - 1;
    const bool eachWoke = std::all_of(waiters.begin(), waiters.end(),
                                      [&](const BenchWaiter* w) { return w->passes >= expected; });
    if (!eachWoke) state.SkipWithError("a wait did not end");
    state.counters["routines"] = n;
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 60})
    ->Unit(benchmark::kMicrosecond);

// A carrier in a route slot shuttling between two world points.
class BenchCarrier : public Behaviour {
    FI_TYPE(BenchCarrier)
public:
    Vector3 from, to;
    float speed = 30;
    void FixedUpdate() override {
        Transform* t = transform();
        Vector3 next = Vector3::MoveTowards(t->position(), to, speed * Time::deltaTime());
        t->SetPosition(next);
        if (next == to) std::swap(from, to);
    }
};
FI_DEFINE_TYPE(BenchCarrier)
void BenchCarrier::Reflect(TypeBuilder<BenchCarrier>&) {}

// The same work on plain data.
struct PlainCarrier {
    Vector3 position, from, to;
    float speed = 30;
};

constexpr int kCarriersPerRoute = 4;

// Routes turned and spread over the map, four slot objects each, one carrier under every slot.
struct CarrierScene {
    Scene scene;
    std::vector<PlainCarrier> plain;
    explicit CarrierScene(int carriers) {
        for (int r = 0; r < carriers / kCarriersPerRoute; ++r) {
            GameObject* route = scene.CreateObject("Route");
            route->transform()->SetPosition({static_cast<float>(r % 40) * 12, 0, static_cast<float>(r / 40) * 12});
            route->transform()->SetEulerAngles({0, static_cast<float>(r % 360), 0});
            for (int s = 0; s < kCarriersPerRoute; ++s) {
                GameObject* slot = scene.CreateObject("Slot", route->transform());
                slot->transform()->SetLocalPosition({0, 0, static_cast<float>(s) * 3});
                GameObject* carrier = scene.CreateObject("Carrier", slot->transform());
                auto* c = carrier->AddComponent<BenchCarrier>();
                c->from = carrier->transform()->position();
                c->to = c->from + Vector3{25, 0, 40};
                plain.push_back({c->from, c->from, c->to, c->speed});
            }
        }
        scene.Frame(kOneFixedStep);  // Start and a first step
    }
    void PlainStep(float dt) {
        for (PlainCarrier& c : plain) {
            Vector3 next = Vector3::MoveTowards(c.position, c.to, c.speed * dt);
            c.position = next;
            if (next == c.to) std::swap(c.from, c.to);
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    }
};

void BM_MoveCarriersEngine(benchmark::State& state) {
    CarrierScene s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.scene.Frame(kOneFixedStep);
    state.counters["carriers"] = static_cast<double>(state.range(0));
    state.counters["per_carrier"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveCarriersEngine)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_MoveCarriersPlainArray(benchmark::State& state) {
    CarrierScene s(static_cast<int>(state.range(0)));
    const float dt = s.scene.fixedDeltaTime;
    for (auto _ : state) s.PlainStep(dt);
    state.counters["carriers"] = static_cast<double>(state.range(0));
    state.counters["per_carrier"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveCarriersPlainArray)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Both in the same run, alternating, so the ratio is measured under the same machine load.
void BM_MoveCarriersEngineToPlainRatio(benchmark::State& state) {
    CarrierScene s(static_cast<int>(state.range(0)));
    const float dt = s.scene.fixedDeltaTime;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.scene.Frame(kOneFixedStep);
        auto t1 = Clock::now();
        s.PlainStep(dt);
        auto t2 = Clock::now();
        engine += t1 - t0;
        plain += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations());
    const double engineUs = std::chrono::duration<double, std::micro>(engine).count() / steps;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / steps;
    state.counters["engine_us_per_step"] = engineUs;
    state.counters["plain_us_per_step"] = plainUs;
    state.counters["engine_to_plain"] = plainUs > 0 ? engineUs / plainUs : 0;
}
BENCHMARK(BM_MoveCarriersEngineToPlainRatio)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Points at another object, as a route points at its two ends.
class BenchLink : public Behaviour {
    FI_TYPE(BenchLink)
public:
    GameObject* other = nullptr;
};
FI_DEFINE_TYPE(BenchLink)
void BenchLink::Reflect(TypeBuilder<BenchLink>& t) { t.field("other", &BenchLink::other); }

void BM_DestroyOneObjectAFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Scene scene;
    scene.MakeCurrent();
    // Scenery as a map has most of it: shapes and texts without references; one object in ten links
    // to its neighbour.
    auto make = [&](int i) {
        GameObject* o = scene.CreateObject("Piece");
        o->AddComponent<MeshRenderer>();
        o->AddComponent<TextMesh>();
        if (i % 10 == 0) o->AddComponent<BenchLink>();
        return o;
    };
    std::vector<GameObject*> pieces;
    for (int i = 0; i < n; ++i) pieces.push_back(make(i));
    for (int i = 0; i + 1 < n; ++i)
        if (auto* link = pieces[static_cast<size_t>(i)]->GetComponent<BenchLink>()) link->other = pieces[static_cast<size_t>(i) + 1];
    scene.Frame(kFrameAt60);
    size_t next = 0;
    int made = n;
    for (auto _ : state) {
        Destroy(pieces[next]);
        pieces[next] = make(made++);
        next = (next + 1) % pieces.size();
        scene.Frame(kFrameAt60);
    }
    state.counters["objects"] = n;
}
BENCHMARK(BM_DestroyOneObjectAFrame)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fi
