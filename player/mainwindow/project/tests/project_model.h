/*
 * Fills fake screens directly in memory, without going through a project file. The calls build on
 * one another: a program is added to a screen, an area to that program and elements to that area,
 * each taking the reference the step before returned. FakeScreen is used without an include here,
 * so the fixture header has to be included first.
 */
#pragma once
// Builders of programs, areas and elements for the project file tests.
#include <memory>
#include <string>

#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/core/unique_id.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"

namespace kav::mainwindow::testing {

// Numbers the program by its place, starting at 1, and brings playCount in line with the list. The
// reference stays good while more programs are added, because the list holds pointers, and ends
// when the list is cleared.
inline kav::model::TPlayD3DBillList& AddProgram(FakeScreen& screen, const std::string& name, int32_t kind,
                                                const kav::win::Clock& clock) {
    auto program = std::make_unique<kav::model::TPlayD3DBillList>(name, kind, clock);
    program->FIndex = static_cast<int32_t>(screen.programs.size()) + 1;
    program->SetWidth(screen.Width());
    program->SetHeight(screen.Height());
    screen.programs.push_back(std::move(program));
    screen.playCount = static_cast<int32_t>(screen.programs.size());
    return *screen.programs.back();
}

inline kav::model::TElementContainer& AddArea(kav::model::TPlayD3DBillList& program, const std::string& type,
                                              const std::string& name, int32_t x, int32_t y, int32_t w,
                                              int32_t h) {
    // Taken before the new area is in the list: the first area gets the numbers 1 and 0, the
    // second 2 and 1, the same pairs as in a loaded project.
    const auto index = static_cast<int32_t>(program.fPlayAreaList.size());
    program.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
        type, index + 1, index, program.FPlayName, program.FPlayUniqustr, name, x, y, w, h));
    return *program.fPlayAreaList.back();
}

// The element takes its type and container id from the area, so the kind of element is decided by
// the type given to AddArea.
inline kav::model::TElement& AddElement(kav::model::TElementContainer& area, const std::string& name) {
    kav::model::TElement* element = area.AddItem(name, area.ElementType(), area.ECuniqulid(), "");
    EXPECT_NE(element, nullptr) << area.ElementType();
    return *element;
}

// The area must be of a type that makes TMText elements; for another type the cast to a reference
// throws std::bad_cast.
inline void AddTextFile(kav::model::TElementContainer& area, const std::string& file) {
    auto& text = dynamic_cast<kav::model::TMText&>(AddElement(area, "text element"));
    text.SetRealFileName(file);
}

// Needs an area that makes TMPicText elements, or the cast throws. The file name is set directly
// and does not have to exist.
inline void AddPictureFile(kav::model::TElementContainer& area, const std::string& file, int32_t style) {
    auto& picture = dynamic_cast<kav::model::TMPicText&>(AddElement(area, "picture element"));
    picture.FRealFileName = file;
    picture.FFileStyle = style;
}

}  // namespace kav::mainwindow::testing
