// The information exports: the link description, the unsaved-parameters question and the sensor
// readings, with the caller's buffers.
#include <gtest/gtest.h>

#include <string>

#include "config/api/tests/library_rig.h"

namespace kav::api {
namespace {

using testing::LibraryRig;

// The numbers start at -1 and the texts empty, so a field the export never wrote fails a
// comparison instead of passing by accident.
struct TxcInfo {
    std::int32_t result = -1;
    std::int32_t mode = -1;
    std::string port;
    std::u16string adapter;
};

// Both buffers hold 64 characters whatever capacity says, so a caller may pass less than 64 to
// provoke a refusal but must not pass more. The '#' filling shows up in a comparison if the
// library reports a longer length than it wrote.
TxcInfo ReadTxcInfo(ConfigLibrary& library, std::int32_t capacity = 64) {
    TxcInfo info;
    std::string port(64, '#');
    std::u16string adapter(64, u'#');
    std::int32_t portLength = -1;
    std::int32_t adapterLength = -1;
    info.result = library.GetTxcInfo(&info.mode, port.data(), capacity, &portLength, adapter.data(), capacity,
                                     &adapterLength);
    // The text is cut by the reported length, since no terminator is expected. A length still at
    // -1 was never written and leaves the field empty.
    if (portLength >= 0) info.port = port.substr(0, static_cast<std::size_t>(portLength));
    if (adapterLength >= 0) info.adapter = adapter.substr(0, static_cast<std::size_t>(adapterLength));
    return info;
}

TEST(InformationTest, TheLinkDescriptionNamesThePortOrTheAdapter) {
    LibraryRig rig;
    rig.Start();
    TxcInfo info = ReadTxcInfo(rig.library);
    EXPECT_EQ(info.result, TUNORA_DONE);
    EXPECT_EQ(info.mode, TUNORA_MODE_SEND_CARD);
    EXPECT_EQ(info.port, rig.port) << "the simulator's port is the first and only one listed";
    EXPECT_TRUE(info.adapter.empty());

    info = ReadTxcInfo(rig.library, 3);
    EXPECT_EQ(info.result, TUNORA_REFUSED) << "a port path does not fit three characters";
    EXPECT_TRUE(info.port.empty());

    // Nic_Ord counts from 0, so 1 picks the second wired adapter, "enp3s0".
    rig.With([](LibraryState& s) {
        s.tx->Tx_Mode = cfg::Nic_Mode;
        s.wiredAdapters = {{"eth0", "Wired"}, {"enp3s0", "Wired 2"}};
        s.tx->Nic_Ord = 1;
    });
    info = ReadTxcInfo(rig.library);
    EXPECT_EQ(info.mode, TUNORA_MODE_NETWORK_ADAPTER);
    EXPECT_EQ(info.adapter, u"enp3s0");
    EXPECT_TRUE(info.port.empty()) << "the port text is untouched";

    rig.With([](LibraryState& s) {
        s.tx->Nic_Ord = 5;
        s.link->tagPcap.AdapterID = "eth9";
    });
    EXPECT_EQ(ReadTxcInfo(rig.library).adapter, u"eth9") << "a position past the list: the link's adapter";

    // The link is still in the network adapter mode, so the null buffer is the one the adapter
    // name would go to. One length variable serves both outputs because only the result is
    // checked.
    std::int32_t mode = 0, length = 0;
    char port[8];
    EXPECT_EQ(rig.library.GetTxcInfo(&mode, port, 8, &length, nullptr, 8, &length), TUNORA_REFUSED);
}

TEST(InformationTest, UnsavedParametersAreReportedUntilTheFlagsAreCleared) {
    int saves = 0;
    link::TBlockFlags seen{};
    ExportOperations operations;
    // Stands in for the write to flash: keeps a copy of the block flags it was given and succeeds
    // each time, as the counter is above 0 after its first increment.
    operations.SaveRxcParamsToFlash = [&](link::TCommandCall&, cfg::TTx&, const ExportArgs& args) {
        seen = args.blocks;
        return ++saves > 0;
    };
    LibraryRig rig(operations);
    rig.Start();
    // The status reads the other way round from what its name suggests: 1 while no block flag is
    // set, 0 once one is.
    EXPECT_EQ(rig.library.GetScreenParametersModifyStatus(), 1);
    rig.With([](LibraryState& s) { s.blockWritten.Set(link::Flag_RowOrder); });  // RowOrder only
    EXPECT_EQ(rig.library.GetScreenParametersModifyStatus(), 0);
    EXPECT_EQ(rig.library.SetScreenParametersFlash(), TUNORA_DONE);
    EXPECT_EQ(saves, 1);
    // RowOrder, set above through its flag, reaches the operation as index 10.
    EXPECT_TRUE(seen[10]);
    EXPECT_EQ(rig.library.GetScreenParametersModifyStatus(), 0) << "saving does not clear the flags";
}

TEST(InformationTest, SensorReadingsWithOneDecimal) {
    LibraryRig rig;
    rig.Start();
    // Each entry pairs a reading with the number the export returns for it: 1 comes with a text, 2
    // with empty ones.
    rig.With([](LibraryState& s) {
        s.sensors.temperature[0] = {25.0, 1};
        s.sensors.temperature[1] = {-3.25, 2};
        s.sensors.humidity[1] = {45.66, 1};
    });
    char celsius[16] = {}, fahrenheit[16] = {};
    std::int32_t c = -1, f = -1;
    // 25.0 degrees Celsius is 25 * 9 / 5 + 32 = 77.0 Fahrenheit.
    EXPECT_EQ(rig.library.ShowTemperature(0, celsius, 16, &c, fahrenheit, 16, &f), 1);
    EXPECT_EQ(std::string(celsius, static_cast<std::size_t>(c)), "25.0");
    EXPECT_EQ(std::string(fahrenheit, static_cast<std::size_t>(f)), "77.0");
    // Sensor 7 falls back to entry 1, whose state is 2, so its -3.25 is not given out and both
    // lengths become 0.
    EXPECT_EQ(rig.library.ShowTemperature(7, celsius, 16, &c, fahrenheit, 16, &f), 2)
        << "any other sensor: the second";
    EXPECT_EQ(c, 0);
    EXPECT_EQ(f, 0);
    // "25.0" needs four characters and gets three. The Fahrenheit text would fit, yet both lengths
    // are zeroed: the pair is given whole or not at all.
    EXPECT_EQ(rig.library.ShowTemperature(0, celsius, 3, &c, fahrenheit, 16, &f), TUNORA_REFUSED);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(f, 0);

    char humidity[8] = {};
    std::int32_t h = -1;
    EXPECT_EQ(rig.library.ShowHumidity(1, humidity, 8, &h), 1);
    // 45.66 is rounded to one decimal, not cut to 45.6.
    EXPECT_EQ(std::string(humidity, static_cast<std::size_t>(h)), "45.7");
    EXPECT_EQ(rig.library.ShowHumidity(0, humidity, 8, &h), 0) << "nothing read yet";
    EXPECT_EQ(h, 0);
    EXPECT_EQ(rig.library.ShowHumidity(1, nullptr, 8, &h), TUNORA_REFUSED);
}

}  // namespace
}  // namespace kav::api
