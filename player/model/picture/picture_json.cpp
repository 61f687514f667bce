// The media element's project object: one writer per group of file styles, and the reader.
#include "player/model/core/project_json.h"
#include "player/model/picture/picture_element.h"

namespace kav::model {
namespace {

int64_t ReadInt64(const Json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_number()) return 0;
    return it->is_number_float() ? static_cast<int64_t>(it->get<double>()) : it->get<int64_t>();
}

}  // namespace

std::string TMPicText::ObjectText(bool compare) const {
    const int32_t style = FFileStyle;
    enum class Writer { None, Video, Gif, Picture, TextFile, WebPage, StreamUrl };
    Writer writer = Writer::None;
    switch (style) {
        case 0:
        case 5:
            writer = Writer::Video;
            break;
        case 1:
        case 3:
        case 8:
        case 9:
        case 11:
            writer = Writer::Picture;
            break;
        case 2:
            writer = Writer::TextFile;
            break;
        case 4:
            writer = Writer::Gif;
            break;
        case 6:
            writer = Writer::StreamUrl;
            break;
        case 7:
            writer = Writer::WebPage;
            break;
        default:
            return {};
    }
    // Identity values blanked by the compare form, by style.
    const bool blankId = compare && style != 6 && style != 7;
    const bool blankName = compare && (style == 0 || style == 6);
    JsonObjectWriter w;
    w.Text("Element_uniquid", blankId ? std::string() : Uniqulid())
        .Text("Element_Parent_Uniqulid", compare ? std::string() : Parentuniqulid())
        .Text("Element_Name", blankName ? std::string() : FileName())
        .Text("Element_RealName", FRealFileName);
    auto background = [&] {
        w.Truth("Element_BBkground", FBkGround)
            .Int("Element_BkColor", FBkColor)
            .Int("Element_BkAlpha", FBkAlpha)
            .Text("Element_BkPicName", FBkPicName)
            .Int("Element_BkShowMode", FBkShowMode)
            .Int("Element_BkPicShowMode", FBkPicShowMode);
    };
    auto bgKeys = [&] {
        w.Int("Element_BgColor", FBkColor)
            .Int("Element_BgStyle", FBkPicShowMode)
            .Text("Element_BgFileName", FBkPicName);
    };
    switch (writer) {
        case Writer::Video:
            w.Int("Element_Style", style);
            background();
            w.Text("Element_MaskName", Maskfile())
                .Int("Element_Effection", FEffection)
                .Int("Element_Stunt", Stunt())
                .Truth("Element_UseEffect", FUseEffect)
                .Truth("Element_LoopPlayback", FLoopPlayback)
                .Int("Element_Direct", Direction())
                .Int("Element_Speed", Speed())
                .Int("Element_VideoWidth", FFileWidth)
                .Int("Element_VideoHeight", FFileHeight)
                .Int("Element_VideoDuar", FFileDuartion)
                .Truth("Element_VideoHasAudio", FFileHasaudio)
                .Int("Element_Vloumn", FVloumn)
                .Int("Element_Videoaplha", FVideoaplha)
                .Truth("Element_Videorange", Fvideorange)
                .Text("Element_Videostart", FVideostart)
                .Text("Element_Videoend", FVideoend)
                .Truth("Element_Videocrop", FFileCrop)
                .Int("Element_Videocropx", FFileCrop_x)
                .Int("Element_Videocropy", FFileCrop_y)
                .Int("Element_Videocropw", FFileCrop_w)
                .Int("Element_Videocroph", FFileCrop_h)
                .Truth("Element_Video3d", Fstereo3d)
                .Truth("Element_Video3dswap", Fstereo3dswap)
                .Int("Element_Video3d_in", Fstereo3dinput)
                .Int("Element_Video3d_out", Fstereo3doutput);
            break;
        case Writer::Gif:
            w.Int("Element_Style", style);
            background();
            w.Text("Element_MaskName", Maskfile())
                .Int("Element_Effection", FEffection)
                .Int("Element_Speed", Speed())
                .Int("Element_GifWidth", FGifwidth)
                .Int("Element_GifHeight", FGifheight)
                .Int("Element_GifCount", FGifCount)
                .Int("Element_GifDelay", FGifDelay)
                .Int("Element_Interval", Interval());
            break;
        case Writer::Picture:
            w.Int("Element_Style", style);
            background();
            w.Int("Element_Effection", FEffection)
                .Int("Element_Stunt", Stunt())
                .Int("Element_Direct", Direction())
                .Text("Element_MaskName", Maskfile())
                .Int("Element_Speed", Speed())
                .Int("Element_Interval", Interval())
                .Truth("Element_AutoUpdate", FFile_AutoUpdate);
            break;
        case Writer::TextFile:
            w.Int("Element_Style", 2);
            bgKeys();
            w.Int("Element_Stunt", Stunt())
                .Int("Element_Speed", Speed())
                .Int("Element_Interval", Interval())
                .Truth("Element_AutoUpdate", FFile_AutoUpdate)
                .Truth("Element_Txt_Bold", FTxt_Bold)
                .Truth("Element_Txt_Italic", FTxt_Italic)
                .Truth("Element_Txt_Underline", FTxt_Underline)
                .Int("Element_Txt_Aligment", FTxt_Aligment)
                .Int("Element_Txt_Fontsize", FTxt_Fontsize)
                .Int("Element_Txt_FontColor", FTxt_FontColor)
                .Raw("Element_Txt_Fontname", RawJsonText(FTxt_Fontname));
            break;
        case Writer::WebPage:
            w.Int("Element_Style", 7);
            bgKeys();
            w.Int("Element_IEX", FIEX)
                .Int("Element_IEY", FIEY)
                .Int("Element_IEW", FIEW)
                .Int("Element_IEH", FIEH)
                .Int("Element_IEScale", FIEScale)
                .Int("Element_Interval", Interval());
            break;
        case Writer::StreamUrl:
            w.Int("Element_Style", 6);
            bgKeys();
            w.Int("Element_Effection", FEffection)
                .Int("Element_Vloumn", FVloumn)
                .Int("Element_Videoaplha", FVideoaplha)
                .Int("Element_Videowidth", FFileWidth)
                .Int("Element_Videoheight", FFileHeight)
                .Truth("Element_DuartionBool", FURLDuartionbool)
                .Text("Element_Duartion", FURLDuartion);
            break;
        case Writer::None:
            return {};
    }
    return w.Finish();
}

void TMPicText::SaveElement(std::string& jsonstr) {
    TElement::SaveElement(jsonstr);
    jsonstr = ObjectText(false);
}

void TMPicText::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMPicText::ReadElement(const Json& json) {
    TElement::ReadElement(json);
    FFileStyle = ReadInt(json, "Element_Style");
    SetFileName(ReadText(json, "Element_Name"));
    SetParentuniqulid(ReadText(json, "Element_Parent_Uniqulid"));
    SetUniqulid(ReadText(json, "Element_uniquid"));
    FBkGround = ReadTruth(json, "Element_BBkground");
    FBkShowMode = ReadInt(json, "Element_BkShowMode");
    FBkColor = ReadInt(json, "Element_BkColor");
    FBkAlpha = ReadInt(json, "Element_BkAlpha");
    FBkPicShowMode = ReadInt(json, "Element_BkPicShowMode");
    FBkPicName = ReadText(json, "Element_BkPicName");
    FRealFileName = ReadText(json, "Element_RealName");
    auto crop = [&] {
        FFileCrop = ReadTruth(json, "Element_Videocrop");
        FFileCrop_x = ReadInt(json, "Element_Videocropx");
        FFileCrop_y = ReadInt(json, "Element_Videocropy");
        FFileCrop_w = ReadInt(json, "Element_Videocropw");
        FFileCrop_h = ReadInt(json, "Element_Videocroph");
        Fstereo3d = ReadTruth(json, "Element_Video3d");
        Fstereo3dswap = ReadTruth(json, "Element_Video3dswap");
        Fstereo3dinput = ReadInt(json, "Element_Video3d_in");
        Fstereo3doutput = ReadInt(json, "Element_Video3d_out");
    };
    switch (FFileStyle) {
        case 0:
            FEffection = ReadInt(json, "Element_Effection");
            FVloumn = ReadInt(json, "Element_Vloumn");
            FVideoaplha = ReadInt(json, "Element_Videoaplha");
            FVideostart = ReadText(json, "Element_Videostart");
            FVideoend = ReadText(json, "Element_Videoend");
            Fvideorange = ReadTruth(json, "Element_Videorange");
            SetStunt(ReadInt(json, "Element_Stunt"));
            FUseEffect = ReadTruth(json, "Element_UseEffect");
            FLoopPlayback = ReadTruth(json, "Element_LoopPlayback");
            SetDirection(ReadInt(json, "Element_Direct"));
            SetSpeed(ReadInt(json, "Element_Speed"));
            SetMaskfile(ReadText(json, "Element_MaskName"));
            FFileWidth = ReadInt(json, "Element_VideoWidth");
            FFileHeight = ReadInt(json, "Element_VideoHeight");
            FFileDuartion = ReadInt64(json, "Element_VideoDuar");
            FFileHasaudio = ReadTruth(json, "Element_VideoHasAudio");
            crop();
            break;
        case 2:
            SetStunt(ReadInt(json, "Element_Stunt"));
            SetInterval(ReadInt(json, "Element_Interval"));
            SetSpeed(ReadInt(json, "Element_Speed"));
            FTxt_Bold = ReadTruth(json, "Element_Txt_Bold");
            FTxt_Italic = ReadTruth(json, "Element_Txt_Italic");
            FTxt_Underline = ReadTruth(json, "Element_Txt_Underline");
            FTxt_Aligment = ReadInt(json, "Element_Txt_Aligment");
            FTxt_Fontsize = ReadInt(json, "Element_Txt_Fontsize");
            FTxt_FontColor = ReadInt(json, "Element_Txt_FontColor");
            FTxt_Fontname = ReadText(json, "Element_Txt_Fontname");
            FFile_AutoUpdate = ReadTruth(json, "Element_AutoUpdate");
            break;
        case 4:
            FEffection = ReadInt(json, "Element_Effection");
            SetSpeed(ReadInt(json, "Element_Speed"));
            SetInterval(ReadInt(json, "Element_Interval"));
            FGifwidth = ReadInt(json, "Element_GifWidth");
            FGifheight = ReadInt(json, "Element_GifHeight");
            FGifDelay = ReadInt(json, "Element_GifDelay");
            FGifCount = ReadInt(json, "Element_GifCount");
            break;
        case 6:
            FEffection = ReadInt(json, "Element_Effection");
            FVloumn = ReadInt(json, "Element_Vloumn");
            FURLDuartion = ReadText(json, "Element_Duartion");
            FURLDuartionbool = ReadTruth(json, "Element_DuartionBool");
            FVideoaplha = ReadInt(json, "Element_Videoaplha");
            FFileWidth = ReadInt(json, "Element_Videowidth");
            FFileHeight = ReadInt(json, "Element_Videoheight");
            break;
        case 7:
            FIEX = ReadInt(json, "Element_IEX");
            FIEY = ReadInt(json, "Element_IEY");
            FIEW = ReadInt(json, "Element_IEW");
            FIEH = ReadInt(json, "Element_IEH");
            FIEScale = ReadInt(json, "Element_IEScale");
            SetInterval(ReadInt(json, "Element_Interval"));
            break;
        case 1:
        case 3:
        case 8:
        case 9:
        case 11:
            FEffection = ReadInt(json, "Element_Effection");
            SetStunt(ReadInt(json, "Element_Stunt"));
            SetDirection(ReadInt(json, "Element_Direct"));
            SetMaskfile(ReadText(json, "Element_MaskName"));
            SetInterval(ReadInt(json, "Element_Interval"));
            SetSpeed(ReadInt(json, "Element_Speed"));
            FFile_AutoUpdate = ReadTruth(json, "Element_AutoUpdate");
            break;
        default:
            break;
    }
}

}  // namespace kav::model
