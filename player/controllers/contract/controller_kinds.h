#pragma once
// The kind codes under which the renderer files its area controllers, chosen by the element type of
// the area, and the numbers of the internal messages that controllers, their threads and the video
// texture exchange.
#include <cstdint>
#include <string_view>

namespace kav::controllers {

inline constexpr std::string_view kKindPicText = "1";
inline constexpr std::string_view kKindScroll = "2";
inline constexpr std::string_view kKindDatetime = "3";
inline constexpr std::string_view kKindVideoCapture = "4";
inline constexpr std::string_view kKindArtText = "5";
inline constexpr std::string_view kKindSensor = "6";
inline constexpr std::string_view kKindScrollVti = "7";
inline constexpr std::string_view kKindDatabase = "8";
inline constexpr std::string_view kKindWeather = "9";
inline constexpr std::string_view kKindFlashText = "10";
inline constexpr std::string_view kKindCopyarea = "11";

// The kind code of an area's element type ("picandtext" gives "1"); empty for a type of no kind. The
// table names every kind, so a new controller needs only its factory registration.
std::string_view ControllerKindOf(std::string_view elementType);

// Single-line text controller: its watcher asks the hidden window to start the next element.
inline constexpr uint32_t kMsgNextScrollElement = 21025;
// Flash-text controller: its draw asks the hidden window to start the next element.
inline constexpr uint32_t kMsgNextFlashElement = 2106;
// To a placeholder thread's own queue: leave the placeholder loop.
inline constexpr uint32_t kMsgLeavePlaceholder = 43771;
// To a controller's hidden window from one of its threads: run a call on the main thread and answer
// when it has run (the call's address is in wParam).
inline constexpr uint32_t kMsgRunOnMainThread = 43780;

}  // namespace kav::controllers
