#include "player/model/capture/capture_video_element.h"

#include "player/model/core/project_json.h"

namespace kav::model {

std::string TMCaptureVideo::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    w.Int("Element_Style", 0)
        .Int("Element_VideoInputindex", FVideoInputindex)
        .Int("Element_AudioInputindex", FAudioInputindex)
        .Int("Element_TVInput", FTVInput)
        .Int("Element_TVChannel", FTVChannel)
        .Int("Element_VideoPixel", FVideoPixel)
        .Truth("Element_VideoAspect", FVideoAspect)
        .Text("Element_TVFormats", FTVFormats)
        .Text("Element_VideoInputname", FVideoInputname)
        .Text("Element_AudioInputname", FAudioInputname)
        .Truth("Element_AudioInternal", FInternalAudio);
    return w.Finish();
}

void TMCaptureVideo::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMCaptureVideo::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMCaptureVideo::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    FVideoInputindex = ReadInt(json, "Element_VideoInputindex");
    FAudioInputindex = ReadInt(json, "Element_AudioInputindex");
    FTVInput = ReadInt(json, "Element_TVInput");
    FTVChannel = ReadInt(json, "Element_TVChannel");
    FVideoPixel = ReadInt(json, "Element_VideoPixel");
    FVideoAspect = ReadTruth(json, "Element_VideoAspect");
    FTVFormats = ReadText(json, "Element_TVFormats");
    FVideoInputname = ReadText(json, "Element_VideoInputname");
    FAudioInputname = ReadText(json, "Element_AudioInputname");
    FInternalAudio = ReadTruth(json, "Element_AudioInternal");
}

void RegisterCaptureVideoKind(ElementFactory& factory) {
    factory.Register("videocard", [] { return std::make_unique<TMCaptureVideo>(); });
}

}  // namespace kav::model
