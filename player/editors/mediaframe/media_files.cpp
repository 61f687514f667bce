/*
 * Decides what a file is from its extension and the kind of area, and builds the texts that the
 * file dialog and the list show. ClassifyFile yields a kind, which FileStyleOf turns into the
 * style number stored in items. The dialog filter is built in the bar-separated Windows form, and
 * QtDialogFilter converts that form for Qt. The functions keep no state and never open the files
 * they are given.
 */
#include "player/editors/mediaframe/media_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/win/gettext.h"
#include "player/foundation/shared/element_type_number.h"
#include "player/model/picture/picture_element.h"

namespace kav::editors::mediaframe {

using kav::win::N_;

namespace {

// Adjacent literals join, so the split before vob still reads *.vob. The mixed filter below spells
// the video patterns out twice more, and ClassifyFile goes by kVideoExtensions, so a new extension
// has to be added in all of these places.
constexpr std::string_view kVideoPatterns =
    "*.avi;*.mpg;*.mpeg;*.asf;*.wmv;*.mov;*.rm;*.rmvb;*.m2v;*.m4v;*.divx;*.m2v;*.hlv;*.webm;*.dat;*.flv;*."
    "vob;"
    "*.mp4;*.mkv;*.ts;*.trp";

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of non-ASCII names can have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

MediaAreaKind MediaAreaKindOf(std::string_view areaType) {
    switch (kav::foundation::ElementTypeNumber(areaType)) {
        case kav::foundation::kVideoElementTypeNumber:
            return MediaAreaKind::Video;
        case kav::foundation::kPictureElementTypeNumber:
            return MediaAreaKind::Picture;
        // Every other type number counts as a mixed area, so going back through MediaAreaType
        // gives kMediaAreaType, not the type that came in.
        default:
            return MediaAreaKind::PicAndText;
    }
}

std::string_view MediaAreaType(MediaAreaKind kind) {
    switch (kind) {
        case MediaAreaKind::Video:
            return kav::model::kVideoAreaType;
        case MediaAreaKind::Picture:
            return kav::model::kPictureAreaType;
        default:
            return kav::model::kMediaAreaType;
    }
}

bool ExtensionIn(std::string_view list, const std::filesystem::path& file) {
    const std::string extension = Lower(file.extension().string());
    // A search for an empty string succeeds at position 0, so without this a file with no
    // extension would match every list.
    if (extension.empty()) return false;
    return list.find(extension) != std::string_view::npos;
}

MediaFileKind ClassifyFile(const std::filesystem::path& file, MediaAreaKind area) {
    switch (area) {
        case MediaAreaKind::Video:
            return ExtensionIn(kVideoExtensions, file) ? MediaFileKind::Video : MediaFileKind::None;
        case MediaAreaKind::Picture:
            return ExtensionIn(kPictureExtensions, file) ? MediaFileKind::Picture : MediaFileKind::None;
        case MediaAreaKind::PicAndText:
            break;
    }
    // The first list that matches wins, so an extension present in two lists gets the kind tested
    // earlier. Video and picture areas never get here; they test a single list.
    if (ExtensionIn(kWordExtensions, file)) return MediaFileKind::Word;
    if (ExtensionIn(kVideoExtensions, file)) return MediaFileKind::Video;
    if (ExtensionIn(kGifExtensions, file)) return MediaFileKind::Gif;
    if (ExtensionIn(kRtfExtensions, file)) return MediaFileKind::Rtf;
    if (ExtensionIn(kTextExtensions, file)) return MediaFileKind::Text;
    if (ExtensionIn(kPictureExtensions, file)) return MediaFileKind::Picture;
    return MediaFileKind::None;
}

int32_t FileStyleOf(MediaFileKind kind) {
    switch (kind) {
        case MediaFileKind::Video:
            return kav::model::kPicVideo;
        case MediaFileKind::Picture:
            return kav::model::kPicPicture;
        case MediaFileKind::Gif:
            return kav::model::kPicGif;
        case MediaFileKind::Rtf:
            return kav::model::kPicRtf;
        case MediaFileKind::Text:
            return kav::model::kPicTextFile;
        case MediaFileKind::Word:
            return kav::model::kPicWord;
        case MediaFileKind::None:
            break;
    }
    return kav::model::kPicNone;
}

std::string OpenDialogFilter(MediaAreaKind area,
                             const std::function<std::string(const std::string&)>& translate) {
    // N_ only marks a text for the translation catalogue; the lookup happens here at run time.
    // Without a translate function the English text is used.
    auto tr = [&](const char* text) { return translate ? translate(text) : std::string(text); };
    switch (area) {
        case MediaAreaKind::Video:
            return tr(N_("Video Files")) + "| " + std::string(kVideoPatterns);
        case MediaAreaKind::Picture:
            return tr(N_("Picture Files")) + "(bmp/jpg/jpeg/png)" + "| *.bmp;*.jpg;*.jpeg;*.png";
        case MediaAreaKind::PicAndText:
            break;
    }
    return tr(N_("Video Files")) + "| *.avi;*.mpg;*.mpeg;*.asf;*.wmv;*.mov;*.rm;*.rmvb;" +
           "*.m2v;*.m4v;*.divx;*.m2v;*.hlv;*.webm;" + "*.dat;*.flv;*.vob;*.mp4;*.mkv;*.ts;*.trp|" +
           tr(N_("Picture Files")) + "(bmp/jpg/jpeg/png)" + "| *.bmp;*.jpg;*.jpeg;*.png|" +
           tr(N_("Gif Files")) + "(gif)" + "| *.gif|" + tr(N_("Text Files")) + "(doc/docx/rtf/txt)" +
           "| *.doc;*.docx;*.rtf;*.txt|" + tr(N_("All Support Files")) + "| *.bmp;*.jpg;*.jpeg;*.png;*.gif;" +
           "*.doc;*.rtf;*.txt;" +
           "*.avi;*.mpg;*.mpeg;*.asf;*.wmv;*.mov;*.rm;*.rmvb;*.m2v;*.m4v;*.divx;*.m2v;*.hlv;*.webm;*.dat;*."
           "flv;*."
           "vob;*.mp4;*.mkv;*.ts;*.trp";
}

int OpenDialogFilterIndex(MediaAreaKind area) {
    // Filter indexes count from 1. The mixed filter holds video, picture, GIF, text and all
    // supported files, so 5 preselects the last; the number must follow if a pair is added or
    // moved.
    return area == MediaAreaKind::PicAndText ? 5 : 1;
}

std::string QtDialogFilter(std::string_view filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets a filter ending in a bar produce one last empty part, and an empty filter a
    // single one.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.push_back(Trimmed(filter.substr(start, end - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::string result;
    // Steps by pairs; a name left without patterns, such as the empty part after a final bar, is
    // dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        if (!result.empty()) result += ";;";
        // Trimmed again because a closing semicolon has just turned into a space.
        result += parts[i] + " (" + Trimmed(patterns) + ")";
    }
    return result;
}

bool VideoFitsTextures(int32_t width, int32_t height, int32_t maxTextureWidth, int32_t maxTextureHeight) {
    // Refuses only when both sides are too large. With limits of 4096 x 4096, 8000 x 1000 fits and
    // 5000 x 5000 does not.
    return !(width > maxTextureWidth && height > maxTextureHeight);
}

// Leaves text unchanged when it returns false, so the caller must check the result before using
// it.
bool ListRowText(const kav::model::TMPicText& item, std::string& text) {
    using namespace kav::model;
    const int32_t style = item.FFileStyle;
    // Both range tests rely on the numeric order of the style constants; a new value inside a
    // range is taken in without further change here.
    if ((style >= kPicVideo && style <= kPicGifPath) || style == kPicWord) {
        text = std::filesystem::path(item.FRealFileName).filename().string();
        return true;
    }
    if (style == kPicStreamUrl) {
        // A stream address is shown whole, since cutting it to its last path part would lose the
        // host.
        text = item.FileName();
        return true;
    }
    if (style >= kPicWebPage && style <= kPicTextPages) {
        text = std::filesystem::path(item.FileName()).filename().string();
        return true;
    }
    return false;
}

}  // namespace kav::editors::mediaframe
