// The media element's project object: one writer per group of file styles, and the reader.
#include <type_traits>

#include "player/model/core/json_fields.h"
#include "player/model/core/project_json.h"
#include "player/model/picture/picture_element.h"

namespace kav::model {
namespace {

// Several file styles share one group of saved keys, so the key lists switch on this instead of on
// the raw style number. None stands for a style that has no object text at all.
enum class Writer { None, Video, Gif, Picture, TextFile, WebPage, StreamUrl };

// Maps the number kept under Element_Style to its key group: 0 and 5 give Video, while 10, which
// lies between two picture styles, falls to None like -1. The numbers are part of saved projects,
// so renumbering a case changes how existing text is read.
Writer WriterOf(int32_t style) {
    switch (style) {
        case 0:
        case 5:
            return Writer::Video;
        case 1:
        case 3:
        case 8:
        case 9:
        case 11:
            return Writer::Picture;
        case 2:
            return Writer::TextFile;
        case 4:
            return Writer::Gif;
        case 6:
            return Writer::StreamUrl;
        case 7:
            return Writer::WebPage;
        default:
            return Writer::None;
    }
}

}  // namespace

// One list serves both directions: ObjectText passes a const element with the writer, ReadElement
// a mutable one with the reader. A key added here is therefore written and read alike, and the
// order of the calls is the order of the keys in the text.
template <class Self, class Io>
void TMPicText::BackgroundFields(Self& p, Io& io) {
    io.Truth("Element_BBkground", p.FBkGround)
        .Int("Element_BkColor", p.FBkColor)
        .Int("Element_BkAlpha", p.FBkAlpha)
        .Text("Element_BkPicName", p.FBkPicName)
        .Int("Element_BkShowMode", p.FBkShowMode)
        .Int("Element_BkPicShowMode", p.FBkPicShowMode);
}

// Works in both directions like BackgroundFields, with the group picked from the element's own
// FFileStyle. When reading, that member has to be set before the call, or the keys of another
// style are looked up.
template <class Self, class Io>
void TMPicText::StyleFields(Self& p, Io& io) {
    // Known at compile time from the constness of the element, so the reading instantiation
    // contains no code for a step guarded by it.
    constexpr bool writing = std::is_const_v<Self>;
    switch (WriterOf(p.FFileStyle)) {
        case Writer::Video:
            // The duration can exceed 32 bits, for example 12345678901, so Int has to take the
            // member at its full width. The key spellings are the saved format and stay as they
            // are, even where they look odd.
            io.Text("Element_MaskName", p.FMaskfile)
                .Int("Element_Effection", p.FEffection)
                .Int("Element_Stunt", p.FStunt)
                .Truth("Element_UseEffect", p.FUseEffect)
                .Truth("Element_LoopPlayback", p.FLoopPlayback)
                .Int("Element_Direct", p.FDirection)
                .Int("Element_Speed", p.FSpeed)
                .Int("Element_VideoWidth", p.FFileWidth)
                .Int("Element_VideoHeight", p.FFileHeight)
                .Int("Element_VideoDuar", p.FFileDuartion)
                .Truth("Element_VideoHasAudio", p.FFileHasaudio)
                .Int("Element_Vloumn", p.FVloumn)
                .Int("Element_Videoaplha", p.FVideoaplha)
                .Truth("Element_Videorange", p.Fvideorange)
                .Text("Element_Videostart", p.FVideostart)
                .Text("Element_Videoend", p.FVideoend)
                .Truth("Element_Videocrop", p.FFileCrop)
                .Int("Element_Videocropx", p.FFileCrop_x)
                .Int("Element_Videocropy", p.FFileCrop_y)
                .Int("Element_Videocropw", p.FFileCrop_w)
                .Int("Element_Videocroph", p.FFileCrop_h)
                .Truth("Element_Video3d", p.Fstereo3d)
                .Truth("Element_Video3dswap", p.Fstereo3dswap)
                .Int("Element_Video3d_in", p.Fstereo3dinput)
                .Int("Element_Video3d_out", p.Fstereo3doutput);
            break;
        case Writer::Gif:
            // The GIF's mask name is written but not read back.
            if constexpr (writing) io.Text("Element_MaskName", p.FMaskfile);
            io.Int("Element_Effection", p.FEffection)
                .Int("Element_Speed", p.FSpeed)
                .Int("Element_GifWidth", p.FGifwidth)
                .Int("Element_GifHeight", p.FGifheight)
                .Int("Element_GifCount", p.FGifCount)
                .Int("Element_GifDelay", p.FGifDelay)
                .Int("Element_Interval", p.FInterval);
            break;
        case Writer::Picture:
            // The mask name comes after the direction here, while the video group starts with it.
            // Key order is part of the expected text, so the groups cannot simply share their
            // common calls.
            io.Int("Element_Effection", p.FEffection)
                .Int("Element_Stunt", p.FStunt)
                .Int("Element_Direct", p.FDirection)
                .Text("Element_MaskName", p.FMaskfile)
                .Int("Element_Speed", p.FSpeed)
                .Int("Element_Interval", p.FInterval)
                .Truth("Element_AutoUpdate", p.FFile_AutoUpdate);
            break;
        case Writer::TextFile:
            io.Int("Element_Stunt", p.FStunt)
                .Int("Element_Speed", p.FSpeed)
                .Int("Element_Interval", p.FInterval)
                .Truth("Element_AutoUpdate", p.FFile_AutoUpdate)
                .Truth("Element_Txt_Bold", p.FTxt_Bold)
                .Truth("Element_Txt_Italic", p.FTxt_Italic)
                .Truth("Element_Txt_Underline", p.FTxt_Underline)
                .Int("Element_Txt_Aligment", p.FTxt_Aligment)
                .Int("Element_Txt_Fontsize", p.FTxt_Fontsize)
                .Int("Element_Txt_FontColor", p.FTxt_FontColor)
                .RawText("Element_Txt_Fontname", p.FTxt_Fontname);
            break;
        case Writer::WebPage:
            io.Int("Element_IEX", p.FIEX)
                .Int("Element_IEY", p.FIEY)
                .Int("Element_IEW", p.FIEW)
                .Int("Element_IEH", p.FIEH)
                .Int("Element_IEScale", p.FIEScale)
                .Int("Element_Interval", p.FInterval);
            break;
        case Writer::StreamUrl:
            // The size lands in the same two members as for a video, but under keys with a small w
            // and h. JSON keys are case-sensitive, so the two spellings are not interchangeable.
            io.Int("Element_Effection", p.FEffection)
                .Int("Element_Vloumn", p.FVloumn)
                .Int("Element_Videoaplha", p.FVideoaplha)
                .Int("Element_Videowidth", p.FFileWidth)
                .Int("Element_Videoheight", p.FFileHeight)
                .Truth("Element_DuartionBool", p.FURLDuartionbool)
                .Text("Element_Duartion", p.FURLDuartion);
            break;
        // Reached only when reading, because ObjectText returns before this call for such a style;
        // the element then gets just the common keys.
        case Writer::None:
            break;
    }
}

// Builds the text in a fixed order: identity, real file name and style, background, then the
// style's own keys. The compare flag affects the identity block alone. Blanking goes by style and
// not by writer: style 0 loses id, parent and name, while style 5, also written as a video, keeps
// its name.
std::string TMPicText::ObjectText(bool compare) const {
    const int32_t style = FFileStyle;
    const Writer writer = WriterOf(style);
    // No writer means an empty string, not an empty object, so callers must not parse the result
    // unchecked.
    if (writer == Writer::None) return {};
    JsonObjectWriter w;
    // Identity values blanked by the compare form, by style.
    WriteIdentityBlock(w, *this, compare,
                       {.id = style != 6 && style != 7, .parent = true, .name = style == 0 || style == 6});
    w.Text("Element_RealName", FRealFileName).Int("Element_Style", style);
    switch (writer) {
        case Writer::Video:
        case Writer::Gif:
        case Writer::Picture:
            BackgroundFields(*this, w);
            break;
        default:
            // The text-file, web-page and URL writers keep the background under keys of their own.
            w.Int("Element_BgColor", FBkColor)
                .Int("Element_BgStyle", FBkPicShowMode)
                .Text("Element_BgFileName", FBkPicName);
            break;
    }
    StyleFields(*this, w);
    return w.Finish();
}

// The assignment replaces the whole string after the base call, so neither the caller's previous
// text nor anything the base put there remains.
void TMPicText::SaveElement(std::string& jsonstr) {
    TElement::SaveElement(jsonstr);
    jsonstr = ObjectText(false);
}

void TMPicText::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// Assigns the common fields and those of the style's own group. Members that belong to other
// groups keep the values they had, so the result depends on the element being new or reused.
void TMPicText::ReadElement(const Json& json) {
    TElement::ReadElement(json);
    // The style comes first because both the test for style 5 and the switch in StyleFields depend
    // on it.
    FFileStyle = ReadInt(json, "Element_Style");
    SetFileName(ReadText(json, "Element_Name"));
    SetParentuniqulid(ReadText(json, "Element_Parent_Uniqulid"));
    SetUniqulid(ReadText(json, "Element_uniquid"));
    JsonFieldReader reader(json);
    BackgroundFields(*this, reader);
    FRealFileName = ReadText(json, "Element_RealName");
    // Style 5 shares the video writer but has no content of its own: nothing more is read.
    if (FFileStyle != 5) StyleFields(*this, reader);
}

}  // namespace kav::model
