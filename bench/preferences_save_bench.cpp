// Saving a big store next to the disk's own cost: a FilePreferencesStore holding 10,000 keys (ints,
// floats and texts named as the game names them) saved to a file on disk, and the same number of
// bytes written bare (open, one write, fsync, close, rename). The goal is a save within 1.5x of the
// bare write. Before each save 100 keys change, as some dozens do between two autosaves of a late
// game (money, stocks, levels, route partners). The store's save also flushes its folder so the
// rename survives a power cut; the bare write with that folder flush is measured too, to show what
// of the gap is that flush.
//
// FREIGHT_BENCH_DIR names the folder for the files (default: the system's temporary folder).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/FilePreferencesStore.h"
#include "platform/store/PreferencesFileFormat.h"

namespace {

constexpr int kKeys = 10'000;

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("FREIGHT_BENCH_DIR");
        std::string pattern =
            ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "freight-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool ok() const { return !path_.empty(); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Keys as the game writes them: counters and levels per building, money as a float, partner names.
void Fill(fi::PreferencesStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0: store.SetInt("ConnectCount_Factory_" + n, i * 7); break;
            case 1: store.SetFloat("ResStock_Factory_" + n, static_cast<float>(i) * 1.25f + 0.1f); break;
            default: store.SetString("Connect_Factory_" + n + "_0", "City Port " + n); break;
        }
    }
}

// What happens between two saves: 100 keys spread over the store take new values (texts of another
// length, so lines move).
constexpr int kChangedPerSave = 100;
void ChangeSome(fi::PreferencesStore& store, int round) {
    for (int k = 0; k < kChangedPerSave; ++k) {
        const int i = (k * (kKeys / kChangedPerSave) + round) % kKeys;
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0: store.SetInt("ConnectCount_Factory_" + n, i * 7 + round); break;
            case 1: store.SetFloat("ResStock_Factory_" + n, static_cast<float>(i + round) * 1.25f + 0.1f); break;
            default: store.SetString("Connect_Factory_" + n + "_0", "City Port " + n + std::string(round % 4, '+')); break;
        }
    }
}

// The bare cost of putting `bytes` on disk under `path`, atomically.
bool BareWrite(const std::string& path, const std::string& bytes, bool syncFolder, const std::string& folder) {
    const std::string temporary = path + ".saving";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok && syncFolder) {
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && fsync(dir) == 0;
        if (dir >= 0) close(dir);
    }
    return ok;
}

// The same bytes the store writes: encoded from the same values.
std::string EncodedBytes(const std::string& storePath) {
    fi::FilePreferencesStore::ReadResult read = fi::FilePreferencesStore::ReadFile(storePath);
    return fi::PreferencesFileFormat::Encode(read.values);
}

void BM_SaveStoreOf10000Keys(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a folder for the store");
    fi::FilePreferencesStore store(dir.File("store"));
    Fill(store);
    store.Save();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeSome(store, ++round);
        state.ResumeTiming();
        if (!store.Save()) return state.SkipWithError("the save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.File("store")));
}
BENCHMARK(BM_SaveStoreOf10000Keys)->Unit(benchmark::kMicrosecond);

// Only the text of the file, no disk, encoded whole (as the first save of a run does).
void BM_EncodeStoreOf10000Keys(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a folder for the store");
    fi::FilePreferencesStore store(dir.File("store"));
    Fill(store);
    store.Save();
    fi::FilePreferencesStore::ReadResult read = fi::FilePreferencesStore::ReadFile(dir.File("store"));
    for (auto _ : state) benchmark::DoNotOptimize(fi::PreferencesFileFormat::Encode(read.values));
}
BENCHMARK(BM_EncodeStoreOf10000Keys)->Unit(benchmark::kMicrosecond);

void BM_BareFsyncOfTheSameBytes(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a folder for the store");
    fi::FilePreferencesStore store(dir.File("store"));
    Fill(store);
    store.Save();
    const std::string bytes = EncodedBytes(dir.File("store"));
    for (auto _ : state)
        if (!BareWrite(dir.File("bare"), bytes, false, dir.path())) return state.SkipWithError("the bare write failed");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareFsyncOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// The save and the bare writes alternating in one run, so the ratios see the same disk and load.
void BM_SaveToBareFsyncRatio(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a folder for the store");
    fi::FilePreferencesStore store(dir.File("store"));
    Fill(store);
    store.Save();
    const std::string bytes = EncodedBytes(dir.File("store"));
    using Clock = std::chrono::steady_clock;
    Clock::duration save{}, bare{}, bareWithFolder{};
    int round = 0;
    for (auto _ : state) {
        ChangeSome(store, ++round);
        const auto t0 = Clock::now();
        const bool saved = store.Save();
        const auto t1 = Clock::now();
        const bool wrote = BareWrite(dir.File("bare"), bytes, false, dir.path());
        const auto t2 = Clock::now();
        const bool wroteAll = BareWrite(dir.File("bare2"), bytes, true, dir.path());
        const auto t3 = Clock::now();
        if (!saved || !wrote || !wroteAll) return state.SkipWithError("a write failed");
        save += t1 - t0;
        bare += t2 - t1;
        bareWithFolder += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["save_us"] = us(save);
    state.counters["bare_us"] = us(bare);
    state.counters["bare_dirsync_us"] = us(bareWithFolder);
    state.counters["save_to_bare"] = us(bare) > 0 ? us(save) / us(bare) : 0;
    state.counters["save_to_bare_dirsync"] = us(bareWithFolder) > 0 ? us(save) / us(bareWithFolder) : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveToBareFsyncRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
