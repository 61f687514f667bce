/*
 * Checks, sends and words the controller operations. An operation first makes sure that the
 * library and the entry points it needs are there, then, if it sends to the cards, that
 * `HostState::connected` is set, and only then calls the library. The searches set `connected`, so
 * one has to succeed, or a callback report the link, before a send gets through. Outcomes go into
 * `HostState::success` and into a text: a plain string is fixed in the language of the moment,
 * while a `LocalText` keeps the result code and is worded anew at each call.
 */
#include "player/foundation/binding/operator_operations.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <thread>
#include <vector>

#include "platform/win/gettext.h"
#include "player/foundation/usbserial/usb_serial_ports.h"

namespace kav::foundation {

using win::_;
using win::N_;

namespace {

// Stands in every reading until its sensor answers. It is not passed through the catalog here.
constexpr const char* kUnknownReading = "Unknow";

// Puts a space before a piece only once there is text, so an empty first piece leaves no leading
// space.
std::string Join(std::initializer_list<std::string> pieces) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (!text.empty()) text += ' ';
        text += piece;
    }
    return text;
}

// Text the library wrote into a caller buffer, its length clamped to the buffer.
std::string TextOf(const std::vector<char>& buffer, std::int32_t length) {
    // A negative length becomes 0 and gives an empty string; one beyond the buffer is cut to the
    // buffer's size, so the copy never reads past its end.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(buffer.size())));
    return std::string(buffer.data(), count);
}

// "hh:mm" into hour and minute; false when either part is not a whole number.
bool ParseSlotTime(const std::string& text, std::int32_t& hour, std::int32_t& minute) {
    // "8:05" gives 8 and 5. Ranges are not checked, so "25:70" passes as 25 and 70. The hour may
    // already be written when the minute fails, so the outputs count only when the result is true.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    auto parse = [](std::string_view part, std::int32_t& out) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        // `from_chars` stops at the first character that is no digit, so the end is compared too:
        // "12:3x" reads 3 but stops before the x and is turned down.
        return error == std::errc{} && end == part.data() + part.size() && !part.empty();
    };
    return parse(std::string_view(text).substr(0, colon), hour) &&
           parse(std::string_view(text).substr(colon + 1), minute);
}

// The operator thread of one screen power operation: created, started, waited for and freed by the
// operation that needs it.
struct TqyconfigOperatorThread {
    std::int32_t f_operid = 0;
    // Only chooses the label: 0 gives the software wording, any other value the timing wording.
    // The library never receives it.
    std::int32_t f_mode = 0;
    LocalText f_result;
    bool f_sresult = false;
    // Goes to the library and also chooses the label: 0 is off, anything else is on.
    std::int32_t f_value_a = 0;
};

}  // namespace

std::int32_t LightPercentToLevel(std::int32_t percent) {
    if (percent < 0 || percent > kHighestLightPercent) return 0;
    // Adding half the divisor before the integer division rounds to the nearest level: 53 % gives
    // (848 + 50) / 100 = 8, and 54 % gives (864 + 50) / 100 = 9.
    const std::int32_t nearest =
        (percent * kHighestBrightLevel + kHighestLightPercent / 2) / kHighestLightPercent;
    // From 0 to 3 % the division gives 0, which lies below the library's range, so it is raised to
    // 1.
    return std::max(nearest, kLowestBrightLevel);
}

std::string LibraryMissingText() {
    return _(" Failed to initialize the library!");
}

// Translates at once, so the string keeps the language of this call. A result outside the listed
// ones gives an empty text.
std::string BrightnessResultText(std::int32_t result) {
    switch (result) {
        case TUNORA_DONE:
            return _("Adjust Lights successfully");
        case TUNORA_BUSY:
            return _("Is communication, please try again later");
        case TUNORA_OPEN_FAILED:
            return _("Communications failed to initialize");
        case TUNORA_NOT_FOUND:
        case TUNORA_SEND_ERROR:
        case TUNORA_REFUSED:
            return Join({_("Adjust Lights"), _("failed"), _("Did not find the receive card")});
        default:
            return {};
    }
}

// `label` is an untranslated catalog key, looked up here on each call. Passing text that is
// already translated would make the lookup use the wrong key.
std::string LabelledResultText(const std::string& label, std::int32_t result) {
    switch (result) {
        case TUNORA_DONE:
            return Join({_(label.c_str()), _("successfully")});
        case TUNORA_BUSY:
            return _("Is communication, please try again later");
        case TUNORA_OPEN_FAILED:
            return _("Communications failed to initialize");
        case TUNORA_NOT_FOUND:
        case TUNORA_SEND_ERROR:
        case TUNORA_REFUSED:
            return Join({_(label.c_str()), _("failed"), _("Did not find the receive card")});
        default:
            return {};
    }
}

// `sendCard` changes the wording only for success and for the three not-found results; busy and
// open failure read the same for both cards.
std::string SearchResultText(bool sendCard, std::int32_t result) {
    switch (result) {
        case TUNORA_DONE:
            return sendCard ? _("Find send card successfully") : _("Find receive card successfully");
        case TUNORA_BUSY:
            return _("Is communication, please try again later");
        case TUNORA_OPEN_FAILED:
            return _("Communications failed to initialize");
        case TUNORA_NOT_FOUND:
        case TUNORA_SEND_ERROR:
        case TUNORA_REFUSED:
            return sendCard ? _("Did not find the send card") : _("Did not find the receive card");
        default:
            return {};
    }
}

// Returns the catalog key, not the translation. Callers put it through `_()` when they build the
// text, which lets a stored result follow a language switch.
std::string PowerLabel(std::int32_t mode, std::int32_t value) {
    if (value == 0) return mode == 0 ? N_("Software Power Off") : N_("Timing Power Off");
    return mode == 0 ? N_("Software Power On") : N_("Timing Power On");
}

OperatorOperations::OperatorOperations(const TunoraEntryPoints* tunora, HostState& host,
                                       OperatorEnvironment environment)
    : tunora_(tunora), host_(host), environment_(std::move(environment)) {}

LocalText OperatorOperations::NotConnectedText() const {
    // The mode is read now and kept in the closure, while the translation waits for the call. A
    // later change of mode therefore leaves the card named in this text as it was.
    return [gigabit = bool(host_.gigabitMode)] {
        return gigabit ? _("Did not find the receive card") : _("Did not find the send card");
    };
}

// Logging is optional: without a log function the text just passes through.
std::string OperatorOperations::Finish(std::string text) {
    if (environment_.log) environment_.log(text);
    return text;
}

LocalText OperatorOperations::Finish(LocalText text) {
    // The text is made once for the log in the present language; the caller still gets the
    // function, which can word it again.
    if (environment_.log) environment_.log(text());
    return text;
}

// Asks the library how the controller is linked and copies the answer into the host state. Without
// the library it returns before changing any state. A mode other than the three handled here gives
// an empty text and only clears `gigabitMode`.
std::string OperatorOperations::GetSendCardLinkText() {
    if (!Loaded() || tunora_->GetTxcInfo == nullptr) return LibraryMissingText();
    // Cleared before the call and set again only in the network adapter branch, so no other
    // outcome can leave it on from an earlier link.
    host_.gigabitMode = false;
    std::int32_t mode = -1;
    std::vector<char> port(TUNORA_TEXT_BUFFER_SIZE, 0);
    std::vector<char16_t> adapter(TUNORA_TEXT_BUFFER_SIZE, 0);
    std::int32_t portLength = 0;
    std::int32_t adapterLength = 0;
    tunora_->GetTxcInfo(&mode, port.data(), static_cast<std::int32_t>(port.size()), &portLength,
                        adapter.data(), static_cast<std::int32_t>(adapter.size()), &adapterLength);

    if (mode == TUNORA_MODE_SEND_CARD || mode == TUNORA_MODE_VIDEO_PROCESSOR) {
        const std::string linkPort = TextOf(port, portLength);
        host_.setSerialPort(linkPort);
        std::string text = _("Sending card mode");
        host_.setLinkModeText(text);
        std::string typeText;
        // Finds the adapter type by comparing ports: the first kind whose device path equals the
        // link's port gives the text, and with no match the text is stored empty.
        for (const UsbSerialAdapterKind& kind : kUsbSerialAdapters) {
            const std::string adapterPort = environment_.findUsbSerialPort
                                                ? environment_.findUsbSerialPort(std::string(kind.hardwareId))
                                                : "";
            // An absent adapter also reports an empty port, so without the first test an empty
            // link port would match it and name an adapter that is not there.
            if (!linkPort.empty() && adapterPort == linkPort) {
                typeText = kind.typeText;
                break;
            }
        }
        host_.setUsbAdapterTypeText(typeText);
        host_.setGigabitAdapterName({});
        return text;
    }
    if (mode == TUNORA_MODE_NETWORK_ADAPTER) {
        host_.gigabitMode = true;
        // The length counts UTF-16 units, not bytes, and is clamped to the buffer like the serial
        // port's in `TextOf`.
        const auto length = static_cast<qsizetype>(
            std::clamp<std::int32_t>(adapterLength, 0, static_cast<std::int32_t>(adapter.size())));
        const std::string name = QString::fromUtf16(adapter.data(), length).toStdString();
        host_.setGigabitAdapterName(name);
        return _("GigE mode") + "Netword ID\xEF\xBC\x9A" + name;
    }
    return {};
}

// The shared last step of the auto, timed and manual operations. They must have checked the
// library, this entry point and the link, and set the mode and levels, since nothing is checked
// here.
std::string OperatorOperations::SendBrightness() {
    const std::int32_t result = tunora_->Send_Brightness();
    host_.success = result == TUNORA_DONE;
    return Finish(BrightnessResultText(result));
}

std::string OperatorOperations::SendAutoBrightness(std::span<const std::int32_t, 16> lightAuto) {
    if (!Loaded() || !tunora_->Set_BrightMode || !tunora_->Set_Auto_BrightLevels ||
        !tunora_->Send_Brightness) {
        host_.success = false;
        return Finish(LibraryMissingText());
    }
    if (!host_.connected) {
        host_.success = false;
        return Finish(NotConnectedText()());
    }
    // The library takes the sixteen levels as one comma-separated string, such as "1,2,3" for the
    // first three. They are passed on without a range check here.
    std::string levels;
    for (std::int32_t level : lightAuto) {
        if (!levels.empty()) levels += ',';
        levels += std::to_string(level);
    }
    // This operation selects mode 2, the timed one 1 and the manual one 0. The settings calls come
    // first and `SendBrightness` last, and its result alone decides `success`.
    tunora_->Set_BrightMode(2);
    if (environment_.log) environment_.log(levels);
    tunora_->Set_Auto_BrightLevels(levels.c_str());
    return SendBrightness();
}

std::string OperatorOperations::SendTimedBrightness(std::span<const TimedBrightnessSlot, 4> timedSlots) {
    if (!Loaded() || !tunora_->Set_BrightMode || !tunora_->Clear_TimerBright || !tunora_->Add_TimerBright ||
        !tunora_->Send_Brightness) {
        host_.success = false;
        return Finish(LibraryMissingText());
    }
    if (!host_.connected) {
        host_.success = false;
        return Finish(NotConnectedText()());
    }
    tunora_->Set_BrightMode(1);
    // A slot that is now disabled is merely skipped below, with no call to remove it, so the
    // clearing has to come before the adding.
    tunora_->Clear_TimerBright();
    for (const TimedBrightnessSlot& slot : timedSlots) {
        std::int32_t hour = 0;
        std::int32_t minute = 0;
        // The library refuses times and levels out of its range without a word; a time that is not
        // "hh:mm" at all never reaches it.
        if (slot.enabled && ParseSlotTime(slot.time, hour, minute))
            tunora_->Add_TimerBright(hour, minute, slot.level);
    }
    // Sent even when no slot was added, for example when all four are disabled.
    return SendBrightness();
}

std::string OperatorOperations::SendManualBrightness(std::int32_t level) {
    if (!Loaded() || !tunora_->Set_BrightMode || !tunora_->Set_Manual_BrightLevel ||
        !tunora_->Send_Brightness) {
        host_.success = false;
        return Finish(LibraryMissingText());
    }
    if (!host_.connected) {
        host_.success = false;
        return Finish(NotConnectedText()());
    }
    // Checked before the first library call, so a refused level such as 17 leaves the mode
    // untouched. The last pair of brackets turns the refusal into a string at once, as this method
    // returns plain text.
    if (level < kLowestBrightLevel || level > kHighestBrightLevel) return RefuseBrightLevel(level)();
    tunora_->Set_BrightMode(0);
    tunora_->Set_Manual_BrightLevel(level);
    return SendBrightness();
}

LocalText OperatorOperations::RefuseBrightLevel(std::int32_t level) {
    host_.success = false;
    // The level is captured by value because the text may be asked for long after this call has
    // returned.
    return Finish(LocalText([level] {
        return _("Adjust Lights refused: the brightness level must lie between 1 and 16") + " (" +
               std::to_string(level) + ")";
    }));
}

LocalText OperatorOperations::SendCurrentBrightness(std::int32_t level) {
    const char* const label = N_("Adjust Lights");
    if (!Loaded() || !tunora_->Send_Current_BrightLevel) {
        host_.success = false;
        return Finish(LocalText(LibraryMissingText));
    }
    if (!host_.connected) {
        host_.success = false;
        // Puts the label before the reason, giving "Adjust Lights Did not find the send card" with
        // untranslated texts. The inner function is captured as well, so both parts are translated
        // when asked.
        return Finish(LocalText([label, notConnected = NotConnectedText()] {
            return Join({_(label), notConnected()});
        }));
    }
    if (level < kLowestBrightLevel || level > kHighestBrightLevel) return RefuseBrightLevel(level);
    // One call carries the level, without the separate mode, level and send steps of
    // `SendManualBrightness`.
    const std::int32_t result = tunora_->Send_Current_BrightLevel(level);
    host_.success = result == TUNORA_DONE;
    return Finish(LocalText([label, result] { return LabelledResultText(label, result); }));
}

LocalText OperatorOperations::SendCurrentTime() {
    if (!Loaded() || !tunora_->Send_CurrentTime) {
        host_.success = false;
        return Finish(LocalText(LibraryMissingText));
    }
    if (!host_.connected) {
        host_.success = false;
        return Finish(NotConnectedText());
    }
    const std::int32_t result = tunora_->Send_CurrentTime();
    host_.success = result == TUNORA_DONE;
    return Finish(LocalText([result] { return LabelledResultText(N_("Screen correct time"), result); }));
}

// Blocks the caller until the worker has finished, then hands out its result through `text` and
// the return value. The worker writes only to `operation`; `success` and `text` are set by the
// calling thread.
bool OperatorOperations::RunScreenPowerOperation(std::int32_t mode, std::int32_t value, LocalText& text) {
    TqyconfigOperatorThread operation;
    operation.f_operid = 0;
    operation.f_mode = mode;
    operation.f_value_a = value;
    {
        // Capturing by reference holds because the `jthread` joins at the end of this block,
        // before `operation` is read or goes out of scope.
        std::jthread worker([&] {
            const std::string label = PowerLabel(operation.f_mode, operation.f_value_a);
            if (!Loaded() || !tunora_->Send_Current_BlackStatus) {
                // Here the log line carries the label while the result text does not, so this path
                // logs for itself and returns before the common log call below.
                if (environment_.log) environment_.log(_(label.c_str()) + LibraryMissingText());
                operation.f_result = LibraryMissingText;
                operation.f_sresult = false;
                return;
            }
            if (!host_.connected) {
                operation.f_result = [label, notConnected = NotConnectedText()] {
                    return Join({_(label.c_str()), notConnected()});
                };
                operation.f_sresult = false;
            } else {
                const std::int32_t result = tunora_->Send_Current_BlackStatus(operation.f_value_a);
                // Label and result are copied into the closure, since the text outlives both the
                // worker and `operation`.
                operation.f_result = [label, result] { return LabelledResultText(label, result); };
                operation.f_sresult = result == TUNORA_DONE;
            }
            if (environment_.log) environment_.log(operation.f_result());
        });
    }  // joined here
    host_.success = operation.f_sresult;
    text = operation.f_result;
    return operation.f_sresult;
}

LocalText OperatorOperations::SearchSendCard(std::int32_t mode) {
    if (!Loaded() || !tunora_->Send_Txc_SearchController) return LibraryMissingText;
    // Cleared before the search, so a failed one leaves the link down and other threads see no
    // connection while it runs. With the library missing, the earlier return keeps the old value.
    host_.connected = false;
    std::int32_t vsm = 0;
    const std::int32_t result = tunora_->Send_Txc_SearchController(mode, &vsm);
    host_.success = result == TUNORA_DONE;
    if (result == TUNORA_DONE) {
        host_.connected = true;
        // Only a successful search in mode 1 changes `vsm`; after any other search it keeps its
        // last value. A reported number other than 1 counts as no support.
        if (mode == 1) host_.vsm = vsm == 1;
    }
    return [result] { return SearchResultText(true, result); };
}

// Shares `connected` with `SearchSendCard`, so whichever search ran last decides whether the
// sending operations go ahead.
LocalText OperatorOperations::SearchReceiveCard(std::int32_t mode) {
    if (!Loaded() || !tunora_->Send_Nic_SearchController) return LibraryMissingText;
    host_.connected = false;
    const std::int32_t result = tunora_->Send_Nic_SearchController(mode);
    if (result == TUNORA_DONE) host_.connected = true;
    return [result] { return SearchResultText(false, result); };
}

TemperatureTexts OperatorOperations::ReadTemperatureTexts() {
    TemperatureTexts texts{kUnknownReading, kUnknownReading, kUnknownReading, kUnknownReading};
    if (!Loaded() || !tunora_->Show_Temperature) return texts;
    for (std::int32_t sensor : {0, 1}) {
        std::vector<char> a(TUNORA_TEXT_BUFFER_SIZE, 0);
        std::vector<char> b(TUNORA_TEXT_BUFFER_SIZE, 0);
        std::int32_t lengthA = 0;
        std::int32_t lengthB = 0;
        const std::int32_t present =
            tunora_->Show_Temperature(sensor, a.data(), static_cast<std::int32_t>(a.size()), &lengthA,
                                      b.data(), static_cast<std::int32_t>(b.size()), &lengthB);
        // Only a return of 1 counts as a reading. Otherwise this sensor's two texts stay unknown
        // and the loop still goes on to the next sensor.
        if (present != 1) continue;
        (sensor == 0 ? texts.a0 : texts.a1) = TextOf(a, lengthA);
        (sensor == 0 ? texts.b0 : texts.b1) = TextOf(b, lengthB);
    }
    return texts;
}

// Works like `ReadTemperatureTexts`, with one text per sensor: sensor 0 fills `h0` and sensor 1
// fills `h1`, and one that does not return 1 keeps the unknown text.
HumidityTexts OperatorOperations::ReadHumidityTexts() {
    HumidityTexts texts{kUnknownReading, kUnknownReading};
    if (!Loaded() || !tunora_->Show_Humidity) return texts;
    for (std::int32_t sensor : {0, 1}) {
        std::vector<char> buffer(TUNORA_TEXT_BUFFER_SIZE, 0);
        std::int32_t length = 0;
        if (tunora_->Show_Humidity(sensor, buffer.data(), static_cast<std::int32_t>(buffer.size()),
                                   &length) != 1) {
            continue;
        }
        (sensor == 0 ? texts.h0 : texts.h1) = TextOf(buffer, length);
    }
    return texts;
}

}  // namespace kav::foundation
