/*
 * Builds a small tree of /proc, /sys, /etc and /usr files in a temporary folder, so that the
 * checks run without depending on the host. A test creates a FakeMachine, fills it with
 * FurnishDesktop or its own Put and Folder calls, and passes on what Sources returns. Sources
 * hands out the root path and not the contents, so files written later are seen too. The
 * FakeMachine has to stay alive while those sources are in use.
 */
#pragma once
// A fake machine for the environment checks: files under a temporary root.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "envcheck/probe/system_sources.h"
#include "testing/temp_program_folder.h"

namespace kav::envcheck::testing {

class FakeMachine {
  public:
    // Writes `text` to `absolute` under the root, making its folders.
    void Put(const std::string& absolute, const std::string& text) const {
        // Drops the leading slash, since an absolute right side would replace the root and write
        // to the real machine. The name must therefore start with a slash; an empty one makes
        // substr throw.
        const auto path = root_.path() / absolute.substr(1);
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete when Put
        // returns. A second Put to the same name replaces the contents, which lets a test alter
        // one file of the furnished desktop.
        std::ofstream(path, std::ios::binary) << text;
    }
    // For entries whose mere presence counts, such as a network interface without a device.
    void Folder(const std::string& absolute) const {
        std::filesystem::create_directories(root_.path() / absolute.substr(1));
    }
    SystemSources Sources(std::vector<InterfaceAddress> addresses = {}) const {
        SystemSources s;
        s.root = root_.path();
        s.machine = "x86_64";
        // The lambda owns a copy of the list, so it can be called repeatedly and after the
        // argument is gone.
        s.interfaceAddresses = [addresses] { return addresses; };
        return s;
    }

  private:
    kav::testing::TempDir root_;
};

// A base EDID block of a "DEL" monitor named `name` whose preferred mode is 1920 x 1200.
inline std::string MakeEdid(const std::string& name) {
    // All 128 bytes start as zero; only the fields needed are set below.
    std::string e(128, '\0');
    const uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        e[static_cast<std::size_t>(i)] = static_cast<char>(header[i]);
    // Three letters of five bits, with A as 1, high byte first: D=4, E=5, L=12 gives 00100 00101
    // 01100, which is 0x10AC.
    e[8] = '\x10';
    e[9] = '\xAC';  // D E L
    // The product number is stored low byte first, unlike the maker's letters.
    e[10] = '\xC4';
    e[11] = '\xA0';  // product 0xA0C4
    // Detailed timing: 1920 x 1200.
    e[54] = '\x02';
    e[55] = '\x3A';
    // The low eight bits of the width are here and the upper four in the high half of byte 58:
    // 0x780 = 1920. The height is split the same way over bytes 59 and 61: 0x4B0 = 1200.
    e[56] = '\x80';
    e[58] = '\x70';
    e[59] = '\xB0';
    e[61] = '\x40';
    // Display product name.
    e[75] = '\xFC';
    std::string text = name + "\n";
    // The field is exactly 13 bytes: "DELL U2415" and its line end take 11, and two blanks fill
    // the rest. A name of 13 or more characters is cut and loses the line end.
    text.resize(13, ' ');
    e.replace(77, 13, text);
    return e;
}

// A desktop with one of everything.
inline void FurnishDesktop(const FakeMachine& m) {
    // NAME stands first on purpose of the lookup order: OperatingSystemName must still return the
    // PRETTY_NAME value, without its quotes.
    m.Put("/etc/os-release",
          "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    m.Put("/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    m.Put("/proc/sys/kernel/hostname", "studio-pc\n");
    m.Put("/proc/sys/kernel/version", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)\n");
    std::string cpuinfo;
    for (int i = 0; i < 4; ++i) {
        cpuinfo += "processor\t: " + std::to_string(i) +
                   "\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz\n"
                   "cpu MHz\t\t: 800.000\n\n";
    }
    m.Put("/proc/cpuinfo", cpuinfo);
    // In kHz, and far from the 800 MHz in cpuinfo, so the result shows which source was used: 4.1
    // or 0.8 GHz.
    m.Put("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4100000\n");
    m.Put("/proc/meminfo",
          "MemTotal:       16318112 kB\nMemFree:         1000000 kB\n"
          "SwapTotal:       1048572 kB\nSwapFree:         524288 kB\n");
    m.Folder("/sys/class/net/lo");
    m.Put("/sys/class/net/eth0/device/uevent", "DRIVER=e1000e\nPCI_ID=8086:15BB\n");
    m.Put("/sys/class/net/wlan0/device/uevent", "DRIVER=iwlwifi\n");
    m.Folder("/sys/class/net/veth1");  // virtual: no device
    // The first route is the default one, with destination and mask zero and a gateway; the second
    // covers only the local network.
    m.Put("/proc/net/route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n"
          "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n");
    m.Put("/proc/asound/cards",
          " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
          "                      HDA Intel PCH at 0xa1330000 irq 131\n");
    // Three devices, of which the middle one only records, so counting lines gives 3 but counting
    // playback devices gives 2.
    m.Put("/proc/asound/pcm",
          "00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1\n"
          "00-02: ALC892 Alt Analog : ALC892 Alt Analog : capture 1\n"
          "00-03: HDMI 0 : HDMI 0 : playback 1\n");
    m.Put("/proc/asound/version", "Advanced Linux Sound Architecture Driver Version k6.1.0-18-amd64.\n");
    m.Put("/sys/class/sound/card0/device/modalias",
          "pci:v00008086d0000A2F0sv00001458sd0000A182bc04sc03i00\n");
    m.Put("/sys/class/sound/card0/device/vendor", "0x8086\n");
    m.Put("/sys/class/sound/card0/device/device", "0xa2f0\n");
    m.Put("/sys/class/sound/card0/device/uevent", "DRIVER=snd_hda_intel\n");
    m.Put("/usr/lib/x86_64-linux-gnu/libpcap.so.0.8", "");
    // The folder carries the kernel release written above. This driver is only available as a
    // module file, while pl2303 below appears as a loaded module.
    m.Put("/lib/modules/6.1.0-18-amd64/modules.dep",
          "kernel/drivers/usb/serial/cp210x.ko.xz: kernel/drivers/usb/serial/usbserial.ko.xz\n");
    m.Folder("/sys/module/pl2303");
    m.Put("/usr/lib/libreoffice/program/soffice", "");
    m.Put("/usr/lib/libreoffice/program/libswlo.so", "");
    m.Put("/usr/lib/libreoffice/program/libsclo.so", "");
    m.Put("/etc/ufw/ufw.conf", "# comment\nENABLED=yes\nLOGLEVEL=low\n");
    m.Put("/sys/class/drm/card0/device/vendor", "0x8086\n");
    m.Put("/sys/class/drm/card0/device/device", "0x3e92\n");
    m.Put("/sys/class/drm/card0/device/uevent", "DRIVER=i915\nPCI_CLASS=30000\n");
    // Sorts before the HDMI connector, so a reader that takes the first connector without checking
    // its status picks the wrong one.
    m.Put("/sys/class/drm/card0-DP-1/status", "disconnected\n");
    m.Put("/sys/class/drm/card0-HDMI-A-1/status", "connected\n");
    m.Put("/sys/class/drm/card0-HDMI-A-1/modes", "1920x1080\n1280x720\n");
    // The EDID prefers 1920 x 1200 while the modes file starts with 1920x1080, which keeps the two
    // sources apart.
    m.Put("/sys/class/drm/card0-HDMI-A-1/edid", MakeEdid("DELL U2415"));
    m.Folder("/sys/class/drm/renderD128");
    // Device 1234 occurs under both vendors, so a lookup has to stay within the vendor's block.
    // One tab marks a device and two tabs a subsystem.
    m.Put("/usr/share/misc/pci.ids",
          "# list\n1002  Advanced Micro Devices, Inc. [AMD/ATI]\n\t1234  Other\n"
          "8086  Intel Corporation\n\t1234  Something\n"
          "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n\t\t1028 0869  Sub\n");
    m.Put("/sys/class/dmi/id/sys_vendor", "Gigabyte Technology Co., Ltd.\n");
    m.Put("/sys/class/dmi/id/product_name", "B360M DS3H\n");
    m.Put("/sys/class/dmi/id/bios_vendor", "American Megatrends Inc.\n");
    m.Put("/sys/class/dmi/id/bios_version", "F12\n");
    m.Put("/sys/class/dmi/id/bios_date", "01/07/2019\n");
}

}  // namespace kav::envcheck::testing
