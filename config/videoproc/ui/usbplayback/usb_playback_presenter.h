#pragma once
// The state half of the "USB setting" panel: the player keys and the play-mode menu of a video
// processor that plays media files from a USB disk (protocol 3), each one write of the USB register,
// and the playing state shown from the device's last read-back. No widgets: the panel shows view()
// after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <string>

#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// The USB register (USBDisk): bits 0-2 take a key, bits 3-4 hold the play mode, bits 13-14 the
// playing state, bit 15 a disk present.
inline constexpr std::uint8_t kQIVUsbAddress = 67;
inline constexpr std::uint16_t kQIVUsbModeMask = 0xF8;
inline constexpr std::uint16_t kQIVUsbStateMask = 0x6000;
inline constexpr std::uint16_t kQIVUsbPlaying = 0x2000;
inline constexpr std::uint16_t kQIVUsbPaused = 0x4000;
inline constexpr std::uint16_t kQIVUsbDiskPresent = 0x8000;

// The keys of rztlbr_USB.
enum class TQIVUsbKey : std::uint8_t { Last, PlayPause, Next, Stop };
// The key codes written in bits 0-2.
enum class TQIVUsbKeyCode : std::uint8_t { Stop = 1, Play = 2, Pause = 3, Last = 4, Next = 5 };

// The items of advpmn_USB_Play (mode value = item x 8).
enum class TQIVUsbPlayMode : std::uint8_t { Normal = 0, SingleLoop = 1, FullLoop = 2, Random = 3 };
inline constexpr std::array<const char*, 4> kQIVUsbPlayModeItems = {"Normal play", "Single loop play",
                                                                    "Full loop play", "Random play"};

struct TQIVUsbView {
    std::string status;  // edt_USB_Status
    bool playing = false;
    int playMode = 0;  // TQIVUsbPlayMode of the read-back

    bool operator==(const TQIVUsbView&) const = default;
};

class TQIVUsbPresenter {
  public:
    explicit TQIVUsbPresenter(TQIVPageEnvironment env);

    // The state of the current device's read-back; true when the view changed.
    bool LoadFromDevice();
    // A key: the mode of the read-back joined with the key's code. Nothing changes here: the state
    // shown follows the next read-back.
    bool PressKey(TQIVUsbKey key);
    // A play mode of the menu.
    bool ChooseMode(TQIVUsbPlayMode mode);

    const TQIVUsbView& view() const { return view_; }

  private:
    bool Write(std::uint16_t value, std::uint16_t specialSign, const std::string& text);

    // User-interface thread.
    TQIVPageEnvironment env_;
    TQIVUsbView view_;
};

}  // namespace kav::vp
