#include "config/api/export_operations.h"

namespace kav::api {

ExportOperations BuiltExportOperations() {
    // One line per operation as it is built: operations.SendBrightLevel = ...;
    ExportOperations operations;
    return operations;
}

std::vector<std::string_view> MissingOperations(const ExportOperations& operations) {
    std::vector<std::string_view> missing;
    const auto note = [&](bool present, std::string_view name) {
        if (!present) missing.push_back(name);
    };
    note(static_cast<bool>(operations.SendBrightLevel), "SendBrightLevel");
    note(static_cast<bool>(operations.SendScreenLock), "SendScreenLock");
    note(static_cast<bool>(operations.SendSwitchStatus), "SendSwitchStatus");
    note(static_cast<bool>(operations.SendMcuDataToAll), "SendMcuDataToAll");
    note(static_cast<bool>(operations.SaveRxcParamsToFlash), "SaveRxcParamsToFlash");
    note(static_cast<bool>(operations.DetectFirstController), "DetectFirstController");
    note(static_cast<bool>(operations.DetectReceiverCards), "DetectReceiverCards");
    note(static_cast<bool>(operations.DetectQIVController), "DetectQIVController");
    return missing;
}

}  // namespace kav::api
