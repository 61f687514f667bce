// The page packs of the picture, video and document element.
#include <filesystem>
#include <system_error>

#include "player/model/core/page_pack_sink.h"
#include "player/model/picture/picture_element.h"

namespace kav::model {

namespace {

// The error_code overload turns a failed lookup, such as a denied folder, into false instead of an
// exception.
bool Exists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(std::filesystem::path(file), ec);
}

// Shared by the first request and the refresh, so both describe the text file to the sink with the
// same values.
TextFileLook LookOf(const TMPicText& e) {
    return TextFileLook{.position = e.FPosition,
                        .runstyle = e.Stunt(),
                        .bold = e.FTxt_Bold,
                        .italic = e.FTxt_Italic,
                        .underline = e.FTxt_Underline,
                        .alignment = e.FTxt_Aligment,
                        .fontName = e.FTxt_Fontname,
                        .fontSize = e.FTxt_Fontsize,
                        .fontColour = e.FTxt_FontColor,
                        .single = e.FTxt_single};
}

}  // namespace

// In a picture area the file is handed over whatever its style and without a check that it exists.
// In a media area a missing file or a style outside the four cases requests nothing.
void TMPicText::RequestPagePacks(PagePackSink& sink) const {
    const std::string& area = sink.AreaType();
    if (area == kPictureAreaType) {
        sink.Picture(*this, FRealFileName, FEffection);
        return;
    }
    if (area != kMediaAreaType || !Exists(FRealFileName)) return;
    switch (FFileStyle) {
        case kPicPicture:
            sink.Picture(*this, FRealFileName, FEffection);
            break;
        case kPicTextFile:
            sink.TextFile(*this, FRealFileName, LookOf(*this));
            break;
        case kPicRtf:
        case kPicWord:
            sink.Document(
                *this, FRealFileName,
                DocumentLook{.rtf = FFileStyle == kPicRtf, .position = FPosition, .runstyle = Stunt()});
            break;
        default:
            break;
    }
}

// Word files are not refreshed even with FFile_AutoUpdate set; plain text and RTF are.
bool TMPicText::RefreshesPagePacks(std::string_view areaType) const {
    if (areaType != kMediaAreaType && areaType != kPictureAreaType) return false;
    return FFile_AutoUpdate && (FFileStyle == kPicTextFile || FFileStyle == kPicRtf);
}

// Does not look at FFile_AutoUpdate or the area itself; RefreshesPagePacks answers that. The
// sink's return value becomes the new FDocCount.
void TMPicText::RefreshPagePacks(PagePackSink& sink) {
    if (FFileStyle == kPicTextFile) {
        // While the text file is marked open the refresh is skipped and FDocCount keeps its old
        // value; the RTF branch asks the sink for a lock instead.
        if (FFile_Open) {
            sink.Note("txt file opened!");
            return;
        }
        FDocCount = static_cast<int32_t>(sink.TextFile(*this, FRealFileName, LookOf(*this)));
    } else if (FFileStyle == kPicRtf) {
        if (sink.IsLocked(FRealFileName)) return;
        FDocCount = static_cast<int32_t>(
            sink.Document(*this, FRealFileName, DocumentLook{.rtf = true, .position = 1, .runstyle = 0}));
    }
}

}  // namespace kav::model
