#pragma once
// A side-by-side stereoscopic test clip made with the ffmpeg command line: the left eye red, the
// right eye blue, each eye `eyeWidth` x `eyeHeight`, 10 frames per second, H.264 with a key frame
// every 5 frames.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace kav::testing {

// Empty when the clip was written; otherwise why not.
inline std::string MakeRedBlueStereoClip(const QString& file, int eyeWidth, int eyeHeight,
                                         const QString& seconds) {
    const QString size = QString("size=%1x%2:rate=10").arg(eyeWidth).arg(eyeHeight);
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg", {"-y",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=red:" + size,
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=blue:" + size,
                                     "-filter_complex",
                                     "[0:v][1:v]hstack",
                                     "-t",
                                     seconds,
                                     "-c:v",
                                     "libx264",
                                     "-g",
                                     "5",
                                     "-pix_fmt",
                                     "yuv420p",
                                     file});
    if (!ffmpeg.waitForFinished(60000)) return "ffmpeg did not finish";
    if (ffmpeg.exitCode() != 0) return "ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString();
    return {};
}

}  // namespace kav::testing
