/*
 * Walks programs, their areas and their elements, and brings the page packs those elements need up
 * to date. Each element calls back into Converter with its source and look; Converter compares the
 * header of the cached pack with the geometry of the area being visited and calls a PackWriters
 * function only when they differ. The writers are passed in, so the same walk can write packs
 * whole or leave the rest of long rich text to background threads.
 */
#include "player/render/prerender/content_prerender.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/side_files.h"
#include "player/render/prerender/background_packs.h"

namespace kav::render {

namespace fs = std::filesystem;
using namespace kav::foundation;
using kav::model::TElement;
using kav::model::TElementContainer;

namespace {

// Outer size of the area in w and h, border included; PackIsCurrent takes the border off before
// comparing.
struct AreaGeometry {
    int w = 0;
    int h = 0;
    int border = 0;
    int rotate = 0;
};

// The target pack of the element, or nothing when its id cannot name a file.
std::optional<fs::path> TargetFile(const TElement& element, std::string_view extension) {
    try {
        // An id that cannot name a file throws here, and the caller then skips the element. A
        // failure to create the directory is not reported: the path is returned all the same.
        fs::path target = kav::model::CacheSideFile(element.Uniqulid(), extension);
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        return target;
    } catch (const kav::model::InvalidIdError&) {
        return std::nullopt;
    }
}

// Pictures pass an effect, which must match the header. The text kinds pass nullopt, and for them
// the effect field is read only for the kPackGrowing mark.
bool TargetIsCurrent(const fs::path& target, const AreaGeometry& g, std::optional<int> effect) {
    TinerFile_head head;
    // A missing or unreadable pack counts as outdated, which is what gets it written the first
    // time.
    if (!ReadPagePackInfo(target, head)) return false;
    // The first pages of a pack whose writer went before it ended are written again.
    if (!effect && head.effect == kPackGrowing) return false;
    return PackIsCurrent(head, g.w, g.h, g.border, g.rotate, effect);
}

// Writes the packs the elements of one area ask for, each when it is missing or no longer fits.
class Converter : public kav::model::PagePackSink {
  public:
    explicit Converter(const PackWriters& writers) : writers_(writers) {}

    // Sets the geometry and type before any element is asked, because the callbacks get no area
    // and read g_ and areaType_ instead.
    void Area(const TElementContainer& area) {
        g_ = AreaGeometry{area.Width(), area.Height(), area.BorderWidth(), area.Rotate()};
        areaType_ = area.ElementType();
        for (const auto& entry : area.ElementList) {
            if (entry.element) entry.element->RequestPagePacks(*this);
        }
    }

    int written() const { return written_; }

    const std::string& AreaType() const override { return areaType_; }

    int64_t Picture(const TElement& e, const std::string& source, int32_t effect) override {
        const auto target = TargetFile(e, ".ppic");
        if (!target || TargetIsCurrent(*target, g_, effect)) return 0;
        Out_picfileInfo info{.w = g_.w,
                             .h = g_.h,
                             .borderwidth = g_.border,
                             .Rotate = g_.rotate,
                             .effect = effect,
                             .outfile = *target};
        Write([&] { return writers_.picture(fs::path(source), info); });
        return 0;
    }

    // The page count comes back through info, which the writer takes by reference. 0 is also the
    // answer when nothing was written because the pack is current or has no target, so it does not
    // by itself mean an empty text.
    int64_t TextFile(const TElement& e, const std::string& source,
                     const kav::model::TextFileLook& look) override {
        const auto target = TargetFile(e, ".tpic");
        if (!target || TargetIsCurrent(*target, g_, std::nullopt)) return 0;
        Out_txtfileInfo info = TextFileInfo(g_.w, g_.h, g_.border, g_.rotate, look);
        info.outfile = *target;
        Write([&] { return writers_.textFile(fs::path(source), info); });
        return info.pagecount;
    }

    int64_t Document(const TElement& e, const std::string& source,
                     const kav::model::DocumentLook& look) override {
        const auto target = TargetFile(e, ".wpic");
        if (!target || TargetIsCurrent(*target, g_, std::nullopt)) return 0;
        Out_docfileInfo info = DocumentInfo(g_.w, g_.h, g_.border, g_.rotate, look);
        info.outfile = *target;
        Write([&] { return writers_.document(fs::path(source), info); });
        return info.pagecount;
    }

    // The extension comes from the look, unlike the fixed ones of the other kinds. No page count
    // is returned, since a background writer may still be adding pages at this point.
    int64_t RichText(const TElement& e, const std::string& source,
                     const kav::model::RichTextLook& look) override {
        const auto target = TargetFile(e, look.extension);
        if (!target || TargetIsCurrent(*target, g_, std::nullopt)) return 0;
        Out_innertxtfileInfo info;
        info.w = g_.w;
        info.h = g_.h;
        info.style = look.style;
        info.borderwidth = g_.border;
        info.Rotate = g_.rotate;
        info.position = look.position;
        info.runstyle = look.runstyle;
        info.outfile = *target;
        info.vertical = look.vertical;
        Write([&] { return writers_.richText(fs::path(source), info); });
        return 0;
    }

  private:
    // Counts a pack only when the writer returns true. Exceptions end here so that one bad source
    // does not stop the remaining elements.
    template <typename Call>
    void Write(Call call) {
        try {
            if (call()) ++written_;
        } catch (const std::exception&) {
            // The pack stays missing or outdated, so the next conversion tries again.
        }
    }

    // Held by reference, so the writers must outlive the converter.
    const PackWriters& writers_;
    AreaGeometry g_;
    std::string areaType_;
    int written_ = 0;
};

}  // namespace

// Writes each pack in full before returning. The picture and rich-text writers report failure only
// by throwing, hence their fixed true.
PackWriters DefaultPackWriters() {
    return PackWriters{
        .picture =
            [](const fs::path& file, const Out_picfileInfo& info) {
                PictureFileToPagePack(file, info);
                return true;
            },
        .textFile = [](const fs::path& file,
                       Out_txtfileInfo& info) { return TextFileToPagePack(file, info); },
        .document = [](const fs::path& file,
                       Out_docfileInfo& info) { return WordFileToPagePack(file, info); },
        .richText =
            [](const fs::path& file, Out_innertxtfileInfo& info) {
                RichDocToPagePack(file, info);
                return true;
            },
    };
}

PackWriters PlayStartPackWriters() {
    PackWriters writers = DefaultPackWriters();
    // Shared ownership lets the lambda be copied although BackgroundPacks cannot be; the copies
    // use one job list. When the last copy goes, the jobs still running are told to stop and
    // waited for, so keep the writers alive while packs are growing.
    writers.richText = [background = std::make_shared<BackgroundPacks>()](const fs::path& file,
                                                                          Out_innertxtfileInfo& info) {
        background->WriteRichText(file, info);
        // Means that the wait for the first pages is over, not that the pack is complete.
        return true;
    };
    return writers;
}

bool PackIsCurrent(const TinerFile_head& head, int width, int height, int border, int rotate,
                   std::optional<int> effect) {
    // The header holds the inner size: an area of 128 by 64 with border 2 needs a pack of 124 by
    // 60. Without an effect, that field is ignored.
    return head.Width == width - 2 * border && head.Height == height - 2 * border && head.bwidth == border &&
           head.rotate == rotate && (!effect || head.effect == *effect);
}

Out_txtfileInfo TextFileInfo(int width, int height, int border, int rotate,
                             const kav::model::TextFileLook& look) {
    // Takes the outer size and the border separately. The caller still has to set outfile.
    Out_txtfileInfo info;
    info.w = width;
    info.h = height;
    info.Rotate = rotate;
    info.borderwidth = border;
    info.position = look.position;
    info.runstyle = look.runstyle;
    info.Txt_Bold = look.bold;
    info.Txt_Italic = look.italic;
    info.Txt_Underline = look.underline;
    info.Txt_Aligment = look.alignment;
    info.Txt_Fontname = look.fontName;
    info.Txt_Fontsize = look.fontSize;
    info.Txt_FontColor = look.fontColour;
    info.Txt_single = look.single;
    return info;
}

Out_docfileInfo DocumentInfo(int width, int height, int border, int rotate,
                             const kav::model::DocumentLook& look) {
    Out_docfileInfo info;
    info.style = look.rtf ? 1 : 0;
    info.w = width;
    info.h = height;
    info.Rotate = rotate;
    info.borderwidth = border;
    info.position = look.position;
    info.runstyle = look.runstyle;
    return info;
}

// Returns how many writes succeeded, not how many elements were visited; a second run over
// unchanged, finished packs adds nothing for them. Null programs and null or empty areas are
// passed over.
int Convert_playfile(std::span<const std::unique_ptr<kav::model::TPlayD3DBillList>> programs,
                     const PackWriters& writers) {
    Converter converter(writers);
    for (const auto& program : programs) {
        if (!program) continue;
        for (const auto& area : program->fPlayAreaList) {
            if (area && !area->ElementList.empty()) converter.Area(*area);
        }
    }
    return converter.written();
}

}  // namespace kav::render
