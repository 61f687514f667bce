#include "player/foundation/import/office_conversion.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace kav::foundation {

std::string ConverterMissingMessage() {
    return "No document converter is installed: install LibreOffice (soffice) to import Word and Excel files";
}

namespace {

// How one start of the converter ended.
struct ConverterRun {
    enum class End { NoProfile, NotStarted, TimedOut, Exited } end = End::Exited;
    bool crashed = false;  // ended by a signal or with a non-zero exit code
    std::string output;    // what it printed
};

// Runs the converter once with a profile folder of its own, until it ends or `deadline` passes.
ConverterRun RunConverter(const OfficeConversion& converter, const QStringList& arguments,
                          std::chrono::steady_clock::time_point deadline, win::Clock& clock) {
    using End = ConverterRun::End;
    QTemporaryDir profile;
    if (!profile.isValid()) return {End::NoProfile, false, {}};
    QProcess process;
    process.setProgram(QString::fromStdString(converter.program.string()));
    process.setArguments(QStringList{QStringLiteral("-env:UserInstallation=") +
                                     QUrl::fromLocalFile(profile.path()).toString()} +
                         arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) return {End::NotStarted, false, {}};
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning) break;
        if (clock.Steady() >= deadline) {
            process.kill();
            process.waitForFinished();
            return {End::TimedOut, false, {}};
        }
    }
    return {End::Exited, process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0,
            process.readAll().trimmed().toStdString()};
}

// LibreOffice can abort while it sets itself up at its first start on a machine; a conversion that
// ended so is tried once more.
constexpr int kAttempts = 2;

}  // namespace

ConversionResult ConvertOfficeFile(const OfficeConversion& converter, const std::filesystem::path& input,
                                   const std::filesystem::path& outputFolder, const std::string& target,
                                   const std::string& extension, win::Clock& clock) {
    using End = ConverterRun::End;
    if (converter.program.empty() || !std::filesystem::exists(converter.program))
        return {ConversionStatus::ConverterMissing, {}, ConverterMissingMessage()};
    if (!std::filesystem::exists(input))
        return {ConversionStatus::Failed, {}, "file not found: " + input.string()};
    const QStringList arguments{QStringLiteral("--headless"),
                                QStringLiteral("--norestore"),
                                QStringLiteral("--convert-to"),
                                QString::fromStdString(target),
                                QStringLiteral("--outdir"),
                                QString::fromStdString(outputFolder.string()),
                                QString::fromStdString(input.string())};
    const std::filesystem::path output = outputFolder / (input.stem().string() + extension);
    const auto deadline = clock.Steady() + converter.timeout;
    for (int attempt = 1;; ++attempt) {
        const ConverterRun run = RunConverter(converter, arguments, deadline, clock);
        switch (run.end) {
            case End::NoProfile:
                return {ConversionStatus::Failed, {}, "cannot create a converter profile folder"};
            case End::NotStarted:
                return {ConversionStatus::ConverterMissing, {}, ConverterMissingMessage()};
            case End::TimedOut:
                return {ConversionStatus::Failed, {}, "the document converter did not finish in time"};
            case End::Exited:
                break;
        }
        if (!run.crashed && std::filesystem::exists(output)) return {ConversionStatus::Done, output, {}};
        // A converter that ended normally without the file could not read the input: another try
        // gives the same.
        if (!run.crashed || attempt == kAttempts || clock.Steady() >= deadline)
            return {ConversionStatus::Failed,
                    {},
                    "the document converter could not read " + input.filename().string() + ": " + run.output};
    }
}

}  // namespace kav::foundation
