// Loads the built library the way the player does (by file name, binding showenviform) from a small
// host program and reads back what the dialog showed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct HostRun {
    int exitCode = -1;
    QStringList lines;
};

HostRun RunHost(int languageId) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the dialog open on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Replaces the machine's own locale; C names no language, so the id passed below has to decide
    // the texts.
    env.insert("LANG", "C.UTF-8");
    host.setProcessEnvironment(env);
    host.start(KAV_ENVCHECK_HOST, {KAV_ENVCHECK_LIBRARY, QString::number(languageId)});
    // Longer than the 30 seconds after which the host closes an unfinished dialog itself, so a
    // stuck test normally comes back as exit code 1 and not as a timeout here.
    EXPECT_TRUE(host.waitForFinished(60000));
    HostRun run;
    run.exitCode = host.exitCode();
    run.lines = QString::fromUtf8(host.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return run;
}

QStringList Field(const QStringList& lines, const QString& kind, int field) {
    QStringList out;
    for (const QString& line : lines) {
        const QStringList parts = line.split('\t');
        // value() gives an empty string for a missing field, so a short line still adds an entry
        // and positions keep matching the row numbers.
        if (parts.value(0) == kind) out << parts.value(field);
    }
    return out;
}

TEST(EnvironmentLibrary, LoadedByAHostItShowsTwelveRowsAndThePages) {
    const HostRun run = RunHost(1);
    // Exit code 0 means the host counted twelve rows, which keeps the fixed indexes 7 and 8 below
    // within the lists.
    ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
    EXPECT_EQ(Field(run.lines, "title", 1), QStringList{"environment test"});
    EXPECT_EQ(Field(run.lines, "dialogs", 1), QStringList{"1"}) << "a call while open shows nothing more";
    EXPECT_EQ(Field(run.lines, "tab", 2), (QStringList{"Other", "System", "Display", "Sound"}));
    EXPECT_EQ(Field(run.lines, "row", 2),
              (QStringList{"Operating System", "CPU", "System IP", "WinPcap tool", "Serial driver",
                           "Compatibility Pack", "PPTView player", "firewall", "Physical Memory",
                           "audio driver", "network card", "DirectX"}));
    const QStringList buttons = Field(run.lines, "row", 4);
    // Rows 3 to 6 carry their caption even while the button is hidden, so this holds whatever is
    // installed here.
    EXPECT_EQ(buttons.mid(3, 4), (QStringList{"install", "install", "install", "install"}));
    // The caption depends on this machine's firewall, so either word will do, but the button is
    // shown in both cases.
    EXPECT_TRUE(buttons[7] == "start" || buttons[7] == "close");
    EXPECT_EQ(Field(run.lines, "row", 5)[7], "shown");
    EXPECT_EQ(Field(run.lines, "page", 2), (QStringList{"13", "15", "10"}));
    EXPECT_EQ(Field(run.lines, "memo", 1), QStringList{"click one line show dital!"});
    // This machine's own readings: the memory row is always known.
    EXPECT_TRUE(Field(run.lines, "row", 3)[8].endsWith(" GB"));
}

TEST(EnvironmentLibrary, LanguageTwoShowsSimplifiedChinese) {
    const HostRun run = RunHost(2);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Field(run.lines, "title", 1), QStringList{"环境检测"});
    EXPECT_EQ(Field(run.lines, "tab", 2), (QStringList{"其他", "系统", "显示", "声音"}));
    const QStringList captions = Field(run.lines, "row", 2);
    ASSERT_EQ(captions.size(), 12);
    EXPECT_EQ(captions[0], "操作系统");
    EXPECT_EQ(captions[1], "CPU");
    EXPECT_EQ(captions[7], "防火墙");
    EXPECT_EQ(captions[11], "DirectX");
    EXPECT_EQ(Field(run.lines, "row", 4)[3], "安装");
    EXPECT_EQ(Field(run.lines, "memo", 1), QStringList{"点击一行显示详细信息！"});
}

TEST(EnvironmentLibrary, LanguageWithoutTranslationsShowsEnglish) {
    // Id 3 is zh_tw, which has no catalog, so the title stays the untranslated key.
    const HostRun run = RunHost(3);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Field(run.lines, "title", 1), QStringList{"environment test"});
}

}  // namespace
