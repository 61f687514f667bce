/*
 * Builds the environment and the configuration that the read and round-trip tests start from.
 * FixtureEnv lists the ports and adapters the machine is taken to have, and FixtureModel takes its
 * port paths and adapter names from those same lists, so the two have to change together. Values
 * such as BrightLevel 128 differ from the default of 255, so a member lost between writing and
 * reading shows up instead of coming back as its default. The round-trip test compares the written
 * model with a stored golden file, so a changed value here calls for a new golden file.
 */
#pragma once
// A configuration with two sending cards, three screens with receiving cards, a video processor and
// schedules, built the same way for every test that needs one.
#include "config/model/screenfile/screen_list_json.h"

namespace kav::cfg::testing {

// The environment holds just the address of the clock, so the clock has to outlive it. The test
// classes therefore declare the clock first.
inline TScreenListEnv FixtureEnv(const kav::win::Clock& clock) {
    TScreenListEnv env;
    env.serialPorts = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    env.wiredAdapters = {{"eth0", "Wired 0"}, {"eth1", "Wired 1"}};
    env.wirelessAdapters = {{"wlan0", "Wireless 0"}};
    env.clock = &clock;
    env.schedulesEnabled = true;
    return env;
}

inline TScreenListModel FixtureModel() {
    TScreenListModel m;
    m.tx = std::make_unique<TTx>();
    m.qiv = std::make_unique<Tqiv>();
    m.communication = std::make_unique<kav::link::TCommunication>();
    TTx& tx = *m.tx;
    tx.TxcArea_Custom = true;
    tx.Tx_Mode = Sync_Mode;
    tx.RxcModeIndex = 2;
    // Port numbers count from 1: 2 is /dev/ttyUSB0 in FixtureEnv's list, the path given to
    // tagSerialPort below. If the two disagreed, reading would follow the path and come back with
    // another number.
    tx.SerialPort = 2;
    tx.Rxc_HighRefresh = 0;
    tx.BrightSetMode = -4;
    tx.AdjustBrightMode = Brightness_Timer;
    tx.BrightLevel = 128;
    tx.BrightLevels = "1,2,3";
    // Clearing first puts the two cards at indexes 0 and 1; the round-trip test expects Addr
    // 0xF001 at index 1.
    tx.TxcClear();
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_unique<TTxc>();
        c->Addr = static_cast<std::uint16_t>(0xF000 + i);
        c->Resolution_Custom = i == 1;
        c->Resolution_W = 1280;
        c->Resolution_H = 720;
        c->Port2_X = 17;
        c->Port4_H = 99;
        c->Version_Sub = 2;
        c->DVI_Frame = 50;
        c->Enable_3D = true;
        c->Signal_3D = 3;
        c->DelayTime_3D = 1000;
        tx.AddTxc(std::move(c));
    }
    for (int s = 0; s < 3; ++s) {
        auto screen = std::make_unique<TScreen>();
        screen->Guid = "0123456789ABCDEF0123456789ABCDE" + std::to_string(s);
        screen->X = 100u * static_cast<unsigned>(s);
        screen->Scan = 8;
        screen->Conf_Num = 1;
        screen->RouteSeq = 3;
        screen->Chip_ID = 5;
        screen->DA = 1;
        screen->Connect = Complex_Connect;
        screen->Sort = static_cast<Rxc_Sort>(4);
        screen->ColCount = 2;
        screen->RowCount = 1;
        // Only the last screen has a copy. Its two stored cards become 2 * (1 + 1) = 4 after
        // reading.
        screen->CopyScreenEnable = s == 2;
        screen->CopyScreenCount = s == 2 ? 1 : 0;
        TRxc_DPARA& d = screen->DPara();
        d.Display_Mode_HR = Display_Gray_HR;
        d.Custom_GrayTable_HR = "[1-1]";
        d.Gamma_Type = s == 1 ? GammaType_Advanced : GammaType_Normal;
        for (std::size_t i = 0; i < d.Custom_GAMR.size(); ++i)
            d.Custom_GAMR[i] = static_cast<std::uint16_t>(i * 3);
        d.Blanking = 30;
        d.AfterglowEnd = 20;
        d.WrapTime = 7;
        d.OE_Min_Auto = false;
        for (int r = 0; r < 2; ++r) {
            auto card = std::make_unique<TRxc>();
            card->X = 128u * static_cast<unsigned>(r);
            card->Width = 128;
            card->Height = 64;
            card->Seted = true;
            card->TxcPortOrd = static_cast<std::uint32_t>(r);
            card->OutputCount = 16;
            card->Rxc_ChMuxGUI = false;
            // False for one card of the six, the second card of the first screen. That card alone
            // gets an offset table entry, so both forms of a card are written.
            card->Data_Offset_None = !(s == 0 && r == 1);
            if (!card->Data_Offset_None) card->Data_Offset[5] = 77;
            card->Rxc_ChMux().ChMux(3) = 9;
            auto door = std::make_unique<TRxc_Door>();
            door->DoorWidth = 256;
            card->AddRxc_Door(std::move(door));
            screen->AddRxc(std::move(card));
        }
        for (int t = 0; t < 2; ++t) {
            auto info = std::make_unique<TTxcInfo>();
            info->Right = 256;
            info->Bottom = 64;
            info->GetTxcPortInfo(1).X = 5;
            screen->AddTxcInfo(std::move(info));
        }
        tx.AddScreen(std::move(screen));
    }
    auto sw = std::make_unique<TTimerSwitch>();
    sw->ON_Hour = 7;
    sw->OFF_Minute = 30;
    tx.AddTimerSwitch(std::move(sw));
    auto br = std::make_unique<TTimerBright>();
    br->Hour = 22;
    br->BrightLevel = 40;
    tx.AddTimerBright(std::move(br));

    Tqiv& qiv = *m.qiv;
    qiv.QIV_Comm_mode = Serial_connect;
    qiv.SerialPort = 3;
    TQIV_para& p = qiv.GetQIV_para(0);
    p.QIV_Type = 0x0801;
    p.Address_No = 2;
    p.VGA_X = -12;
    p.VGA_Y = -1;
    p.ResoOut_Mode = true;
    p.Out_Switch = false;
    p.DVI2_Cut_W = 320;
    p.MCURAM_ReadWrite = 6;
    p.LOGO_Type = 2;
    // Has to follow the last assignment to p, or the two parameter sets would differ; the
    // round-trip test compares both with set 0.
    qiv.GetQIV_filepara(0).Assign(p);
    TQIV_TaskList& list = qiv.GetQIV_TaskList(0);
    list.QIV_Type = p.QIV_Type;
    list.Address_No = p.Address_No;
    // Halves and quarters are exact in a double, which matters because the tasks are compared for
    // equality after reading.
    auto task = std::make_unique<TQIV_OneTask>(0, 1, 45000.5);
    task->Task_RepeatCycle = 2;
    task->Task_Week = 0x41;
    task->Task_Mode = 1;
    task->Task_ModeByte1 = 4;
    list.AddQIV_Task(std::move(task));
    list.AddQIV_Task(std::make_unique<TQIV_OneTask>(1, 0, 45001.75));

    kav::link::TCommunication& c = *m.communication;
    c.tagSerialPort.szComPort = "/dev/ttyUSB0";
    c.tagQIVPort.szComPort = "/dev/ttyUSB1";
    c.tagNetwork.AdapterID = "eth1";
    c.tagNetwork.Network_Mode = Net_connect_STA;
    c.tagNetwork.Network_IP = "10.0.0.5";
    c.tagNetwork.Network_MACAddr = "00:11:22:33:44:55";
    c.tagNetwork.Network_Port = 5008;
    c.tagWireless.AdapterID = "wlan0";
    c.tagWireless.Wireless_Config_Mode = 3;
    // The quote must be escaped in JSON and the slash may be, so this name checks that escaping is
    // undone on reading.
    c.tagWireless.Wireless_AP_SSID = "Hall \"A\"/1";
    // Stored passwords are sealed with a fresh nonce on every write; their sealing is tested apart.
    c.tagWireless.Wireless_AP_Password = "";
    c.tagWireless.Wireless_STA_SSID = "Caf\xc3\xa9";
    c.tagWireless.Wireless_STA_StaIP = true;
    return m;
}

}  // namespace kav::cfg::testing
