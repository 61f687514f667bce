#include "player/render/prerender/content_prerender.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/side_files.h"
#include "player/model/picture/picture_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"

namespace kav::render {

namespace fs = std::filesystem;
using namespace kav::foundation;
using kav::model::TElement;
using kav::model::TElementContainer;

namespace {

struct AreaGeometry {
    int w = 0;
    int h = 0;
    int border = 0;
    int rotate = 0;
};

// The target pack of the element, or nothing when its id cannot name a file.
std::optional<fs::path> TargetFile(const TElement& element, std::string_view extension) {
    try {
        fs::path target = kav::model::CacheSideFile(element.Uniqulid(), extension);
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        return target;
    } catch (const kav::model::InvalidIdError&) {
        return std::nullopt;
    }
}

bool TargetIsCurrent(const fs::path& target, const AreaGeometry& g, std::optional<int> effect) {
    TinerFile_head head;
    if (!ReadPagePackInfo(target, head)) return false;
    return PackIsCurrent(head, g.w, g.h, g.border, g.rotate, effect);
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && fs::exists(fs::path(file), ec);
}

class Converter {
  public:
    explicit Converter(const PackWriters& writers) : writers_(writers) {}

    void Area(const TElementContainer& area) {
        const AreaGeometry g{area.Width(), area.Height(), area.BorderWidth(), area.Rotate()};
        const std::string& type = area.ElementType();
        for (const auto& entry : area.ElementList) {
            if (!entry.element) continue;
            TElement& element = *entry.element;
            if (type == "picandtext" || type == "picture") {
                if (auto* pic = dynamic_cast<kav::model::TMPicText*>(&element))
                    MediaElement(*pic, g, type == "picture");
            } else if (type == "singletext" || type == "singletextvti") {
                if (auto* line = dynamic_cast<kav::model::TMSingleLine*>(&element)) {
                    RichText(element, ".txspic", line->RealFileName(), g, 1, line->Position(),
                             line->Direction(), line->Vertical());
                }
            } else if (type == "text") {
                if (auto* text = dynamic_cast<kav::model::TMText*>(&element)) {
                    RichText(element, ".txfpic", text->RealFileName(), g, 0, text->Position(), text->Stunt(),
                             false);
                }
            } else if (type == "cell") {
                if (auto* cell = dynamic_cast<kav::model::TMCell*>(&element)) {
                    RichText(element, ".txcpic", cell->RealFileName(), g, 2, cell->Position(), cell->Stunt(),
                             false);
                }
            }
        }
    }

    int written() const { return written_; }

  private:
    void MediaElement(kav::model::TMPicText& e, const AreaGeometry& g, bool pictureArea) {
        if (pictureArea) {
            // Converted even without its source: the writer then draws "ERROR".
            Picture(e, g);
            return;
        }
        if (!Exists(e.FRealFileName)) return;
        switch (e.FFileStyle) {
            case kav::model::kPicPicture:
                Picture(e, g);
                break;
            case kav::model::kPicTextFile:
                TextFile(e, g);
                break;
            case kav::model::kPicRtf:
            case kav::model::kPicWord:
                Document(e, g);
                break;
            default:
                break;
        }
    }

    void Picture(const kav::model::TMPicText& e, const AreaGeometry& g) {
        const auto target = TargetFile(e, ".ppic");
        if (!target || TargetIsCurrent(*target, g, e.FEffection)) return;
        Out_picfileInfo info{.w = g.w,
                             .h = g.h,
                             .borderwidth = g.border,
                             .Rotate = g.rotate,
                             .effect = e.FEffection,
                             .outfile = *target};
        Write([&] { return writers_.picture(fs::path(e.FRealFileName), info); });
    }

    void TextFile(const kav::model::TMPicText& e, const AreaGeometry& g) {
        const auto target = TargetFile(e, ".tpic");
        if (!target || TargetIsCurrent(*target, g, std::nullopt)) return;
        Out_txtfileInfo info;
        info.w = g.w;
        info.h = g.h;
        info.Rotate = g.rotate;
        info.borderwidth = g.border;
        info.position = e.FPosition;
        info.runstyle = e.Stunt();
        info.outfile = *target;
        info.Txt_Bold = e.FTxt_Bold;
        info.Txt_Italic = e.FTxt_Italic;
        info.Txt_Underline = e.FTxt_Underline;
        info.Txt_Aligment = e.FTxt_Aligment;
        info.Txt_Fontname = e.FTxt_Fontname;
        info.Txt_Fontsize = e.FTxt_Fontsize;
        info.Txt_FontColor = e.FTxt_FontColor;
        info.Txt_single = e.FTxt_single;
        Write([&] { return writers_.textFile(fs::path(e.FRealFileName), info); });
    }

    void Document(const kav::model::TMPicText& e, const AreaGeometry& g) {
        const auto target = TargetFile(e, ".wpic");
        if (!target || TargetIsCurrent(*target, g, std::nullopt)) return;
        Out_docfileInfo info;
        info.style = e.FFileStyle == kav::model::kPicRtf ? 1 : 0;
        info.w = g.w;
        info.h = g.h;
        info.Rotate = g.rotate;
        info.borderwidth = g.border;
        info.position = e.FPosition;
        info.runstyle = e.Stunt();
        info.outfile = *target;
        Write([&] { return writers_.document(fs::path(e.FRealFileName), info); });
    }

    void RichText(const TElement& e, std::string_view extension, const std::string& source,
                  const AreaGeometry& g, int style, int position, int runstyle, bool vertical) {
        const auto target = TargetFile(e, extension);
        if (!target || TargetIsCurrent(*target, g, std::nullopt)) return;
        Out_innertxtfileInfo info;
        info.w = g.w;
        info.h = g.h;
        info.style = style;
        info.borderwidth = g.border;
        info.Rotate = g.rotate;
        info.position = position;
        info.runstyle = runstyle;
        info.outfile = *target;
        info.vertical = vertical;
        Write([&] { return writers_.richText(fs::path(source), info); });
    }

    template <typename Call>
    void Write(Call call) {
        try {
            if (call()) ++written_;
        } catch (const std::exception&) {
            // The pack stays missing or outdated, so the next conversion tries again.
        }
    }

    const PackWriters& writers_;
    int written_ = 0;
};

}  // namespace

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

bool PackIsCurrent(const TinerFile_head& head, int width, int height, int border, int rotate,
                   std::optional<int> effect) {
    return head.Width == width - 2 * border && head.Height == height - 2 * border && head.bwidth == border &&
           head.rotate == rotate && (!effect || head.effect == *effect);
}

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
