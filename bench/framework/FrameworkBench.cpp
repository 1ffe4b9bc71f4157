#include "tests/support/AllocationCounter.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Resources.h"
#include "framework/events/EventListener.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "framework/network/HalfTypeUtils.h"
#include "framework/pools/PoolManager.h"
#include "framework/utils/CsvConverter.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string kPoolName = "Bench/PoolCube";

std::unique_ptr<Snow::Engine> MakeEngine()
{
    Snow::Log::SetConsoleLevel(Snow::LogLevel::Error);
    return std::make_unique<Snow::Engine>(std::make_unique<Snow::HeadlessPlatform>());
}

void RegisterCube()
{
    if (!Snow::Resources::HasTemplate(kPoolName))
        Snow::Resources::RegisterTemplate(kPoolName,
                                          [](Snow::Scene& scene)
                                          {
                                              Snow::SceneObject* root = scene.CreateObject("Cube");
                                              scene.CreateObject("Body", &root->GetTransform());
                                              return root;
                                          });
}

// One get and one recover with 100 objects of the pool in use, so every get walks past them.
void BM_PoolGetRecoverWith100InUse(benchmark::State& state)
{
    auto engine = MakeEngine();
    RegisterCube();
    auto* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    pools->InitPool(kPoolName, 101);
    for (int i = 0; i < 100; ++i) pools->GetObject(kPoolName);
    // Warm up: the pool root's child list reaches its final capacity.
    pools->RecoverObject(pools->GetObject(kPoolName));

    const std::int64_t before = SnowTest::AllocationCount();
    for (auto _ : state)
    {
        Snow::SceneObject* obj = pools->GetObject(kPoolName);
        benchmark::DoNotOptimize(obj);
        pools->RecoverObject(obj);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(SnowTest::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolGetRecoverWith100InUse);

// A dispatch that asks all 10 listeners (none handles it).
void BM_EventDispatchTo10Listeners(benchmark::State& state)
{
    auto engine = MakeEngine();
    auto* bus = Quarn::Singleton<Quarn::Event::EventManager>::Instance();
    std::vector<std::unique_ptr<Quarn::Event::EventListener>> listeners;
    int calls = 0;
    for (int i = 0; i < 10; ++i)
    {
        listeners.push_back(std::make_unique<Quarn::Event::EventListener>());
        listeners.back()->ListenForEvent(
            3,
            [&calls](const std::any&) -> Quarn::Event::OptionalEventResult
            {
                ++calls;
                return std::nullopt;
            },
            false, i);
    }
    const std::any payload = 7;
    const std::int64_t before = SnowTest::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(bus->SendEvent(3, payload));
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(SnowTest::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EventDispatchTo10Listeners);

std::vector<float> HalfInputs()
{
    std::vector<float> values;
    for (int i = 0; i < 4096; ++i)
        values.push_back(static_cast<float>(i - 2048) * 0.37f + static_cast<float>(i % 7) * 1e-5f);
    return values;
}

void BM_FloatToHalf(benchmark::State& state)
{
    const std::vector<float> values = HalfInputs();
    for (auto _ : state)
        for (float f : values) benchmark::DoNotOptimize(Quarn::Network::Utils::HalfTypeUtils::Convert(f));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FloatToHalf);

void BM_HalfToFloat(benchmark::State& state)
{
    for (auto _ : state)
        for (std::uint32_t h = 0; h < 0x10000; h += 16)
            benchmark::DoNotOptimize(
                Quarn::Network::Utils::HalfTypeUtils::Convert(static_cast<std::uint16_t>(h)));
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_HalfToFloat);

std::string MakeTable(int rows)
{
    std::string text = "int/ID,string/Name,float/Speed,string/Tags\n";
    for (int i = 0; i < rows; ++i)
        text += fmt::format("{0},\"Skier, number {0}\",{1}.5,a;b;\"\"c\"\"\n", i, i % 13);
    return text;
}

void BM_CsvReadAndConvert1000Rows(benchmark::State& state)
{
    const std::string table = MakeTable(1000);
    for (auto _ : state) benchmark::DoNotOptimize(CsvConverter::GetCsvDatas("bench", table));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(BM_CsvReadAndConvert1000Rows);

void BM_CsvReadRecords1000Rows(benchmark::State& state)
{
    const std::string table = MakeTable(1000);
    for (auto _ : state) benchmark::DoNotOptimize(CsvConverter::ReadCSV(table));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(BM_CsvReadRecords1000Rows);
}  // namespace

BENCHMARK_MAIN();
