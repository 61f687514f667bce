/*
 * Opens a serial device through termios and reads from it without waiting. OpenSerialDevice sends
 * the configured rate through EffectiveBaud and then SpeedOf, so an unsupported rate still ends in
 * a valid speed constant, and a failed step gives an empty handle. The settings made at opening
 * are what let ReadSerialAvailable return at once with whatever has arrived.
 */
#include "config/link/transport/serial_device.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

namespace kav::link {

uint32_t EffectiveBaud(uint32_t configured) {
    switch (configured) {
        case 9600:
        case 57600:
        case 230400:
            return configured;
        default:
            return 115200;
    }
}

namespace {

speed_t SpeedOf(uint32_t baud) {
    switch (baud) {
        case 9600:
            return B9600;
        case 57600:
            return B57600;
        case 230400:
            return B230400;
        default:
            return B115200;
    }
}

}  // namespace

UniqueFd OpenSerialDevice(const std::string& path, uint32_t baud) {
    // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier, because CLOCAL is not set yet.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return {};
    termios tio{};
    if (::tcgetattr(fd.get(), &tio) != 0) return {};
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero a read does not wait for bytes. A quiet line shows as 0 or EAGAIN, and
    // ReadSerialAvailable accepts both as success.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(EffectiveBaud(baud));
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return {};
    if (::tcsetattr(fd.get(), TCSANOW, &tio) != 0) return {};
    return fd;
}

bool SerialDeviceConnected(const UniqueFd& fd) {
    if (!fd) return false;
    termios tio{};
    return ::tcgetattr(fd.get(), &tio) == 0;
}

bool ReadSerialAvailable(const UniqueFd& fd, std::vector<uint8_t>& out, std::size_t max) {
    uint8_t buffer[4096];
    const std::size_t want = max < sizeof buffer ? max : sizeof buffer;
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n > 0) {
        out.insert(out.end(), buffer, buffer + n);
        return true;
    }
    if (n == 0) return true;
    // Callers build their exception from errno, so nothing may overwrite it between the read and
    // the return.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

}  // namespace kav::link
