// The Other setting page, the firmware package panel and the USB panel as the console shows them:
// registered in the console, following its connected model, and sending through its worker for the
// current device when the user works their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <mutex>

#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/otherpage/other_settings_page.h"
#include "config/videoproc/ui/upgradepage/firmware_upgrade_panel.h"
#include "config/videoproc/ui/usbplayback/usb_playback_panel.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

template <typename T>
T* Child(QWidget& form, const char* name) {
    return dynamic_cast<T*>(form.findChild<QWidget*>(QString::fromLatin1(name)));
}

TEST(QIVConsolePagesForm, OtherFirmwareAndUsbPagesWorkInTheConsole) {
    // Before the rig, so the worker and the window are gone before them.
    std::mutex mutex;
    std::vector<link::TWorkerRequest> requests;
    kav::testing::TempDir dir;
    testing::QIVConsoleFormRig fixture;
    auto& rig = fixture.rig;
    for (cfg::TSendType kind :
         {cfg::SendType_QIV_WriteComPara, cfg::SendType_VPH_Testpattern, cfg::SendType_QIV_UpdateFirmware}) {
        fixture.worker.RegisterOperation(kind, [&](link::TWorkerJob& job) {
            std::lock_guard lock(mutex);
            requests.push_back(job.request);
            return true;
        });
    }
    const auto taken = [&](std::size_t count) {
        EXPECT_TRUE(kav::testing::PumpUntil([&] {
            std::lock_guard lock(mutex);
            return requests.size() >= count;
        }));
        std::lock_guard lock(mutex);
        return requests;
    };
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    const tag_QIVRange profile = rig.state.Profile();

    // The Other setting page: the switch mode chosen, then a test pattern from its menu.
    auto* other = Child<TQIVOtherPage>(form, "rztbsht_Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(form.rzpgcntrl_Settings->tabText(form.rzpgcntrl_Settings->indexOf(other)), "Other setting");
    ASSERT_NE(form.funcSetItems[7], nullptr);
    QTest::mouseClick(form.funcSetItems[7], Qt::LeftButton);  // "Other setting" on the group bar
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), other);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return other->cbb_Other_SwitchEffect->isEnabled(); }));
    other->cbb_Other_SwitchEffect->setCurrentIndex(1);
    auto sent = taken(1);
    const auto* item = sent.at(0).ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->qiv_addr,
              *QIVParamAddress(QIVOtherRowOf(TQIVOtherSetting::SwitchEffect).address, profile.QIV_Protocol));
    EXPECT_EQ(item->qiv_data, 1);
    EXPECT_EQ(item->qiv_AddressNo, 1);
    EXPECT_EQ(sent.at(0).MessageStr, "Set the switch mode of the video processor to Fade");
    // Each request turns the controls off until it ends.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return other->btn_Other_Testpattern->isEnabled(); }));
    other->btn_Other_Testpattern->menu()->actions().at(2)->trigger();
    sent = taken(2);
    EXPECT_NE(sent.at(1).MessageStr.find("Pattern 2"), std::string::npos) << sent.at(1).MessageStr;
    // A custom logo shows its file panel.
    EXPECT_FALSE(other->pnl_Other_LOGO_File->isVisible());
    other->cbb_Other_LOGOType->setCurrentIndex(static_cast<int>(TQIVBootLogoType::Custom));
    EXPECT_TRUE(other->pnl_Other_LOGO_File->isVisible());

    // The firmware panel on the upgrade page: a package of the connected model, "Update" once.
    auto* firmware = Child<TQIVFirmwarePanel>(form, "pnl_Upgrade_File");
    ASSERT_NE(firmware, nullptr);
    QTest::mouseClick(form.funcSetItems[9], Qt::LeftButton);  // "Firmware upgrade"
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.rztbsht_Upgrade);
    EXPECT_FALSE(firmware->rzbtbtn_Upgrade_Update->isEnabled());
    auto package = testing::PackageHeader(kPackageFixedSlots, kPackageLayout12, 184, false);
    testing::PutLe16(package, 0x12, profile.QIV_Type);
    const auto file = dir.path() / "device.qiv";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
    firmware->presenter().OpenFile(file);
    firmware->ShowView();
    EXPECT_EQ(firmware->edt_Upgrade_FileName->text().toStdString(), file.string());
    EXPECT_EQ(firmware->edt_Upgrade_ControllerType->text().toStdString(), profile.QIV_Name);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return firmware->rzbtbtn_Upgrade_Update->isEnabled(); }));
    QTest::mouseClick(firmware->rzbtbtn_Upgrade_Update, Qt::LeftButton);
    EXPECT_FALSE(firmware->rzbtbtn_Upgrade_Update->isEnabled());
    sent = taken(3);
    EXPECT_EQ(sent.at(2).SendType, cfg::SendType_QIV_UpdateFirmware);
    const auto* block = sent.at(2).ArgsAs<link::TQIVDataRequest>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(*block->SendChar, package);
    EXPECT_EQ(block->qiv_type, profile.QIV_Type);
    // A new connection empties the panel.
    form.rztb_Connect->click();
    EXPECT_TRUE(firmware->edt_Upgrade_FileName->text().isEmpty());

    // The USB panel on the signal-source page follows the console's enabling.
    auto* usb = Child<TQIVUsbPanel>(form, "rzpnl_USB");
    ASSERT_NE(usb, nullptr);
    form.rzpgcntrl_Mmenu->setCurrentIndex(1);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return usb->isVisible(); }));
    // The rig's model has no USB playback: the group is hidden and its keys are off.
    const TQIVFeatures& f = form.presenter().view().features;
    ASSERT_FALSE(f.usbVisible);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !usb->group()->isVisible(); }));
    EXPECT_FALSE(usb->rztb_USB_Play->isEnabled());
    form.close();
}

// "Open file" of a custom boot logo lists the pictures of the folder it shows.
TEST(QIVConsolePagesForm, TheLogoFileDialogListsThePictures) {
    kav::testing::TempDir dir;
    for (const char* name : {"logo.png", "logo.bmp", "notes.txt"})
        std::ofstream(dir.path() / name) << "x";
    testing::QIVConsoleFormRig fixture;
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    auto* other = Child<TQIVOtherPage>(form, "rztbsht_Other");
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(form.funcSetItems[7], Qt::LeftButton);  // "Other setting" on the group bar
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return other->cbb_Other_LOGOType->isEnabled(); }));
    other->cbb_Other_LOGOType->setCurrentIndex(static_cast<int>(TQIVBootLogoType::Custom));
    ASSERT_TRUE(other->rzbtbtn_Other_LOGO_Open->isVisible());

    // The dialog runs its own loop: it is read and closed from a timer of that loop.
    QStringList listed;
    bool seen = false;
    QTimer::singleShot(0, &form, [&] {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(kav::testing::PumpUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        }));
        seen = true;
        dialog->setDirectory(QString::fromStdString(dir.path().string()));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        const auto names = [&] {
            QStringList found;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                found << list->model()->index(row, 0, list->rootIndex()).data().toString();
            found.sort();
            return found;
        };
        kav::testing::PumpUntil([&] { return names().size() >= 2; });
        listed = names();
        dialog->reject();
    });
    QTest::mouseClick(other->rzbtbtn_Other_LOGO_Open, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("logo.bmp"), QStringLiteral("logo.png")}));
}

}  // namespace
}  // namespace kav::vp
