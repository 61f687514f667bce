// Reading programs, areas and elements of a project file, which carry their ids, against making each
// with a new id that the stored one then replaces, in the same iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/reference_ratio.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"
#include "player/model/core/unique_id.h"

namespace kav::model {
namespace {

constexpr int kObjects = 200;

Json ProgramObject() {
    Json o = Json::object();
    o["Pro_name"] = "Program 1";
    o["Pro_Kind"] = 0;
    o["Pro_uniqu_id"] = NewUniqueId();
    return o;
}

Json AreaObject() {
    Json o = Json::object();
    o["ElementC_Type"] = "text";
    o["ElementC_Name"] = "Area 1";
    o["ElementC_uniqu_id"] = NewUniqueId();
    o["ElementC_Width"] = 640;
    o["ElementC_Height"] = 360;
    return o;
}

void BM_ReadProgramsAndAreas(benchmark::State& state) {
    const Json program = ProgramObject();
    const Json area = AreaObject();
    const kav::win::Clock& clock = kav::win::SystemClock();
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu,
        [&] {
            for (int i = 0; i < kObjects; ++i) {
                auto p = std::make_unique<TPlayD3DBillList>(ReadText(program, "Pro_name"),
                                                            ReadInt(program, "Pro_Kind"), clock);
                p->FPlayUniqustr = ReadText(program, "Pro_uniqu_id");
                benchmark::DoNotOptimize(p.get());
                auto a = std::make_unique<TElementContainer>("text", 0, 0, "", "", "Area 1", 0, 0, 640, 360);
                a->SetECuniqulid(ReadText(area, "ElementC_uniqu_id"));
                benchmark::DoNotOptimize(a.get());
            }
        },
        [&] {
            for (int i = 0; i < kObjects; ++i) {
                benchmark::DoNotOptimize(ProgramFromJson(program, clock).get());
                benchmark::DoNotOptimize(AreaFromJson(area).get());
            }
        });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects * 2);
}
BENCHMARK(BM_ReadProgramsAndAreas)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Elements placed into an area with the id their object gives: a kind made with a new id that is then
// replaced, against the same kind made with the stored id.
void BM_PlaceElementsWithStoredIds(benchmark::State& state) {
    ElementFactory replacing;
    replacing.Register("text", [] { return std::make_unique<TElement>(); });
    ElementFactory taking;
    taking.Register("text", [](StoredId id) { return std::make_unique<TElement>(std::move(id)); });
    std::vector<std::string> ids;
    for (int i = 0; i < kObjects; ++i)
        ids.push_back(NewUniqueId());
    const auto place = [&ids](const ElementFactory& factory) {
        TElementContainer area("text", 0, 0, "", "", "Area 1", 0, 0, 640, 360, StoredId{ids.front()},
                               factory);
        for (const std::string& id : ids)
            benchmark::DoNotOptimize(area.AddItem("e", "text", area.ECuniqulid(), id));
    };
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu, [&] { place(replacing); }, [&] { place(taking); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}
BENCHMARK(BM_PlaceElementsWithStoredIds)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kav::model
