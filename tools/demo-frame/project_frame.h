#pragma once
// One frame of a project file's first program on its first screen: the program's background with
// every area's element picture drawn at the area's rectangle, bottom area first.
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace kav::demo {

struct ProjectFrame {
    QImage frame;
    std::vector<std::string> areas;  // "type name x,y wxh" of each drawn area
};

// Loads `projectFile`, resolves relative file names against its folder, and renders the frame.
// Throws std::runtime_error with a clear message for a file that is not a usable project.
ProjectFrame RenderProjectFrame(const std::filesystem::path& projectFile);

}  // namespace kav::demo
