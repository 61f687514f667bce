/*
 * Translates between the USB register and the player panel in both directions. LoadFromDevice
 * decodes the USBDisk word of the device record into a status text, a playing flag and a play
 * mode; PressKey and ChooseMode encode a new word and hand it to Write, which queues it for the
 * worker. The two writing calls leave view_ alone, so a caller has to run LoadFromDevice again
 * after the next read-back to see their effect.
 */
#include "config/videoproc/ui/usbplayback/usb_playback_presenter.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/common/send_type.h"

namespace kav::vp {
namespace {

// The one generation that plays from USB.
constexpr std::uint16_t kUsbProtocol = 3;
// The play-mode menu's writes carry this sign: the worker applies them as a mode, not a key.
constexpr std::uint16_t kModeSign = 1;

std::string Joined(const char* verb, const char* object) {
    return Tr(verb) + " " + Tr(object);
}

}  // namespace

TQIVUsbPresenter::TQIVUsbPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

bool TQIVUsbPresenter::LoadFromDevice() {
    const TQIVUsbView before = view_;
    const cfg::TQIV_para* rec = env_.DeviceRecord();
    const std::uint16_t usb = rec != nullptr ? rec->USBDisk : 0;
    const std::uint16_t state = usb & kQIVUsbStateMask;
    view_.playing = (usb & kQIVUsbDiskPresent) != 0 && state == kQIVUsbPlaying;
    // A missing disk outranks the state bits, and a missing record counts as 0, so both show the
    // connection text.
    if ((usb & kQIVUsbDiskPresent) == 0)
        view_.status = Tr("USB connection...");
    else if (state == kQIVUsbPlaying)
        view_.status = Tr("Playing");
    else if (state == kQIVUsbPaused)
        view_.status = Tr("Pause play");
    else
        view_.status = Tr("Stop play");
    // With USBDisk 0xA010 the disk is present, the state is playing and (0xA010 >> 3) & 3 gives 2,
    // the full loop.
    view_.playMode = (usb >> 3) & 3;
    return view_ != before;
}

bool TQIVUsbPresenter::Write(std::uint16_t value, std::uint16_t specialSign, const std::string& text) {
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    // The working copy supplies the device address, so without it there is nothing to send to.
    if (rec == nullptr) return false;
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, kQIVUsbAddress, value,
                                         QIVDeviceAddressOf(*rec), env_.ApplyAll(), specialSign);
}

bool TQIVUsbPresenter::PressKey(TQIVUsbKey key) {
    if (env_.dispatcher.LinkBusy()) return false;
    if (env_.shared.Profile().QIV_Protocol != kUsbProtocol) return false;
    const cfg::TQIV_para* rec = env_.DeviceRecord();
    const std::uint16_t usb = rec != nullptr ? rec->USBDisk : 0;
    TQIVUsbKeyCode code = TQIVUsbKeyCode::Stop;
    std::string text;
    switch (key) {
        case TQIVUsbKey::Stop:
            text = Joined("Stop", "USB broadcast");
            break;
        case TQIVUsbKey::PlayPause:
            // Paused and stopped both lead to Play; the key becomes Pause just while the read-back
            // says playing.
            if ((usb & kQIVUsbStateMask) == kQIVUsbPlaying) {
                code = TQIVUsbKeyCode::Pause;
                text = Joined("Pause", "USB broadcast");
            } else {
                code = TQIVUsbKeyCode::Play;
                text = Joined("Play", "USB file");
            }
            break;
        case TQIVUsbKey::Last:
            code = TQIVUsbKeyCode::Last;
            text = TrFormat("Switch to %s", "Last song");
            break;
        case TQIVUsbKey::Next:
            code = TQIVUsbKeyCode::Next;
            text = TrFormat("Switch to %s", "Next song");
            break;
    }
    // The mask drops the state and disk bits but keeps the mode, which a key would otherwise
    // reset: 0xA010 with Pause gives 0x10 | 3 = 0x13.
    const auto value = static_cast<std::uint16_t>((usb & kQIVUsbModeMask) | static_cast<std::uint16_t>(code));
    return Write(value, 0, text);
}

bool TQIVUsbPresenter::ChooseMode(TQIVUsbPlayMode mode) {
    if (env_.dispatcher.LinkBusy()) return false;
    if (env_.shared.Profile().QIV_Protocol != kUsbProtocol) return false;
    const auto item = static_cast<std::size_t>(mode);
    // Multiplying by 8 moves the item to bits 3-4, leaving the key bits zero: Random, item 3, is
    // written as 24 and decodes to 3 again.
    return Write(static_cast<std::uint16_t>(item * 8), kModeSign,
                 TrFormat("Switch to %s", kQIVUsbPlayModeItems[item]));
}

}  // namespace kav::vp
