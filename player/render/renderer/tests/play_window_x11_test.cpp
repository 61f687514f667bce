/*
 * Runs a separate probe program under a virtual X server and checks the window geometry it prints:
 * left, top, width, height and a decoration value.
 */
#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

namespace {

TEST(PlayWindowX11Test, PlayWindowSitsOnItsRectangleWithoutDecoration) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    QProcess probe;
    // With -a, xvfb-run picks a free display number, so runs side by side do not clash.
    probe.start(xvfb, {QStringLiteral("-a"), QStringLiteral(KAV_PLAY_WINDOW_PROBE)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList fields = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().split(' ');
    // The count is checked before the fields are read, since indexing a shorter list would be out
    // of range.
    ASSERT_EQ(fields.size(), 5) << fields.join(' ').toStdString();
    EXPECT_EQ(fields[0].toInt(), 120);
    EXPECT_EQ(fields[1].toInt(), 70);
    EXPECT_EQ(fields[2].toInt(), 320);
    EXPECT_EQ(fields[3].toInt(), 160);
    EXPECT_EQ(fields[4].toInt(), 0);  // no decoration asked of the window manager
}

}  // namespace
