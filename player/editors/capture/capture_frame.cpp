/*
 * Keeps the first element of a capture area and the view of its frame in step. showdevicelist
 * stores the computer's devices, addcontent binds an element and fits its stored choices to those
 * devices, and the change handlers then write each accepted choice to both element and view. The
 * device list has to be given before an area is bound, because a new list does not refit the bound
 * element. In the view, an index of -1 means that nothing is selected.
 */
#include "player/editors/capture/capture_frame.h"

#include <algorithm>

#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"

namespace kav::editors::capture {

using kav::model::TMCaptureVideo;

namespace {

// The name of the element an empty capture area gets.
constexpr const char* kNewElementName = "视频采集1";

// Signed, so that stored indexes, which may be negative, compare correctly with it.
int Size(const std::vector<std::string>& list) {
    return static_cast<int>(list.size());
}

}  // namespace

// Names are added in device order, so a position in a box is also the index into devices_.
void CaptureFrame::showdevicelist(kav::model::CaptureDeviceLists devices) {
    devices_ = std::move(devices);
    view_.videoNames.clear();
    view_.audioNames.clear();
    view_.sources.clear();
    view_.standards.clear();
    view_.enabled = !devices_.video.empty();
    if (!view_.enabled) {
        // Without a video device the audio list stays empty too.
        devices_.audio.clear();
        return;
    }
    for (const auto& device : devices_.video)
        view_.videoNames.push_back(device.szName);
    for (const auto& device : devices_.audio)
        view_.audioNames.push_back(device.szName);
}

// `index` and `name` refer to the element's own fields, so a correction made here is stored at
// once. The return value is the place to show, or -1 for an empty list. With devices A and B, a
// stored 1 and "B" returns 1; with A and C it returns 0 and the name stays "B".
int CaptureFrame::SelectDevice(const std::vector<kav::model::TCaptureDevice>& list, int32_t& index,
                               std::string& name) {
    // An empty list has nothing to choose: the stored device is kept for when it comes back.
    if (list.empty()) return -1;
    if (!name.empty() && index >= 0 && index < static_cast<int32_t>(list.size())) {
        if (list[static_cast<size_t>(index)].szName == name) return index;
        // Another device sits at that place now: show the first, keeping the stored name.
        index = 0;
        return 0;
    }
    // Reached when no name is stored or the index lies outside the list. Here the first device's
    // name is stored as well.
    index = 0;
    name = list.front().szName;
    return 0;
}

void CaptureFrame::addcontent(kav::model::TElementContainer* area) {
    // Unbound first, so a null area, a failed creation or an element of another kind leaves the
    // change handlers without effect.
    FMCapture = nullptr;
    view_.bound = false;
    if (!area) return;
    if (area->ElementList.empty()) {
        if (auto* added =
                area->AddItem(kNewElementName, kav::model::kCaptureAreaType, area->ECuniqulid(), "")) {
            added->SetFileName(added->ElementName);
            FMCapture = dynamic_cast<TMCaptureVideo*>(added);
        }
    } else {
        FMCapture = dynamic_cast<TMCaptureVideo*>(area->ElementList.front().element.get());
    }
    if (!FMCapture) return;
    view_.bound = true;
    TMCaptureVideo& e = *FMCapture;
    area->SetSelElementName(e.Uniqulid());
    view_.channel = e.FTVChannel;
    view_.ratio = static_cast<int>(e.FVideoAspect ? CaptureRatio::Aspect : CaptureRatio::Stretch);
    view_.internalAudio = e.FInternalAudio;
    view_.audioIndex = SelectDevice(devices_.audio, e.FAudioInputindex, e.FAudioInputname);
    view_.videoIndex = SelectDevice(devices_.video, e.FVideoInputindex, e.FVideoInputname);
    // Must come before the checks below, since it fills the source, size and standard lists they
    // compare with.
    changevideodevice(view_.videoIndex);
    // Without a video device the stored source, size and standard stay as they are.
    if (view_.videoIndex < 0) return;
    // A place the device does not offer is reset in the element too: a stored 3 with two sources
    // becomes 0.
    if (e.FTVInput < 0 || e.FTVInput >= Size(view_.sources)) e.FTVInput = 0;
    view_.sourceIndex = view_.sources.empty() ? -1 : e.FTVInput;
    if (e.FVideoPixel < 0 || e.FVideoPixel >= Size(view_.sizes)) e.FVideoPixel = 0;
    view_.sizeIndex = view_.sizes.empty() ? -1 : e.FVideoPixel;
    SelectStandard(e.FTVFormats);
}

// Needs a bound element and the current device's standards already in the view; both callers see
// to that. `wanted` may be the element's own FTVFormats, so it is not read again once that field
// has been overwritten.
void CaptureFrame::SelectStandard(const std::string& wanted) {
    const auto found = std::find(view_.standards.begin(), view_.standards.end(), wanted);
    if (found != view_.standards.end()) {
        view_.standardIndex = static_cast<int>(found - view_.standards.begin());
        FMCapture->FTVFormats = wanted;
        return;
    }
    view_.standardIndex = view_.standards.empty() ? -1 : 0;
    FMCapture->FTVFormats = view_.standards.empty() ? std::string() : view_.standards.front();
}

// Changes only the view. The lists are emptied before the index is checked, so an invalid index
// leaves no choices of the previous device behind.
void CaptureFrame::changevideodevice(int index) {
    view_.sources.clear();
    view_.sizes.clear();
    view_.standards.clear();
    view_.sourceIndex = view_.sizeIndex = view_.standardIndex = -1;
    if (index < 0 || index >= static_cast<int>(devices_.video.size())) return;
    const kav::model::TCaptureDevice& device = devices_.video[static_cast<size_t>(index)];
    view_.sources = device.szvsource;
    view_.sizes = device.szsizeformat;
    view_.standards = device.szstandsource;
}

void CaptureFrame::cmbVideoInputChange(int index) {
    if (!FMCapture || index < 0 || index >= static_cast<int>(devices_.video.size())) return;
    changevideodevice(index);
    TMCaptureVideo& e = *FMCapture;
    e.FVideoInputindex = index;
    e.FVideoInputname = devices_.video[static_cast<size_t>(index)].szName;
    changeindex = index;
    view_.videoIndex = index;
    // Source and size are places in the previous device's lists and mean nothing for the new one,
    // so both start again at the first entry.
    e.FTVInput = 0;
    e.FVideoPixel = 0;
    view_.sourceIndex = view_.sources.empty() ? -1 : 0;
    view_.sizeIndex = view_.sizes.empty() ? -1 : 0;
    // Takes the default standard if the device offers it, otherwise its first one, or an empty
    // text if it has none.
    SelectStandard(kDefaultStandard);
}

void CaptureFrame::cmbTVInputChange(int index) {
    if (!FMCapture || index < 0 || index >= Size(view_.sources)) return;
    FMCapture->FTVInput = index;
    view_.sourceIndex = index;
}

void CaptureFrame::cmbInputSizeChange(int index) {
    if (!FMCapture || index < 0 || index >= Size(view_.sizes)) return;
    FMCapture->FVideoPixel = index;
    view_.sizeIndex = index;
}

// Unlike the other boxes, an index outside the list is not ignored: it clears the stored standard.
void CaptureFrame::cmbTVFormatsChange(int index) {
    if (!FMCapture) return;
    const bool inside = index >= 0 && index < Size(view_.standards);
    FMCapture->FTVFormats = inside ? view_.standards[static_cast<size_t>(index)] : std::string();
    view_.standardIndex = inside ? index : -1;
}

void CaptureFrame::ComboBox1Change(int index) {
    if (!FMCapture || index < 0 || index > 1) return;
    FMCapture->FVideoAspect = index == static_cast<int>(CaptureRatio::Aspect);
    view_.ratio = index;
}

// Place and name are stored together, because SelectDevice needs both to notice that another
// device has taken the place.
void CaptureFrame::cmbAudioInputChange(int index) {
    if (!FMCapture || index < 0 || index >= static_cast<int>(devices_.audio.size())) return;
    FMCapture->FAudioInputindex = index;
    FMCapture->FAudioInputname = devices_.audio[static_cast<size_t>(index)].szName;
    view_.audioIndex = index;
}

void CaptureFrame::CheckBox1Click(bool checked) {
    if (!FMCapture) return;
    FMCapture->FInternalAudio = checked;
    view_.internalAudio = checked;
}

// The channel is the index itself, and only negative values are refused.
void CaptureFrame::cmbTVChannelChange(int index) {
    if (!FMCapture || index < 0) return;
    FMCapture->FTVChannel = index;
    view_.channel = index;
}

}  // namespace kav::editors::capture
