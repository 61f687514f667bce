/*
 * Turns a project file into program, area and element objects held apart from the configured
 * screens. ReadCheckedProject comes first and refuses a document by its text, limits or shape;
 * StageProject then relies on that shape as it walks down the lists. Within a screen the programs
 * are built before the areas, because an area finds its owner by program id. A failure travels as
 * a DetailedText beside an empty optional, and an exception thrown while building ends up as such
 * a text too.
 */
#include "player/mainwindow/project/project_stage.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "platform/win/gettext.h"
#include "player/mainwindow/project/area_clamp.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/model/core/element_container.h"
#include "player/model/core/project_json.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;
using kav::win::DetailedText;
using kav::win::N_;
using namespace project_detail;

namespace {

// Why a parsed document is not of a project's shape, where the loader would have to guess; nothing
// when it is.
std::optional<DetailedText> ShapeProblem(const Json& document, int screenCount) {
    // Presence is tested before the type, so that a missing list and a member of the wrong type
    // get different messages.
    if (!document.contains("Screen"))
        return DetailedText{N_("The file is not a project file: it has no \"%1\" list."), {"Screen"}};
    const Json* screens = ArrayMember(document, "Screen");
    if (screens == nullptr) return DetailedText{N_("The project's \"%1\" is not a list."), {"Screen"}};
    // Only screens that both the file and the configuration have are checked. With two configured
    // screens and three in the file, the third may have any shape, since StageProject does not
    // build it either.
    for (int i = 0; i < screenCount && static_cast<size_t>(i) < screens->size(); ++i) {
        const Json& screen = (*screens)[static_cast<size_t>(i)];
        const std::string number = std::to_string(i + 1);
        if (!screen.is_object())
            return DetailedText{N_("Screen %1 of the project is not an object."), {number}};
        for (const char* list : {"playlist", "elementlist"}) {
            if (!IsObjectList(screen, list))
                return DetailedText{N_("The \"%1\" of screen %2 is not a list of objects."), {list, number}};
        }
        // The loop above has already accepted this list as one of objects, so each entry can be
        // asked for its own element list.
        if (const Json* areas = ArrayMember(screen, "elementlist")) {
            for (size_t j = 0; j < areas->size(); ++j) {
                if (!IsObjectList((*areas)[j], "ElementC_ElementList"))
                    return DetailedText{
                        N_("The element list (\"%1\") of area %2 on screen %3 is not a list of objects."),
                        {"ElementC_ElementList", std::to_string(j + 1), number}};
            }
        }
    }
    return std::nullopt;
}

// An area's position and size from the file, cut to a range far beyond any screen in which the sums
// of the fitting stay inside int.
int32_t AreaCoordinate(const Json& object, std::string_view key) {
    // The limit is 16777216, so x + w stays between -33554432 and 33554432, far from the int32_t
    // limit of 2147483647.
    constexpr int32_t kMaxAreaCoordinate = 1 << 24;
    return std::clamp(ReadInt(object, key), -kMaxAreaCoordinate, kMaxAreaCoordinate);
}

// The elements of an area's object added to `area`; a kind this program does not know is skipped.
void StageElements(TElementContainer& area, const Json& elements, const std::string& type,
                   const std::string& projectId) {
    for (const Json& element : elements) {
        kav::model::TElement* added = area.AddItem(ReadText(element, "Element_Name"), type, area.ECuniqulid(),
                                                   ReadText(element, "Element_uniquid"));
        if (added == nullptr) continue;
        added->ReadElement(element);
        // The try covers the side files alone. An exception from AddItem or ReadElement leaves
        // this function and makes StageProject give up the whole project.
        try {
            added->ReadElementres(projectId);
        } catch (const std::exception&) {
            // Side files under an id that is not GUID text, or that cannot be copied back, are left
            // alone; the element keeps what its object holds.
        }
    }
}

// The area of `object` added to the program of its parent id among `programs`, fitted into the
// screen; nothing when it is dropped.
void StageArea(const Json& object, const StageTargets::Size& screen, const StageTargets& targets,
               const std::string& projectId, std::vector<std::unique_ptr<TPlayD3DBillList>>& programs) {
    const std::string type = ReadText(object, "ElementC_Type");
    const Json* elements = ArrayMember(object, "ElementC_ElementList");
    int32_t x = AreaCoordinate(object, "ElementC_X");
    int32_t y = AreaCoordinate(object, "ElementC_Y");
    int32_t w = AreaCoordinate(object, "ElementC_Width");
    int32_t h = AreaCoordinate(object, "ElementC_Height");
    // The fitting runs only when the area passes the right or the bottom edge. It writes the new
    // values back into x, y, w and h, and true means the result is below the minimum, so the area
    // is dropped. On a 128 x 64 screen, x 100 with w 40 reaches 140 and x becomes 88.
    if ((x + w > screen.width || y + h > screen.height) &&
        setrenderareasize(type, screen.width, screen.height, kMinAreaWidth, kMinAreaHeight,
                          {x, y, x + w, y + h}, x, y, w, h))
        return;
    // A missing list counts like an empty one here. Areas of other kinds are kept without
    // elements.
    if (IsSelfContainedKind(type) && (elements == nullptr || elements->empty())) return;
    const std::string parent = ReadText(object, "ElementC_ParentPlayUniqulid");
    // The first program with the id wins if two share it. Programs must therefore be complete in
    // the list before the first area is staged.
    auto owner = std::find_if(programs.begin(), programs.end(),
                              [&parent](const auto& p) { return p->FPlayUniqustr == parent; });
    if (owner == programs.end()) return;  // no program of its parent id

    std::unique_ptr<TElementContainer> area = kav::model::AreaFromJson(object);
    // The fitted values are set after AreaFromJson so that they replace whatever position and size
    // it took from the object.
    area->SetStartX(x);
    area->SetStartY(y);
    area->SetWidth(w);
    area->SetHeight(h);
    area->SetOwnerHandle(targets.ownerHandle);
    if (elements != nullptr) StageElements(*area, *elements, type, projectId);
    (*owner)->fPlayAreaList.push_back(std::move(area));
}

StagedScreen StageScreen(const Json& screen, const StageTargets::Size& size, const StageTargets& targets,
                         const std::string& projectId) {
    StagedScreen stage;
    stage.fromFile = true;
    if (const Json* playlist = ArrayMember(screen, "playlist")) {
        // The count is the length of the file's list, not a number stored in the file.
        stage.playCount = static_cast<int32_t>(playlist->size());
        for (const Json& object : *playlist) {
            auto program = kav::model::ProgramFromJson(object, *targets.clock);
            program->SetWidth(size.width);
            program->SetHeight(size.height);
            stage.programs.push_back(std::move(program));
        }
    }
    if (const Json* areas = ArrayMember(screen, "elementlist")) {
        for (const Json& object : *areas)
            StageArea(object, size, targets, projectId, stage.programs);
    }
    return stage;
}

}  // namespace

ProjectRead ReadCheckedProject(const fs::path& path, int screenCount) {
    ProjectRead read = ReadProjectDocument(path);
    if (!read.document) return read;
    // Limits are tested before the shape and the first problem found is the one reported, so a
    // document with both faults shows the limit message.
    std::optional<DetailedText> problem = ProjectLimitProblem(*read.document);
    if (!problem) problem = ShapeProblem(*read.document, screenCount);
    if (problem) return {std::nullopt, *problem};
    return read;
}

ProjectStage StageProject(Json document, const StageTargets& targets) {
    StagedProject project;
    project.projectId = ReadText(document, "Proid");
    // There is one entry per configured screen from the start. Those the file does not reach keep
    // fromFile false and an empty program list.
    project.screens.resize(targets.screens.size());
    const Json* screens = ArrayMember(document, "Screen");
    try {
        for (size_t i = 0; screens != nullptr && i < targets.screens.size() && i < screens->size(); ++i)
            project.screens[i] = StageScreen((*screens)[i], targets.screens[i], targets, project.projectId);
    } catch (const std::exception& error) {
        // One failing screen discards the screens already staged along with the rest, so a caller
        // gets either a whole project or none.
        return {std::nullopt, {"%1", {error.what()}}};
    }
    // The document is moved only after the loop, because `screens` points into it while the
    // screens are built.
    project.document = std::move(document);
    return {std::move(project), {}};
}

}  // namespace kav::mainwindow
