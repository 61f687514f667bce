#pragma once
// Plain text files of the document element rendered into page packs of 24-bit bitmap pages (".tpic"):
// the text in the element's font, style, colour and alignment, in pages of the area or as one
// scrolling column.
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kav::foundation {

class RichDocument;

struct Out_txtfileInfo {
    int32_t w = 0;  // element size in pixels
    int32_t h = 0;
    int32_t borderwidth = 0;
    int32_t Rotate = 0;    // 2 and 3 exchange width and height
    int32_t position = 0;  // vertical alignment of each page's content: 0 top, 1 middle, 2 bottom
    int32_t runstyle = 0;  // transition code; 26 and 28 scroll continuously up and down
    std::filesystem::path outfile;
    int64_t pagecount = 0;  // written back
    bool Txt_Bold = false;
    bool Txt_Italic = false;
    bool Txt_Underline = false;
    int32_t Txt_Aligment = 0;  // 0 left, 1 centre, 2 right
    std::string Txt_Fontname;
    int32_t Txt_Fontsize = 12;  // points
    int32_t Txt_FontColor = 0;  // blue-green-red
    bool Txt_single = false;    // the whole file as one paragraph
};

// Reads the file (UTF-8 with or without mark, UTF-16 with mark, else the legacy code page), sets it
// in the settings' font and alignment, and writes the pack. An empty file gives one page showing a
// single space. Returns true once the pack is written; throws std::system_error when the file
// cannot be read and std::invalid_argument when the area has no inner size.
bool TextFileToPagePack(const std::filesystem::path& file, Out_txtfileInfo& info);

// The lines of a UTF-16 file (mark FF FE or FE FF, else little-endian), up to its first zero unit.
QStringList ReadUtf16TextLines(const std::filesystem::path& file);

// Makes every paragraph continue the one before it, except around tables.
void JoinParagraphs(RichDocument& document);

// Writes the pages of the document laid out at the inner size: pages of W x H, or for run styles
// 26 and 28 one column cut into H-high slices (28 bottom first, content at the bottom). Each page
// is a 24-bit BMP image. Sets info.pagecount.
void LayoutTextFilePages(Out_txtfileInfo& info, RichDocument& report);

}  // namespace kav::foundation
