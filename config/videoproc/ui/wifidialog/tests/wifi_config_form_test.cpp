// The WiFi dialog opened once: what it shows, the security list and an address row. No button that
// talks to the module is pressed here (the presenter tests do that inside a network namespace).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include "config/videoproc/ui/widgets/octet_row_edit.h"
#include "config/videoproc/ui/wifidialog/wifi_config_form.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

TEST(WifiConfigFormTest, OpensOnTheAccessPointSettings) {
    kav::testing::TempDir sys;
    link::TCommunication current;
    win::ScriptedPrompter prompter;
    win::ManualClock clock;
    TWifiDialogEnvironment env{current, prompter, clock};
    env.netClassFolder = sys.path();
    TFQIV_WIFIConfig form(std::move(env));
    link::TWireless& copy = form.Presenter().m_tagCommunication().tagWireless;
    copy.Wireless_AP_SSID = "Hall";
    copy.Wireless_AP_Secret = 3;
    copy.Wireless_AP_Password = "password1";
    copy.Wireless_AP_IP = "10.20.30.40";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.windowTitle(), "WiFi configuration");
    EXPECT_EQ(form.width(), 462);
    EXPECT_TRUE(form.rzgrpbx_WIFI_AP->isVisible());
    EXPECT_FALSE(form.rzgrpbx_WIFI_STA->isVisible());
    EXPECT_FALSE(form.rzgrpbx_WIFI_Mode->isVisible());
    EXPECT_FALSE(form.scrlbx_Other->isVisible());
    EXPECT_FALSE(form.rzgrp_WIFI_PagesItems1->isVisible());
    EXPECT_EQ(form.rzpgcntrl_WIFI->currentIndex(), 0);
    EXPECT_EQ(form.edt_WIFI_AP_SSID->text(), "Hall");
    EXPECT_EQ(form.cbb_WIFI_AP_Secret->currentText(), "WPA2_PSK");
    EXPECT_EQ(form.edt_WIFI_AP_Password->text(), "password1");
    EXPECT_TRUE(form.edt_WIFI_AP_Password->isEnabled());
    EXPECT_EQ(form.edt_WIFI_AP_IPAddress->Texts(), (std::vector<std::string>{"10", "20", "30", "40"}));
    EXPECT_EQ(form.cbb_WIFI_AP_Channel->itemText(10), "2462MHz(Channel 11)");
    EXPECT_FALSE(form.rzbtbtn_WIFI_Upgrade_Update->isEnabled());
    EXPECT_EQ(form.cbb_WIFI_card->count(), 0);
    // The menu bar's buttons show their whole captions within its fixed width.
    for (const QPushButton* item :
         {form.rzgrp_WIFI_PagesItems0, form.rzgrp_WIFI_SetItems0, form.rzgrp_WIFI_SetItems1}) {
        const int textWidth = item->fontMetrics().horizontalAdvance(item->text());
        EXPECT_LE(textWidth, item->contentsRect().width()) << item->text().toStdString();
    }

    // OPEN clears and disables the password.
    form.cbb_WIFI_AP_Secret->setCurrentIndex(0);
    emit form.cbb_WIFI_AP_Secret->activated(0);
    EXPECT_FALSE(form.edt_WIFI_AP_Password->isEnabled());
    EXPECT_TRUE(form.edt_WIFI_AP_Password->text().isEmpty());
    EXPECT_EQ(copy.Wireless_AP_Secret, 0);

    // A comma never reaches the SSID.
    form.edt_WIFI_AP_SSID->setFocus();
    form.edt_WIFI_AP_SSID->setCursorPosition(4);
    QTest::keyClicks(form.edt_WIFI_AP_SSID, ",B");
    EXPECT_EQ(form.edt_WIFI_AP_SSID->text(), "HallB");

    // An octet typed out of range is put back as 255; leaving the row commits it.
    QLineEdit* octet = form.edt_WIFI_AP_IPAddress->Octet(1);
    octet->setFocus();
    octet->selectAll();
    QTest::keyClicks(octet, "256");
    EXPECT_EQ(octet->text(), "255");
    form.edt_WIFI_AP_IPAddress->onCommit(true, false);
    EXPECT_EQ(copy.Wireless_AP_IP, "10.255.30.40");
    EXPECT_TRUE(prompter.asked().empty());
}

}  // namespace
}  // namespace kav::vp
