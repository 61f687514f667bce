#pragma once
// The bundled demo project: one 384 x 192 screen with one program page holding a text area, a
// picture area and a clock area, written as a project file with the model's own object writers.
#include <filesystem>

namespace kav::demo {

// Writes "demo.qy" and its files (the text document and the picture) into `folder`.
void WriteDemoProject(const std::filesystem::path& folder);

}  // namespace kav::demo
