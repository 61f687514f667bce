#pragma once
// The messages the streaming address dialog and the 3D dialog send to the media frame's window, with
// their records. Both are sent synchronously; a record is valid only during the send.
#include <cstdint>
#include <string>

#include "player/render/canvas/video_preview.h"

namespace kav::editors::mediadialogs {

// wParam 0 and lParam the address of a TMediaUrlRec after "Add" or "Modify"; wParam 1 after "Cancel",
// with lParam 1 in edit mode and 0 in add mode.
inline constexpr uint32_t kMsgMediaUrlResult = 4034;
// wParam 0, lParam the address of a T3DinforMsg.
inline constexpr uint32_t kMsgStereo3dSet = 2925;

// Characters of each text of TMediaUrlRec, its terminator included.
inline constexpr size_t kMediaUrlTextLength = 256;

#pragma pack(push, 1)
struct TMediaUrlRec {
    int32_t editMode = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t durationFromStream = 0;  // 1 read from the stream, 0 kept from the item
    char16_t duration[kMediaUrlTextLength] = {};
    char16_t name[kMediaUrlTextLength] = {};
    char16_t url[kMediaUrlTextLength] = {};
};
#pragma pack(pop)
static_assert(sizeof(TMediaUrlRec) == 13 + 3 * 2 * kMediaUrlTextLength);

using T3DinforMsg = kav::render::canvas::T3DinforMsg;

// The record's texts: UTF-8 in, cut to 255 UTF-16 units (never inside a surrogate pair) so that the
// terminator fits; and back to UTF-8.
void SetRecText(char16_t (&field)[kMediaUrlTextLength], const std::string& text);
std::string RecText(const char16_t (&field)[kMediaUrlTextLength]);

}  // namespace kav::editors::mediadialogs
