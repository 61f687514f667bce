/*
 * Checks the machine probes without depending on the real machine: files and folders are put into
 * a fake one under their usual Linux paths, and the functions under test read the sources it hands
 * out. Missing files are a normal case and have to read as empty, zero, false or unknown. The
 * later tests cover decoding a monitor's EDID block and cutting text to the capacity of a record's
 * field.
 */
#include <gtest/gtest.h>

#include "envcheck/probe/edid.h"
#include "envcheck/probe/readings.h"
#include "envcheck/tests/fake_machine.h"

namespace kav::envcheck {
namespace {

using testing::FakeMachine;

// Time and locale are handed in by the caller, so the system fields made from them can be compared
// with fixed strings.
SystemInfoContext Context() {
    return {"2026-12-16 10:20:30", "zh_CN.UTF-8", "Environment 1.0"};
}

TEST(Probe, ADesktopReadsAsItIsFurnished) {
    FakeMachine m;
    testing::FurnishDesktop(m);
    const auto r = ReadEnvironment(
        m.Sources({{"lo", "127.0.0.1", true, true}, {"eth0", "192.168.1.20", true, false}}), Context());
    EXPECT_EQ(r.operatingSystem, "Debian GNU/Linux 12 (bookworm) x86_64  6.1.0-18-amd64");
    EXPECT_EQ(r.processor.name, "Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz");
    EXPECT_EQ(r.processor.logicalCount, 4);
    EXPECT_DOUBLE_EQ(r.processor.ghz, 4.1) << "cpufreq's maximum wins over the current cpu MHz";
    EXPECT_EQ(r.localIp, "192.168.1.20");
    EXPECT_EQ(r.memoryMB, 15936);
    EXPECT_TRUE(r.packetCapture);
    EXPECT_TRUE(r.serialDriver);
    EXPECT_TRUE(r.documentConverter);
    EXPECT_FALSE(r.presentationPlayer) << "no Impress module";
    EXPECT_EQ(r.firewallState, 1);
    EXPECT_EQ(r.waveOutputs, 2);
    ASSERT_EQ(r.networkCards.size(), 2u);
    EXPECT_EQ(r.networkCards[0].description, "eth0 (e1000e)");
    EXPECT_EQ(r.networkCards[1].description, "wlan0 (iwlwifi)");
    EXPECT_TRUE(r.internetConnected);
    EXPECT_EQ(r.graphicsVersion, "DRM i915");

    EXPECT_EQ(r.system.m_szMachineNameLocalized, "studio-pc");
    EXPECT_EQ(r.system.m_szTimeLocalized, "2026-12-16 10:20:30");
    EXPECT_EQ(r.system.m_szLanguagesLocalized, "zh_CN.UTF-8");
    EXPECT_EQ(r.system.m_szSystemManufacturerEnglish, "Gigabyte Technology Co., Ltd.");
    EXPECT_EQ(r.system.m_szBIOSEnglish, "American Megatrends Inc. F12 01/07/2019");
    EXPECT_EQ(r.system.m_szPhysicalMemoryEnglish, "15936MB RAM");
    EXPECT_EQ(r.system.m_szPageFileLocalized, "511MB used, 512MB available");
    EXPECT_EQ(r.system.m_szProcessorEnglish, "Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz (4 CPUs), ~4.10GHz");

    EXPECT_EQ(r.display.m_szDescription, "CoffeeLake-S GT2 [UHD Graphics 630] (8086:3e92)");
    EXPECT_EQ(r.display.m_szManufacturer, "Intel Corporation");
    EXPECT_EQ(r.display.m_szChipType, "0x3e92");
    EXPECT_EQ(r.display.m_szDisplayModeEnglish, "1920 x 1080") << "the first connected output";
    EXPECT_EQ(r.display.m_szMonitorName, "DELL U2415");
    EXPECT_EQ(r.display.m_szDriverName, "i915");
    EXPECT_EQ(r.display.m_szD3DStatusEnglish, "Enabled");

    EXPECT_EQ(r.audio.m_szDescription, "HDA Intel PCH");
    EXPECT_EQ(r.audio.m_szManufacturerID, "0x8086");
    EXPECT_EQ(r.audio.m_szType, "pci");
    EXPECT_EQ(r.audio.m_szDriverName, "snd_hda_intel");
    EXPECT_EQ(r.audio.m_szDriverVersion, "k6.1.0-18-amd64");
    EXPECT_TRUE(r.audio.m_bDefaultSoundPlayback);
}

TEST(Probe, AnEmptyMachineReadsAsMissingEverywhere) {
    FakeMachine m;
    const auto sources = m.Sources();
    const auto r = ReadEnvironment(sources, Context());
    EXPECT_EQ(r.operatingSystem, "Linux x86_64");
    EXPECT_EQ(r.processor.logicalCount, 0);
    EXPECT_EQ(r.processor.ghz, 0);
    EXPECT_EQ(r.localIp, "");
    EXPECT_EQ(r.memoryMB, 0);
    EXPECT_FALSE(r.packetCapture || r.serialDriver || r.documentConverter || r.presentationPlayer);
    // Unknown is kept apart from 0, which stands for a firewall that is present but switched off.
    EXPECT_EQ(r.firewallState, kFirewallUnknown);
    EXPECT_EQ(r.waveOutputs, 0);
    EXPECT_TRUE(r.networkCards.empty());
    EXPECT_FALSE(r.internetConnected);
    EXPECT_FALSE(r.graphicsVersion.has_value());

    Tdxdiag_DisplayInfo display;
    // A caller has to look at the return value, since after a failure the record may still hold
    // earlier data.
    EXPECT_FALSE(ReadDisplayInfo(sources, display));
    EXPECT_EQ(display.m_szDriverModelEnglish, "") << "a failed read leaves the record as it was";
    Tdxdiag_AudioInfo audio;
    EXPECT_FALSE(ReadAudioInfo(sources, audio));
}

TEST(Probe, ClockFallsBackToCpuinfoAndNameToCountAndClock) {
    FakeMachine m;
    // Two processor lines count as two, although the second block has no other fields. 1495.312
    // MHz is rounded to 1.5 GHz; left at 1.495, a single processor would fall below the 1.5 limit
    // in ProcessorGrade.
    m.Put("/proc/cpuinfo", "processor : 0\nBogoMIPS : 48.00\ncpu MHz : 1495.312\n\nprocessor : 1\n");
    const auto cpu = ReadProcessorInfo(m.Sources());
    EXPECT_EQ(cpu.name, "");
    EXPECT_EQ(cpu.logicalCount, 2);
    EXPECT_DOUBLE_EQ(cpu.ghz, 1.5);
}

TEST(Probe, SerialDriverNeedsEveryAdapterModule) {
    FakeMachine m;
    m.Put("/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    // One list names built-in modules and the other loadable ones, and here they also sit under
    // different roots. A module counts from either, also with a compression suffix, but both
    // adapters must be found for the running kernel's release.
    m.Put("/usr/lib/modules/6.1.0-18-amd64/modules.builtin", "kernel/drivers/usb/serial/cp210x.ko\n");
    EXPECT_FALSE(IsSerialDriverInstalled(m.Sources())) << "pl2303 missing";
    m.Put("/lib/modules/6.1.0-18-amd64/modules.dep", "kernel/drivers/usb/serial/pl2303.ko.xz: x.ko\n");
    EXPECT_TRUE(IsSerialDriverInstalled(m.Sources()));
    m.Put("/proc/sys/kernel/osrelease", "6.5.0\n");  // another kernel: its folder has neither
    EXPECT_FALSE(IsSerialDriverInstalled(m.Sources()));
}

TEST(Probe, FirewallStateFromTheFrontEndsSettings) {
    FakeMachine m;
    m.Put("/etc/ufw/ufw.conf", "ENABLED=no\n");
    EXPECT_EQ(ReadFirewallState(m.Sources()), 0);
    FakeMachine d;
    // The settings folder alone shows that firewalld is installed, which gives 0; its pid file
    // turns the answer to 1.
    d.Folder("/etc/firewalld");
    EXPECT_EQ(ReadFirewallState(d.Sources()), 0);
    d.Put("/run/firewalld/firewalld.pid", "812\n");
    EXPECT_EQ(ReadFirewallState(d.Sources()), 1);
}

TEST(Probe, IpAddressIsTheFirstOfAnInterfaceThatIsUpAndNotLoopback) {
    FakeMachine m;
    // eth0 comes earlier but is down, and eth2 qualifies but comes later, so list order decides
    // between usable addresses.
    EXPECT_EQ(LocalIPAddress(m.Sources({{"lo", "127.0.0.1", true, true},
                                        {"eth0", "10.0.0.5", false, false},
                                        {"eth1", "192.168.7.9", true, false},
                                        {"eth2", "172.16.0.1", true, false}})),
              "192.168.7.9");
    EXPECT_EQ(LocalIPAddress(m.Sources({{"lo", "127.0.0.1", true, true}})), "");
}

TEST(Probe, AnIpv6DefaultRouteCountsAsConnectedButNotOneOverLoopback) {
    FakeMachine m;
    // 32 zero hex digits are the unspecified IPv6 address; as a destination with prefix length 00
    // it is the default route.
    const std::string zeros(32, '0');
    m.Put("/proc/net/ipv6_route",
          zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n");
    // The kernel can list a default entry on lo even with no network, so counting it would report
    // an offline machine as connected.
    EXPECT_FALSE(IsInternetConnected(m.Sources()));
    m.Put("/proc/net/ipv6_route",
          zeros + " 00 " + zeros +
              " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n");
    EXPECT_TRUE(IsInternetConnected(m.Sources()));
}

TEST(Edid, NameMakerAndPreferredMode) {
    const std::string bytes = testing::MakeEdid("DELL U2415");
    const auto info = ParseEdid(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->manufacturer, "DEL");
    EXPECT_EQ(info->productCode, 0xA0C4);
    EXPECT_EQ(info->monitorName, "DELL U2415");
    EXPECT_EQ(info->preferredWidth, 1920);
    EXPECT_EQ(info->preferredHeight, 1200);

    std::string damaged = bytes;
    // The EDID header begins with a zero byte, so this block is no longer recognised. The last
    // check keeps the header but passes only 100 of the block's 128 bytes.
    damaged[0] = '\x01';
    EXPECT_FALSE(ParseEdid(std::span(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size())));
    EXPECT_FALSE(ParseEdid(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), 100)));
}

TEST(Edid, AMonitorWithoutEdidNameIsNamedByMakerAndModeComesFromTheEdid) {
    FakeMachine m;
    m.Put("/sys/class/drm/card1/device/uevent", "DRIVER=amdgpu\n");
    m.Put("/sys/class/drm/card1-DP-2/status", "connected\n");
    std::string edid = testing::MakeEdid("X");
    // Offset 75 is the type byte of the second 18-byte descriptor: 54 + 18 + 3.
    edid[75] = '\xFF';  // a serial-number descriptor instead of the name
    m.Put("/sys/class/drm/card1-DP-2/edid", edid);
    Tdxdiag_DisplayInfo d;
    ASSERT_TRUE(ReadDisplayInfo(m.Sources(), d));
    // Maker code, then the product code in decimal: 0xA0C4 is 41156.
    EXPECT_EQ(d.m_szMonitorName, "DEL 41156");
    // This output has only a status and an EDID, so the mode is the preferred one from the EDID.
    EXPECT_EQ(d.m_szDisplayModeEnglish, "1920 x 1200");
    EXPECT_EQ(d.m_szDescription, "amdgpu");
}

TEST(Records, LongValuesAreCutToTheFieldCapacityInWholeCharacters) {
    FakeMachine m;
    // One driver name of 250 characters feeds two fields and is cut to the capacity of each, 200
    // and 100.
    m.Put("/sys/class/drm/card0/device/uevent", "DRIVER=" + std::string(250, 'd') + "\n");
    m.Put("/proc/asound/cards", " 0 [X ]: USB-Audio - " + std::string(150, 's') + "\n");
    Tdxdiag_DisplayInfo display;
    ASSERT_TRUE(ReadDisplayInfo(m.Sources(), display));
    EXPECT_EQ(display.m_szDescription, std::string(200, 'd'));
    EXPECT_EQ(display.m_szDriverName, std::string(100, 'd'));
    Tdxdiag_AudioInfo audio;
    ASSERT_TRUE(ReadAudioInfo(m.Sources(), audio));
    EXPECT_EQ(audio.m_szDescription, std::string(150, 's').substr(0, 100));

    std::string field;
    std::string chinese;
    for (int i = 0; i < 120; ++i)
        chinese += "环";
    // The capacity counts characters, not bytes: 120 characters of 3 bytes make 360 bytes, of
    // which 300 stay. A cut at 100 bytes would split the 34th character, as 33 of them fill 99.
    SetField(field, chinese, 100);
    EXPECT_EQ(field.size(), 300u) << "100 characters of three bytes each";
    // A shorter value replaces the whole field, with nothing left of the 300 bytes.
    SetField(field, "short", 100);
    EXPECT_EQ(field, "short");
}

}  // namespace
}  // namespace kav::envcheck
