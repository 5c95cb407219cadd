// The preferences store on a real file: a save of 10 changed keys (one transaction, WAL,
// synchronous FULL, so each save waits for the disk), and opening a store of 100 keys.
// The file lives under the system temp folder ($TMPDIR): point it at the disk to measure.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nextstop-bench-prefs-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file() const { return path_ + "/prefs.db"; }

 private:
  std::string path_;
};

void BM_PrefsSave10ChangedKeys(benchmark::State& state) {
  BenchDir dir;
  std::string error;
  auto store = engine::PrefsStore::open(dir.file(), error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int k = 0; k < 4; ++k) store->setInt("int" + std::to_string(k), round + k);
    for (int k = 0; k < 3; ++k) store->setFloat("float" + std::to_string(k), static_cast<float>(round) * 0.5f);
    for (int k = 0; k < 3; ++k) store->setString("string" + std::to_string(k), "value " + std::to_string(round));
    if (!store->save()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_PrefsSave10ChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen100Keys(benchmark::State& state) {
  BenchDir dir;
  std::string error;
  {
    auto store = engine::PrefsStore::open(dir.file(), error);
    if (!store) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int k = 0; k < 100; ++k) store->setString("key" + std::to_string(k), "value " + std::to_string(k));
    store->save();
  }
  for (auto _ : state) {
    auto store = engine::PrefsStore::open(dir.file(), error);
    benchmark::DoNotOptimize(store->entries().size());
  }
}
BENCHMARK(BM_PrefsOpen100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
