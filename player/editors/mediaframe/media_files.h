#pragma once
// Which files a media area takes: the extension lists of each file kind, the kinds an area of each
// media kind accepts, the open-dialog filters, and the video size the display can show.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "player/model/picture/picture_element.h"

namespace kav::editors::mediaframe {

// The three media area kinds.
enum class MediaAreaKind : int32_t { PicAndText, Video, Picture };

// The media kind of an area type string; PicAndText for any type that is not one of the three.
MediaAreaKind MediaAreaKindOf(std::string_view areaType);
// The area's type string: "picandtext", "video" or "picture".
std::string_view MediaAreaType(MediaAreaKind kind);

// What a file is, by its extension.
enum class MediaFileKind { None, Video, Picture, Gif, Rtf, Text, Word };

inline constexpr std::string_view kVideoExtensions =
    ".avi.mpg.mov.flv.mpeg.dat.vob.rm.rmvb.wmv.asf.mkv.mp4.ts.trp.m2v.m4v.divx.m2v.hlv.webm";
inline constexpr std::string_view kPictureExtensions = ".bmp.jpg.jpeg.png.tif.wmf.emf";
inline constexpr std::string_view kGifExtensions = ".gif";
inline constexpr std::string_view kRtfExtensions = ".rtf";
inline constexpr std::string_view kTextExtensions = ".txt";
inline constexpr std::string_view kWordExtensions = ".doc.docx";

// Whether the file's extension, lower-cased with its dot, occurs in `list` (so a leading part of a
// listed extension such as ".mp" matches too); a file without extension matches nothing.
bool ExtensionIn(std::string_view list, const std::filesystem::path& file);

// The kind of `file` as an area of `area` takes it: kind 1 tests video, GIF, RTF, text, picture and
// Word in this order (the first list that matches decides); kind 13 takes only videos, kind 14 only
// pictures. None when the area does not take the file.
MediaFileKind ClassifyFile(const std::filesystem::path& file, MediaAreaKind area);

// The file style an accepted file kind gets.
int32_t FileStyleOf(MediaFileKind kind);

// The open-dialog filter of an area kind as "title| patterns|title| patterns" text, the titles passed
// through `translate`, and the filter shown first (1-based).
std::string OpenDialogFilter(MediaAreaKind area,
                             const std::function<std::string(const std::string&)>& translate);
int OpenDialogFilterIndex(MediaAreaKind area);
// The same filter as Qt's file dialog takes it: "title (patterns);;title (patterns)".
std::string QtDialogFilter(std::string_view filter);

// A video is refused only when it is wider than the largest texture and at the same time taller.
bool VideoFitsTextures(int32_t width, int32_t height, int32_t maxTextureWidth, int32_t maxTextureHeight);

// The name shown for an element in the list: the file name part of its source for file items, its
// media name for streaming items; nothing for styles that show no row.
bool ListRowText(const kav::model::TMPicText& item, std::string& text);

}  // namespace kav::editors::mediaframe
