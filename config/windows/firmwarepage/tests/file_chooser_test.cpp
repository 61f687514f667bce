// The firmware pages' open dialog starts in a folder that exists, without a file name typed in.
#include "config/windows/firmwarepage/file_chooser.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "testing/temp_program_folder.h"

namespace kav::cfgwin {
namespace {

TEST(FileChooserTest, NearestExistingFolder) {
    kav::testing::TempDir dir;
    const auto rxc = dir.path() / "Firmware" / "Rxc";
    std::filesystem::create_directories(rxc);
    struct Case {
        std::filesystem::path asked, expected;
    };
    for (const Case& c : {Case{rxc, rxc}, Case{rxc / "English", rxc}, Case{rxc / "English" / "Old", rxc},
                          Case{dir.path() / "Firmware" / "Qiv", dir.path() / "Firmware"}}) {
        EXPECT_EQ(NearestExistingFolder(c.asked), c.expected) << c.asked;
    }
    // A file is not a folder to open.
    std::ofstream(rxc / "a.fcg") << "x";
    EXPECT_EQ(NearestExistingFolder(rxc / "a.fcg"), rxc);
}

// A fresh installation has no "Firmware/Rxc/English": the dialog used to open "Firmware/Rxc" with
// "English" typed in as the file name, which Open then tried to load.
TEST(FileChooserTest, AMissingFolderOpensItsParentWithoutAName) {
    kav::testing::TempDir dir;
    const auto rxc = dir.path() / "Firmware" / "Rxc";
    std::filesystem::create_directories(rxc);
    QString shownFolder, typedName = "unset";
    bool seen = false;
    // The dialog runs modally; a timer looks at it once it is up, then cancels it.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        seen = true;
        shownFolder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) typedName = name->text();
        dialog->reject();
    });
    poll.start();
    const auto chosen = DialogFileChooser()(nullptr, "RFCG Files(*.rfcg)|*.rfcg", 1, rxc / "English");
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(shownFolder.toStdString(),
              QDir(QString::fromStdString(rxc.string())).absolutePath().toStdString());
    EXPECT_EQ(typedName.toStdString(), "");
}

}  // namespace
}  // namespace kav::cfgwin
