#pragma once
// A picture file turned and fitted to a play area, written as a one-page pack (the ".ppic" file of
// a picture element).
#include <QImage>

#include <cstdint>
#include <filesystem>

namespace kav::foundation {

struct Out_picfileInfo {
    int32_t w = 0;  // area width and height in pixels
    int32_t h = 0;
    int32_t borderwidth = 0;
    int32_t Rotate = 0;  // 0 none, 1 half turn, 2 quarter turn clockwise, 3 three quarter turns
    int32_t effect = 0;  // fit mode
    std::filesystem::path outfile;
};

// Turns a picture without loss: 1 half a turn, 2 a quarter turn clockwise, 3 three quarter turns
// clockwise; any other code leaves it as it is.
QImage TurnPicture(const QImage& picture, int32_t rotate);

// The page of a picture pack: a transparent canvas of the area's inner size with the picture drawn
// by the fit mode. Non-PNG files get an opaque black canvas first; a missing file gives a
// transparent canvas with "ERROR" in white. Throws std::runtime_error with the decoder's message
// when the file exists but cannot be read as a picture.
QImage RenderPicturePage(const std::filesystem::path& pictureFile, const Out_picfileInfo& info);

// Renders the page and writes it as the only page of the pack `info.outfile`, replacing any file
// there. On failure nothing is written.
void PictureFileToPagePack(const std::filesystem::path& pictureFile, const Out_picfileInfo& info);

}  // namespace kav::foundation
