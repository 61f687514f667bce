#pragma once
// The video capture element ("videocard"): stores the operator's choice of capture device, input,
// size and format, TV standard and channel, audio device and fit. The capture play controller builds
// the capture from these values; the element has no still picture of its own.
#include <string_view>
#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// The type string of video capture areas.
inline constexpr std::string_view kCaptureAreaType = "videocard";

class TMCaptureVideo : public TElement {
  public:
    TMCaptureVideo() = default;
    // The same with the id a project file gives.
    explicit TMCaptureVideo(StoredId id) : TElement(std::move(id)) {}

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;
    // The element has no still picture.
    void getpngbitmap() {}

    int32_t FVideoInputindex = 0;
    std::string FVideoInputname;
    int32_t FAudioInputindex = 0;
    std::string FAudioInputname;
    int32_t FTVInput = 0;
    int32_t FTVChannel = 0;
    int32_t FVideoPixel = 0;
    bool FVideoAspect = true;
    std::string FTVFormats = "PAL_D";
    bool FInternalAudio = false;

  private:
    std::string ObjectText(bool compare) const;
    // The keys after "Element_Style" with their fields, for the writer and the reader alike.
    template <class Self, class Io>
    static void ObjectFields(Self& self, Io& io);
};

// Registers the kind under its area type string "videocard".
void RegisterCaptureVideoKind(ElementFactory& factory);

}  // namespace kav::model
