/*
 * Builds project files as JSON from the inside out: elements go into areas, areas and programs
 * into a screen, and screens into a document. The pieces are plain values with no checks, so a
 * test can also make documents that contradict themselves. An area belongs to a program only
 * through matching ids, not through nesting.
 */
#pragma once
// Hand-made project documents for the reader tests.
#include <string>
#include <vector>

#include "player/model/core/json_text.h"

namespace kav::mainwindow::testing {

using kav::model::Json;

inline Json ProgramObject(const std::string& id, const std::string& name, std::vector<std::string> music = {},
                          int kind = 1) {
    // Starts as an array so that a program without music still has a list, only an empty one.
    Json list = Json::array();
    for (const auto& file : music)
        list.push_back(Json{{"BackMusicFilename", file}});
    return Json{{"Pro_uniqu_id", id}, {"Pro_Kind", kind}, {"Pro_name", name}, {"Pro_BackMusicList", list}};
}

inline Json ElementObject(const std::string& realName, int style = 1) {
    return Json{{"Element_uniquid", ""}, {"Element_RealName", realName}, {"Element_Style", style}};
}

// The parent must repeat the id given to ProgramObject, such as "{P1}". Every area gets the same
// id of its own, so tests cannot tell areas apart by it.
inline Json AreaObject(const std::string& type, const std::string& name, const std::string& parent,
                       std::vector<Json> elements, int x = 0, int y = 0, int w = 32, int h = 16) {
    Json list = Json::array();
    for (auto& element : elements)
        list.push_back(std::move(element));
    return Json{{"ElementC_uniqu_id", "{A0000000-0000-0000-0000-000000000001}"},
                {"ElementC_ParentPlayUniqulid", parent},
                {"ElementC_Name", name},
                {"ElementC_Type", type},
                {"ElementC_X", x},
                {"ElementC_Y", y},
                {"ElementC_Width", w},
                {"ElementC_Height", h},
                {"ElementC_ElementList", list}};
}

// Programs and areas end up in two lists side by side, in the order given.
inline Json ScreenObject(std::vector<Json> programs, std::vector<Json> areas, int width = 128,
                         int height = 64) {
    Json playlist = Json::array();
    for (auto& p : programs)
        playlist.push_back(std::move(p));
    Json elementlist = Json::array();
    for (auto& a : areas)
        elementlist.push_back(std::move(a));
    return Json{
        {"playwidth", width}, {"playheight", height}, {"playlist", playlist}, {"elementlist", elementlist}};
}

// A negative count means the real number of screens. A given count is written as it is, even if it
// disagrees: two screens with a count of 1 show that the second is ignored.
inline Json ProjectDocument(std::vector<Json> screens, int screenCount = -1,
                            const std::string& version = "3.0") {
    Json list = Json::array();
    for (auto& s : screens)
        list.push_back(std::move(s));
    return Json{{"ProgramVersion", version},
                {"ScreenCount", screenCount < 0 ? static_cast<int>(list.size()) : screenCount},
                {"Proid", "{B0000000-0000-0000-0000-000000000002}"},
                {"Screen", list},
                {"minfolist", Json::array()}};
}

}  // namespace kav::mainwindow::testing
