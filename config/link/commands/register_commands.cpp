// Control and status registers, the route bit and route selection.
#include "config/link/commands/command_primitives.h"
#include "config/link/commands/exchange.h"

namespace kav::link {

using detail::Exchange;

bool WriteControlRegister(TCommandCall& call, uint16_t expectedSrc, uint8_t reg, uint8_t mask, uint8_t flag,
                          uint8_t value, bool interruptible, bool staleRetry) {
    TPhy1Packet reply;
    const std::array<uint8_t, 4> data = {reg, mask, flag, value};
    return Exchange(call, expectedSrc, kCmdControlWrite, data, reply,
                    {.interruptible = interruptible, .staleRetry = staleRetry});
}

bool ReadStatusRegister(TCommandCall& call, uint16_t expectedSrc, uint8_t reg, uint8_t& value,
                        uint16_t attempts, bool staleRetry) {
    // Cleared before the exchange, so a failed read cannot leave the caller with an old value that
    // looks fresh.
    value = 0;
    TPhy1Packet reply;
    const std::array<uint8_t, 1> data = {reg};
    if (!Exchange(call, expectedSrc, kCmdStatusRead, data, reply,
                  {.staleRetry = staleRetry, .attempts = attempts}))
        return false;
    // Data holds one byte ahead of the register value. A reply of another length still returns
    // true, with value at 0.
    if (reply.DataLen() == 2) value = reply.Data()[1];
    return true;
}

// flags[i] becomes bit i, so four true flags followed by two false ones give 0x0F. The same byte
// is sent as mask and as value.
bool SetControlBits(TCommandCall& call, uint16_t expectedSrc, const std::array<bool, 6>& flags) {
    uint8_t bits = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) bits |= static_cast<uint8_t>(1u << i);
    }
    return WriteControlRegister(call, expectedSrc, kControlBitsRegister, bits, 1, bits);
}

namespace {

// The mask names the bit to change and doubles as the value that sets it; clear sends 0 under the
// same mask. Note the sense of the argument: false sets the bit.
bool WriteRegister0(TCommandCall& call, uint8_t mask, bool clear, bool interruptible) {
    return WriteControlRegister(call, kSendDeviceAddress, kRouteRegister, mask, 0, clear ? 0 : mask,
                                interruptible, false);
}

}  // namespace

bool SetRouteBit(TCommandCall& call, bool clear, bool interruptible) {
    return WriteRegister0(call, kRouteBitMask, clear, interruptible);
}

bool SetRegister0Bit4(TCommandCall& call, bool clear, bool interruptible) {
    return WriteRegister0(call, kRegister0Bit4Mask, clear, interruptible);
}

// Leaves the packet addressed to kSendDeviceAddress and the link on kSelectRouteWaitMs; a caller
// that needs its former values must restore them.
bool SelectTxcRoute(TCommandCall& call, uint8_t index, bool cascade) {
    call.packet.SetDst_addr(kSendDeviceAddress);
    call.link.nReadWaitTimeOut = kSelectRouteWaitMs;
    // The index takes bits 4 to 6 and cascade bit 7: index 2 with cascade gives 0x20 | 0x80 =
    // 0xA0. Only the low three bits of index count, so 8 selects the same as 0.
    const uint8_t value = static_cast<uint8_t>(((index & 0x07) << 4) | (cascade ? 0x80 : 0));
    return WriteControlRegister(call, kSendDeviceAddress, kControlBitsRegister, kRouteSelectMask, 0, value,
                                true, false);
}

// With neither doPulse nor doBit0 nothing is sent and the result is false.
bool WriteRegister3Bits(TCommandCall& call, uint16_t expectedSrc, bool doPulse, bool doBit0, bool bit1,
                        uint8_t bit0Value) {
    bool result = false;
    if (doPulse) {
        result = WriteControlRegister(call, expectedSrc, kRegister3, 0x02, 0, bit1 ? 0x02 : 0);
        if (!result) return false;
        if (bit1) {
            // Bit 1 was just set, and this second write takes it back to 0, which makes the pulse.
            // With bit1 false the single write of 0 is enough.
            result = WriteControlRegister(call, expectedSrc, kRegister3, 0x02, 0, 0);
            if (!result) return false;
        }
    }
    if (doBit0) result = WriteControlRegister(call, expectedSrc, kRegister3, 0x01, 0, bit0Value);
    return result;
}

}  // namespace kav::link
