#pragma once
// Results of a link operation or controller command. The ordinals are exchanged by value; 20 is unused.
#include <cstdint>

namespace kav::cfg {

enum TSendResult : uint8_t {
    seOK = 0,                   // success
    seOpenCommError = 1,        // the serial port, adapter or socket could not be opened
    seSocketError = 2,          // socket failure
    seSendError = 3,            // sending failed
    SeNoAnswer = 4,             // no reply
    seAnswerError = 5,          // malformed reply
    seSrcAddrError = 6,         // reply source address wrong
    seDstAddrError = 7,         // reply destination address wrong
    seVersionError = 8,         // reply protocol version wrong
    seSequenceNumberError = 9,  // reply sequence number wrong
    seCommandGroupError = 10,   // reply command group wrong
    seCommandError = 11,        // reply command wrong
    seNoneSerialProt = 12,      // no serial port
    seUnCompatbile = 13,        // controller not compatible
    seNoRxc = 14,               // no receiving card found
    seNoMuli = 15,              // no multi-function card found
    seSearchError = 16,         // search failed
    seBusy = 17,                // the link is busy with another request
    seNoFirmware = 18,          // no firmware
    SeNoScreen = 19,            // no screen configured
    SeRxcVersionHighRefreshUnCompatbile =
        21,                       // receiving-card firmware does not match the high-refresh setting
    SeUnknowntype = 22,           // unknown controller type
    seNoSupport = 23,             // not supported by the controller
    seOnlyPC = 24,                // only available from the PC
    seReSendCount_overflow = 25,  // the resend limit was reached
    seFPGA_Manual_Restart = 26,   // the card must be powered off and on again
    seqivRefresheErr = 27,        // video processor: refresh failed
    seqivSetupErr = 28,           // video processor: setting failed
    seqivBusyErr = 29,            // video processor busy
    seUnableSetup = 30,           // the setting cannot be applied
    seQIVTypeErr = 31,            // video processor of another type
    seQIVReadErr = 32,            // video processor: read failed
    seNoFindCascade = 33,         // no cascaded video processor found
    seQIVCountErr = 34,           // wrong number of video processors
};

// True for the causes of a failed exchange with a controller: the link could not be used, or the
// reply was missing or wrong.
constexpr bool IsExchangeFailure(TSendResult result) {
    return result == seOpenCommError || result == seSocketError ||
           (result >= SeNoAnswer && result <= seCommandError);
}

// True for the ordinals that name a result (20 and values above 34 do not).
constexpr bool IsSendResult(int value) {
    return value >= 0 && value <= 34 && value != 20;
}

}  // namespace kav::cfg
