#pragma once
// The media element ("picandtext", "picture", "video"): a picture, video, GIF, text file, RTF or
// Word document, streaming address or web page, told apart by FileStyle. It keeps a cached
// rendering per element in the cache folder (".ppic", ".vpic", ".tpic", ".wpic", ".gpic") and
// composes its editor preview as PNG in Pngstream.
#include <QByteArray>
#include <QImage>
#include <QTextDocument>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/prompt.h"
#include "player/foundation/import/office_conversion.h"
#include "player/foundation/pagepack/page_pack_format.h"
#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// File styles.
enum PicFileStyle : int32_t {
    kPicNone = -1,
    kPicVideo = 0,
    kPicPicture = 1,
    kPicTextFile = 2,
    kPicRtf = 3,
    kPicGif = 4,
    kPicGifPath = 5,  // no content of its own; plays on the GIF path
    kPicStreamUrl = 6,
    kPicWebPage = 7,
    kPicCellPages = 8,  // no content of its own; the play style of cell-table pages
    kPicTextPages = 9,  // no content of its own; the play style of text pages
    kPicEmpty = 10,
    kPicWord = 11,
};

// The cache extension of a file style (".ppic" ...), empty for styles without a cached file.
std::string_view PicCacheExtension(int32_t fileStyle);

// Whether a cached pack must be rendered again: it is missing, or its inner size, border width or
// rotation differ from the element's, or (when `effect` is given) its fit mode differs.
bool PackNeedsRender(const std::optional<kav::foundation::TinerFile_head>& head, int innerWidth,
                     int innerHeight, int borderWidth, int rotate, std::optional<int> effect);

// The type strings the kind registers: a media area (pictures, text files and documents), a picture
// area and a video area.
inline constexpr std::string_view kMediaAreaType = "picandtext";
inline constexpr std::string_view kPictureAreaType = "picture";
inline constexpr std::string_view kVideoAreaType = "video";

class TMPicText : public TElement {
  public:
    TMPicText();
    // The same with the id a project file gives.
    explicit TMPicText(StoredId id);

    QImage GetBitmap(bool onplay) override;
    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;
    void ReadElementres(const std::string& id) override;
    void SaveElementres(const std::string& id) override;
    void deleteElementres(const std::string& id) override;
    // Play preparation (picture_packs.cpp): a picture area's picture, always (the writer draws "ERROR"
    // for a missing source); a media area's picture, text file or document when its source exists;
    // nothing in a video area. Text files and RTF documents marked for automatic update are made
    // again while they play.
    void RequestPagePacks(PagePackSink& sink) const override;
    bool RefreshesPagePacks(std::string_view areaType) const override;
    void RefreshPagePacks(PagePackSink& sink) override;

    // Makes sure the cached rendering of the file style exists and fits the element, rendering it
    // again when not, and composes the preview into Pngstream. Does nothing without a source.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;

    // Composers; each leaves its PNG in Pngstream (position 0).
    void SetGDIPictureMode(const std::filesystem::path& file, int fitMode, int width, int height,
                           bool crop = false, int cropX = 0, int cropY = 0, int cropWidth = 0,
                           int cropHeight = 0);
    void SetGDIPicturestream(const QByteArray& picture, int fitMode, int width, int height);
    void SetGDIPictureURL(const std::string& text, int width, int height);
    void SetGDITextMode(const QImage& content, int mode, int width, int height);
    void SetGDITextModepng(const QImage& content, int mode, int width, int height);
    // Loads the picture file of style 1 (JPEG or Windows bitmap) into OriginalPic.
    void ReadPicText();
    // Imports the Word document (".doc", ".docx") and puts its first page, white text on black,
    // into ShowedPic; a document that cannot be imported shows "error open".
    void ReadWordFile();
    // Loads the first sheet of the ".xls" workbook named by FileName into OriginalPic and sets
    // PicFileCount; any other extension is refused with a message.
    void ReadExcelFile(kav::win::Prompter& prompter, const kav::foundation::OfficeConversion& converter);
    // Turns every black or system-coloured text of the document white.
    static void updatertfdoccolor(QTextDocument& document);

    // Draws `bitmap` stretched over a width x height picture and saves it as PNG to `file`.
    static void SaveFramePng(const QImage& bitmap, int width, const std::filesystem::path& file, int height);

    // The writer of PicEnd: false also resets the shown size and the current file.
    void SetPicEnd(bool value);
    bool PicEnd() const { return FPicEnd; }

    const QByteArray& Pngstream() const { return FPngstream; }
    const QImage& ShowedPic() const { return FShowedPic; }
    const QImage& OriginalPic() const { return FOriginalPic; }
    QImage& TextBitmap() { return FTextBitmap; }
    // The cached file of the current file style.
    std::filesystem::path CacheFile() const;

    int32_t FFileStyle = kPicNone;
    std::string FRealFileName;
    bool FBkGround = false;
    int32_t FBkShowMode = 0;
    int32_t FBkColor = 0;
    int32_t FBkAlpha = 0;
    int32_t FBkPicShowMode = 0;
    std::string FBkPicName;
    int32_t FEffection = 0;
    int32_t FDelay = 10;
    int32_t FVloumn = 100;
    int32_t FVideoaplha = 255;
    bool FUseEffect = false;
    bool FLoopPlayback = true;
    std::string FVideostart = "00:00:00";
    std::string FVideoend = "00:00:00";
    bool Fvideorange = false;
    std::string FVideoallend;
    int32_t FFileWidth = 0;
    int32_t FFileHeight = 0;
    int64_t FFileDuartion = 0;
    std::string FURLDuartion = "00:00:30";
    bool FURLDuartionbool = true;
    bool FFileHasaudio = false;
    double FFilerotate = 0;
    bool Fstereo3d = false;
    bool Fstereo3dswap = false;
    int32_t Fstereo3dinput = 0;
    int32_t Fstereo3doutput = 18;
    bool FFileCrop = false;
    int32_t FFileCrop_x = 0;
    int32_t FFileCrop_y = 0;
    int32_t FFileCrop_w = 0;
    int32_t FFileCrop_h = 0;
    int32_t FGifDelay = 0;
    int32_t FGifwidth = 0;
    int32_t FGifheight = 0;
    int32_t FGifCount = 1;
    int32_t FIEX = 0;
    int32_t FIEY = 0;
    int32_t FIEW = 0;
    int32_t FIEH = 0;
    int32_t FIEScale = 100;
    bool FTxt_Bold = false;
    bool FTxt_Italic = false;
    bool FTxt_Underline = false;
    int32_t FTxt_Aligment = 1;
    std::string FTxt_Fontname = "宋体";
    int32_t FTxt_Fontsize = 10;
    int32_t FTxt_FontColor = 255;
    bool FTxt_single = false;
    bool FFile_AutoUpdate = false;
    bool FFile_Open = false;
    int32_t FPosition = 1;
    // The area's opacity (percent) and rotation code, copied in by the renderer before a preview;
    // the element's own, apart from the base's.
    int32_t FAreaAlpha = 0;
    int32_t FAreaRotate = 0;
    int32_t FDocCount = 0;
    std::string Fmd5str;
    bool Floaded = false;
    int32_t Fthreadid = 0;
    int32_t PicFileCount = 1;
    int32_t PicCurFile = 1;
    bool PicRowEnd = false;
    bool PicColEnd = false;
    int32_t FCurShowedBmpW = 0;
    int32_t FCurShowedBmpH = 0;
    bool bConvert = true;
    bool hasConverted = false;

  private:
    std::string ObjectText(bool compare) const;
    // The six background keys that the video, GIF and picture writers write and the reader reads.
    template <class Self, class Io>
    static void BackgroundFields(Self& self, Io& io);
    // The keys that the writer of the file style puts after its background keys, with their fields.
    template <class Self, class Io>
    static void StyleFields(Self& self, Io& io);
    int Border() const { return FBorderWith; }
    void ComposeTextPage(const QImage& content, int width, int height);
    void StorePng(const QImage& canvas);

    bool FPicEnd = false;
    QByteArray FPngstream;
    QImage FShowedPic;
    QImage FOriginalPic;
    QImage FTextBitmap;
    QImage FBgPicture;
};

// Registers the kind under "picandtext", "picture" and "video".
void RegisterPictureKind(ElementFactory& factory);

}  // namespace kav::model
