#pragma once
// The three small module sends of a screen: the driver chip's register block, the data and OE
// polarity, and the RGB multiplexing byte. Each writes its block to the screen's receiving cards (the
// port at once with one screen, card by card otherwise), ends each port with a control write, and
// saves the written blocks to flash when asked.
#include <cstdint>

#include "config/link/screensend/scan_send.h"

namespace kav::link {

enum class TModuleSend : uint8_t {
    Pwm,     // the register block at 960; control bits 4 and 5
    DaOe,    // OE then DA at block 0, address 3; control bit 0
    RgbMux,  // the packed multiplexing byte at block 0, address 16; control bit 0
};

// The card level: the block to the addressed card (or the port broadcast), replies from `expectedSrc`.
bool WriteModuleSendCard(TCommandCall& call, TModuleSend kind, const TScreenSendArgs& args,
                         uint16_t expectedSrc, bool showProgress);
// The port level.
bool SendModuleSendToPort(TCommandCall& call, TModuleSend kind, const TScreenSendArgs& args,
                          const cfg::tag_PortCardInfo& port);
// The screen level: SendPwmParameters, SendDaOePolarity and SendRgbMux by `kind`.
bool SendModuleSend(TCommandCall& call, const TControllerLookup& catalog, TModuleSend kind,
                    const TScreenSendArgs& args);

}  // namespace kav::link
