/*
 * Brings up a connection in a fixed order: identify device 1, look up its model, search for
 * cascaded devices, check that setting is allowed, then read parameters and schedules. The model
 * found for device 1 governs the rest, including the parameter count and whether a cascade or
 * schedule exists. Errors before the reading phase end the task through Fail, while a failed read
 * is remembered and the remaining devices are still read. Records are reported as they arrive, so
 * the window may already hold some when the task returns false.
 */
#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"

#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {
namespace {

// One step for identification and four for a device's reads make 5 with a single device. Keep this
// in line with the Step calls in the task.
constexpr std::uint32_t kConnectSteps = 5;

// The hint after a failed identification of device 1, by link kind; none for an unknown kind.
std::string LinkHint(cfg::QIV_Comm_Mode mode) {
    switch (mode) {
        case cfg::Serial_connect:
            return TrFormat("Please check whether the serial port is connected to a %s or restart the %s!",
                            kDeviceWord);
        case cfg::Net_connect:
            return TrFormat("Please check whether the ethernet is connected to a %s or restart the %s!",
                            kDeviceWord);
        case cfg::WIFI_connect:
            return TrFormat("Please check whether the WiFi is connected to a %s or restart the %s!",
                            kDeviceWord);
    }
    // An empty hint tells the caller to keep the message left in the call's status.
    return {};
}

// Shows the text, records the code in the link and returns false, so that an error path can be a
// single return statement.
bool Fail(TQIVCall& call, cfg::TSendResult code, std::string text) {
    call.Say(std::move(text));
    call.link.SendResult = code;
    return false;
}

}  // namespace

// Zero marks a generation that cannot be read, and the connection task then stops. The task passes
// the count on as 8 bits, so a new entry must not exceed 255.
std::uint16_t QIVParameterCount(std::uint16_t protocol) {
    switch (protocol) {
        case 0:
            return 69;
        case 1:
        case 2:
            return 172;
        case 3:
            return 192;
        default:
            return 0;
    }
}

bool RunQIVConnectTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    const std::string& text = request.MessageStr;
    const std::string succeeded = Tr(kSucceeded);
    call.status.bMessageExist = false;
    bool result = true;
    bool setupAllowed = true;
    TQIVSteps steps(call, kConnectSteps);

    // Device 1.
    cfg::tag_QIVVersion first;
    call.AddressDevice(1);
    // Device 1 must be there, so it gets one further attempt and its result texts are shown; the
    // cascade search below uses neither.
    const bool answered = blocks.identify(call, QIVDeviceAddress(1), text, first, true, 1);
    steps.Step();
    if (!answered) {
        std::string message = call.status.szMessagestr;
        if (const std::string hint = LinkHint(call.link.QIV_Comm_Mode); !hint.empty())
            message = text + Tr(kFailed) + " " + hint;
        return Fail(call, cfg::seQIVTypeErr, message);
    }

    // Its model.
    const TQIVModelFacts model = blocks.lookUpModel(first.QIV_Type);
    const std::string unknownModel =
        TrFormat("Unable to identify the %s model, please update the software!", kDeviceWord);
    if (!model.found) return Fail(call, cfg::seQIVTypeErr, unknownModel);
    first.Cascade_Enable = model.cascadeEnable;
    const std::uint16_t parameterCount = QIVParameterCount(model.protocol);
    // A model that is in the catalog but has an unsupported protocol is treated like an unknown
    // one.
    if (parameterCount == 0) return Fail(call, cfg::seQIVTypeErr, unknownModel);

    call.status.szMessagestr = text + succeeded;
    // Records sent to the window carry the device number, not the address from QIVDeviceAddress
    // used on the link; this replaces whatever the identify block stored.
    first.Address = 1;
    SendQIVDataReport(call, QIVReport_Device, first);
    // Only noted here, so that cascaded devices are still searched for and reported before the
    // task refuses.
    if (!first.Setup_Enable) setupAllowed = false;

    // Devices cascaded behind it; a number that does not answer leaves a gap and the search goes on.
    std::vector<std::uint8_t> devices = {1};
    if (model.cascadeEnable) {
        for (std::uint32_t n = 2; n <= model.cascadeMaxNum; ++n) {
            // Device numbers are 8 bits wide, so cascadeMaxNum has to stay within 255 for them to
            // remain distinct.
            const auto number = static_cast<std::uint8_t>(n);
            cfg::tag_QIVVersion cascaded;
            call.AddressDevice(number);
            if (blocks.identify(call, QIVDeviceAddress(number), text, cascaded, false, 0)) {
                // Parameters are later read from each device with the count and type of device 1,
                // so a different type cannot be carried along and ends the task.
                if (cascaded.QIV_Type != first.QIV_Type) {
                    return Fail(
                        call, cfg::seQIVTypeErr,
                        TrFormat("Unable to support cascading %s of different versions. Please disconnect "
                                 "from different %s before reconnecting!",
                                 kDevicesWord));
                }
                devices.push_back(number);
                cascaded.Address = number;
                SendQIVDataReport(call, QIVReport_CascadeDevice, cascaded);
                if (!cascaded.Setup_Enable) setupAllowed = false;
            } else {
                // An absent device is no failure: `result` stays true and the number is simply not
                // added to `devices`.
                call.link.SendResult = cfg::seNoFindCascade;
            }
            steps.Step();
        }
        call.status.szMessagestr = text + succeeded;
        // Takes the search steps back out of the progress. With cascadeMaxNum 4 the loop made
        // three steps, and done + 1 - 4 is three less than done. The signed type keeps the
        // subtraction from wrapping.
        steps.Set(static_cast<std::int64_t>(steps.done()) + 1 - model.cascadeMaxNum);
    } else {
        steps.Report();
    }

    // Checked once the search is over: one device without setup permission blocks the whole group,
    // and no parameters are read.
    if (!setupAllowed) {
        call.link.SendResult = cfg::seUnableSetup;
        steps.Set(kConnectSteps);
        return Fail(call, cfg::seUnableSetup,
                    TrFormat("The current version of %s cannot set parameters, please upgrade to the latest "
                             "version!",
                             kDevicesWord));
    }

    // Every device's parameters and schedule. A failed read does not stop the others; its code is
    // given back at the end, since the exchanges that follow leave seOK in the link.
    for (const std::uint8_t d : devices) {
        call.AddressDevice(d);
        cfg::tag_QIVParameters params;
        if (blocks.queryParameters(call, QIVDeviceAddress(d), 0, static_cast<std::uint8_t>(parameterCount),
                                   params)) {
            // The type and device number are filled in here, after the read, so that the window
            // can assign the block to its device.
            params.QIV_Type = model.type;
            params.Address_No = d;
            SendQIVDataReport(call, QIVReport_Parameters, params);
        } else {
            result = false;
            call.link.SendResult = cfg::seQIVReadErr;
        }
        steps.Step();
        steps.Step();  // the connection reads neither EDID nor crop settings
        steps.Step();
        if (model.enableSchedule) {
            call.AddressDevice(d);
            cfg::tag_QIVSchedule schedule;
            if (blocks.readSchedule(call, QIVDeviceAddress(d),
                                    TrFormat("Read the scheduled tasks from %s", kDeviceWord), schedule)) {
                schedule.QIV_Type = model.type;
                schedule.Address_No = d;
                SendQIVDataReport(call, QIVReport_Schedule, schedule);
            } else {
                result = false;
                call.link.SendResult = cfg::seQIVReadErr;
            }
        }
        // Counted for a model without a schedule too, so that each device takes four steps.
        steps.Step();
    }

    // With several devices the four steps each add up to more than kConnectSteps, so the progress
    // is set to its end value explicitly.
    if (model.cascadeEnable) steps.Set(kConnectSteps);
    call.Say(text + succeeded);
    if (!result) call.link.SendResult = cfg::seQIVReadErr;
    return result;
}

}  // namespace kav::vp
