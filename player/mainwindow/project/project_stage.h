#pragma once
// The middle step of opening a project: the file read and checked against the project limits and a
// project's shape, then every screen's programs, areas and elements built aside, before anything in
// the editor changes. Nothing here touches a window or a renderer, so that a file of the wrong shape
// costs nothing but its message.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/detailed_text.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/json_text.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

// The file at `path` as a project document, or why it is none: it cannot be read, is larger than a
// project may be or not JSON (see ReadProjectDocument), holds more than a project may (see
// ProjectLimitProblem), or is not of a project's shape for its first `screenCount` screens (no
// "Screen" list, a screen that is no object, a program, area or element list that is not a list of
// objects).
ProjectRead ReadCheckedProject(const std::filesystem::path& path, int screenCount);

// What the programs are built for: the configured screens' sizes in screen order, the owner handle every
// area gets and the clock new programs read.
struct StageTargets {
    struct Size {
        int32_t width = 0;
        int32_t height = 0;
    };
    std::vector<Size> screens;
    int32_t ownerHandle = 0;
    const kav::win::Clock* clock = &kav::win::SystemClock();
};

// One screen's programs built from the file; `fromFile` false for a configured screen the file does
// not have (it is given an empty program page).
struct StagedScreen {
    bool fromFile = false;
    int32_t playCount = 0;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
};

// A project built aside: its document, its id ("Proid") and one staged screen per configured screen.
struct StagedProject {
    kav::model::Json document;
    std::string projectId;
    std::vector<StagedScreen> screens;
};

// The staged project, or why it could not be built (`project` empty, `problem` set).
struct ProjectStage {
    std::optional<StagedProject> project;
    kav::win::DetailedText problem;
};

// Builds the programs of a checked document (one ReadCheckedProject gave) for `targets`: each
// program sized to its screen; each area fitted into its screen (dropped when it ends up smaller
// than the minimum area), dropped when it is of a self-contained kind without elements or names no
// program of its screen, and given the elements of kinds this program knows. Screens beyond the
// configured ones are ignored.
ProjectStage StageProject(kav::model::Json document, const StageTargets& targets);

}  // namespace kav::mainwindow
