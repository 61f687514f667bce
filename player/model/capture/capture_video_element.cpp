/*
 * Turns a capture element into its project JSON text and back, and registers the kind with the
 * element factory. Saving writes the identity block, a fixed style key and then a field list;
 * reading runs the same field list over parsed JSON.
 */
#include "player/model/capture/capture_video_element.h"

#include "platform/win/gettext.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/project_json.h"

namespace kav::model {

// Self is const when writing and non-const when reading, so a key added here is saved and loaded
// together. The chain order is the key order of the saved text.
template <class Self, class Io>
void TMCaptureVideo::ObjectFields(Self& c, Io& io) {
    io.Int("Element_VideoInputindex", c.FVideoInputindex)
        .Int("Element_AudioInputindex", c.FAudioInputindex)
        .Int("Element_TVInput", c.FTVInput)
        .Int("Element_TVChannel", c.FTVChannel)
        .Int("Element_VideoPixel", c.FVideoPixel)
        .Truth("Element_VideoAspect", c.FVideoAspect)
        .Text("Element_TVFormats", c.FTVFormats)
        .Text("Element_VideoInputname", c.FVideoInputname)
        .Text("Element_AudioInputname", c.FAudioInputname)
        .Truth("Element_AudioInternal", c.FInternalAudio);
}

std::string TMCaptureVideo::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    w.Int("Element_Style", 0);
    ObjectFields(*this, w);
    return w.Finish();
}

void TMCaptureVideo::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMCaptureVideo::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// Keys missing from the JSON replace the defaults: reading {} leaves FTVFormats empty and
// FVideoAspect false, not "PAL_D" and true.
void TMCaptureVideo::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    JsonFieldReader reader(json);
    ObjectFields(*this, reader);
}

void RegisterCaptureVideoKind(ElementFactory& factory) {
    factory.Register(std::string(kCaptureAreaType),
                     {.number = 7,
                      .displayName = kav::win::N_("Video Card"),
                      .picture = AreaPicture::AreaName,
                      .drawnPicture = DrawnPicture::AreaName,
                      .selfContained = true,
                      .fileReferences = FileReferences::None},
                     [](StoredId id) { return std::make_unique<TMCaptureVideo>(std::move(id)); });
}

}  // namespace kav::model
