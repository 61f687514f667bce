#pragma once
// Rewrites the page of the demo project a DemoPlayerRun plays: its areas are replaced by areas built
// like the demo's first one, each holding one element written by the model. The including test links
// the model libraries of its elements.
#include <QRect>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/model/core/element.h"
#include "player/model/core/json_text.h"

namespace kav::testing {

// One area of the page and the element it holds.
struct DemoArea {
    std::string id;
    std::string elementId;
    std::string type;
    QRect rect;
    kav::model::TElement& element;
};

// An area of the page built like `like`, holding its one element.
inline kav::model::Json DemoAreaJson(const kav::model::Json& like, const DemoArea& a) {
    kav::model::Json area = like;
    area["ElementC_uniqu_id"] = a.id;
    area["ElementC_Name"] = a.type + " area";
    area["ElementC_Type"] = a.type;
    area["ElementC_X"] = a.rect.x();
    area["ElementC_Y"] = a.rect.y();
    area["ElementC_Width"] = a.rect.width();
    area["ElementC_Height"] = a.rect.height();
    a.element.SetUniqulid(a.elementId);
    a.element.SetParentuniqulid(a.id);
    a.element.SetFileName("none");
    std::string text;
    a.element.SaveElement(text);
    area["ElementC_ElementList"] = kav::model::Json::array({kav::model::Json::parse(text)});
    area["ElementC_ListCount"] = 1;
    return area;
}

// Replaces the areas of the demo project in `home` by `areas`, in their order.
inline void WriteDemoAreas(const std::filesystem::path& home, const std::vector<DemoArea>& areas) {
    const auto file = home / "Project" / "demo" / "demo.qy";
    std::ifstream in(file);
    kav::model::Json project = kav::model::Json::parse(in);
    in.close();
    kav::model::Json& screen = project["Screen"][0];
    const kav::model::Json like = screen["elementlist"][0];
    kav::model::Json list = kav::model::Json::array();
    for (size_t i = 0; i < areas.size(); ++i) {
        list.push_back(DemoAreaJson(like, areas[i]));
        list[i]["ElementC_ChildIndex"] = static_cast<int>(i);
        list[i]["ElementC_Index"] = static_cast<int>(i);
    }
    screen["elementlist"] = list;
    std::ofstream out(file, std::ios::trunc);
    out << project.dump(1);
}

}  // namespace kav::testing
