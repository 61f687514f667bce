#pragma once
// Converting office documents with LibreOffice run headless: a Word file or workbook becomes HTML
// that the rich-text engine reads. Each conversion uses its own LibreOffice profile folder, so it
// neither meets a running LibreOffice of the user nor leaves settings behind.
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/win/clock.h"

namespace kav::foundation {

enum class ConversionStatus { Done, ConverterMissing, Failed };

struct ConversionResult {
    ConversionStatus status = ConversionStatus::Failed;
    std::filesystem::path output;  // the converted file when Done
    std::string message;           // why it failed, for the log
};

struct OfficeConversion {
    std::filesystem::path program;  // soffice; empty means no converter installed
    std::chrono::milliseconds timeout{std::chrono::minutes(2)};
};

// Converts `input` into `outputFolder` with the LibreOffice filter `target` (for example "html" or
// "html:HTML (StarCalc)"), giving the file of the input's base name and `extension` there. Waits at
// most `timeout` on `clock`; a conversion that takes longer is ended and counts as failed. A converter
// that ends abnormally (by a signal or a non-zero exit code) is started once more within that time.
ConversionResult ConvertOfficeFile(const OfficeConversion& converter, const std::filesystem::path& input,
                                   const std::filesystem::path& outputFolder, const std::string& target,
                                   const std::string& extension, win::Clock& clock = win::SystemClock());

// The message given when no converter is installed.
std::string ConverterMissingMessage();

}  // namespace kav::foundation
