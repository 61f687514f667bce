#pragma once
// A flash text list file rendered into one still picture: its text wrapped to the stage width,
// handed to the effect movie "FW_<stunt>" through "addText", and the movie's frame written to the
// flash info's output file as a bitmap.
#include <cstdint>
#include <filesystem>
#include <string>

#include "player/foundation/shared/flash_text_types.h"
#include "player/model/flashtext/flash_text_file.h"

namespace kav::model {

// The wrapped lines of the file's text joined with '^' and the argument of "addText" for a W x H
// stage.
struct FlashTextCall {
    std::string joinedLines;
    std::string argument;
};
FlashTextCall PrepareFlashTextCall(const FlashTextFile& file, int32_t W, int32_t H);

// Writes the picture to info.outfile and returns true. Nothing is written (false) when the file does
// not exist or is no ".ofxt" list, the effect number names no movie, or the picture cannot be
// written.
bool RenderFlashTextFile(const std::filesystem::path& fileName, int32_t W, int32_t H,
                         const kav::foundation::Out_FlashInfo& info);

}  // namespace kav::model
