#pragma once
// What a veth end made for a gigabit benchmark has sent, read in its namespace.
#include <fstream>
#include <sstream>
#include <string>

#include "testing/veth_namespaces.h"

namespace kav::output {

// Packets the link has sent, read in its namespace; -1 when it cannot be read.
inline long long SentPackets(const std::string& ns, const std::string& link) {
    long long packets = -1;
    kav::testing::InNamespace(ns, [&] {
        std::ifstream dev("/proc/thread-self/net/dev");
        std::string line;
        while (std::getline(dev, line)) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            name.erase(0, name.find_first_not_of(' '));
            if (name != link) continue;
            std::istringstream fields(line.substr(colon + 1));
            long long value = 0;
            // Receive: bytes, packets, errs, drop, fifo, frame, compressed, multicast; then transmit.
            for (int i = 0; i < 9 && fields >> value; ++i) {
            }
            fields >> packets;
        }
    });
    return packets;
}

}  // namespace kav::output
