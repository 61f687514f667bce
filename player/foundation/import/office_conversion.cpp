#include "player/foundation/import/office_conversion.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace kav::foundation {

std::string ConverterMissingMessage() {
    return "No document converter is installed: install LibreOffice (soffice) to import Word and Excel files";
}

ConversionResult ConvertOfficeFile(const OfficeConversion& converter, const std::filesystem::path& input,
                                   const std::filesystem::path& outputFolder, const std::string& target,
                                   const std::string& extension, win::Clock& clock) {
    if (converter.program.empty() || !std::filesystem::exists(converter.program))
        return {ConversionStatus::ConverterMissing, {}, ConverterMissingMessage()};
    if (!std::filesystem::exists(input))
        return {ConversionStatus::Failed, {}, "file not found: " + input.string()};
    QTemporaryDir profile;
    if (!profile.isValid()) return {ConversionStatus::Failed, {}, "cannot create a converter profile folder"};
    QProcess process;
    process.setProgram(QString::fromStdString(converter.program.string()));
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QString::fromStdString(target), QStringLiteral("--outdir"),
         QString::fromStdString(outputFolder.string()), QString::fromStdString(input.string())});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) return {ConversionStatus::ConverterMissing, {}, ConverterMissingMessage()};
    const auto deadline = clock.Steady() + converter.timeout;
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning) break;
        if (clock.Steady() >= deadline) {
            process.kill();
            process.waitForFinished();
            return {ConversionStatus::Failed, {}, "the document converter did not finish in time"};
        }
    }
    const std::filesystem::path output = outputFolder / (input.stem().string() + extension);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !std::filesystem::exists(output))
        return {ConversionStatus::Failed,
                {},
                "the document converter could not read " + input.filename().string() + ": " +
                    process.readAll().trimmed().toStdString()};
    return {ConversionStatus::Done, output, {}};
}

}  // namespace kav::foundation
