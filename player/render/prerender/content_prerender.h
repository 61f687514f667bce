#pragma once
// Turns the content of every program of a screen into the page packs that its area controllers open
// while they play: each element asks for the packs it needs (a picture, a text file, a document or
// its own rich text). A pack whose head already fits the area (inner size, border, rotation
// and, for pictures, the fit mode) is left as it is.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "player/foundation/import/text_file_pack.h"
#include "player/foundation/pagepack/document_pages.h"
#include "player/foundation/pagepack/page_pack_format.h"
#include "player/foundation/pagepack/picture_pack.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/play_page.h"

namespace kav::render {

// The pack writers; each replaces the file named by the record's outfile and returns whether it
// wrote it (or throws).
struct PackWriters {
    std::function<bool(const std::filesystem::path&, const kav::foundation::Out_picfileInfo&)> picture;
    std::function<bool(const std::filesystem::path&, kav::foundation::Out_txtfileInfo&)> textFile;
    std::function<bool(const std::filesystem::path&, kav::foundation::Out_docfileInfo&)> document;
    std::function<bool(const std::filesystem::path&, kav::foundation::Out_innertxtfileInfo&)> richText;
};

// The writers of the program: each pack is written whole before they return.
PackWriters DefaultPackWriters();
// The writers of a play start: the same, but a long paged text is written in the background once its
// first pages are in place (BackgroundPacks), so that play starts with them. The packs still being
// written are given up when the last copy of the writers goes.
PackWriters PlayStartPackWriters();

// Whether the pack head fits an area of width x height with border and rotation; `effect` is checked
// when given (picture packs).
bool PackIsCurrent(const kav::foundation::TinerFile_head& head, int width, int height, int border, int rotate,
                   std::optional<int> effect);

// The writers' records of a text file and of a document in an area of width x height with border and
// rotation, set as the element asks (the target file is left for the caller).
kav::foundation::Out_txtfileInfo TextFileInfo(int width, int height, int border, int rotate,
                                              const kav::model::TextFileLook& look);
kav::foundation::Out_docfileInfo DocumentInfo(int width, int height, int border, int rotate,
                                              const kav::model::DocumentLook& look);

// Writes every missing or outdated pack of the programs. Returns the number of packs it wrote; a
// writer that fails is not counted and the element is tried again by the next conversion.
int Convert_playfile(std::span<const std::unique_ptr<kav::model::TPlayD3DBillList>> programs,
                     const PackWriters& writers = DefaultPackWriters());

}  // namespace kav::render
