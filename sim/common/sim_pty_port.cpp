#include "sim/common/sim_pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>
#include <vector>

#include "config/link/frame/serial_framing.h"
#include "testing/wait_until.h"

namespace kav::sim {
namespace {

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
}

// Waits until what was written has reached the line's receiving side (it passes a buffer of the
// terminal first; at most 50 ms) and then until the link has read it (at most 1 s).
void WaitUntilRead(int slave) {
    const auto pending = [slave] {
        int bytes = 0;
        return ::ioctl(slave, FIONREAD, &bytes) == 0 ? bytes : 0;
    };
    kav::testing::WaitUntil([&] { return pending() > 0; }, std::chrono::milliseconds(50),
                            std::chrono::milliseconds(1));
    kav::testing::WaitUntil([&] { return pending() == 0; }, std::chrono::seconds(1),
                            std::chrono::milliseconds(1));
}

}  // namespace

SimPtyPort::SimPtyPort(SimFrameHandler handler) : handler_(std::move(handler)) {
    master_ = link::UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!master_ || ::grantpt(master_.get()) != 0 || ::unlockpt(master_.get()) != 0)
        throw std::system_error(errno, std::generic_category(), "pseudo-terminal");
    slavePath_ = ::ptsname(master_.get());
    holder_ = link::UniqueFd(::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!holder_) throw std::system_error(errno, std::generic_category(), "pseudo-terminal slave");
    termios settings{};
    if (::tcgetattr(holder_.get(), &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(holder_.get(), TCSANOW, &settings);
    }
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SimPtyPort::~SimPtyPort() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SimPtyPort::Run(std::stop_token stop) {
    link::FrameAssembler assembler;
    std::vector<std::uint8_t> pending;
    std::vector<std::uint8_t> frame;
    std::uint8_t buffer[4096];
    while (!stop.stop_requested()) {
        handling_ = false;
        pollfd p{master_.get(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        handling_ = true;
        const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pending.insert(pending.end(), buffer, buffer + n);
        // Several requests may arrive in one read: take them one by one.
        while (!pending.empty() && TakeFrame(pending, assembler, frame)) {
            const auto replies = handler_.handle(frame);
            const auto delay = handler_.replyDelay();
            if (delay.count() > 0 && !replies.empty()) {
                handling_ = false;
                std::this_thread::sleep_for(delay);
            }
            for (std::size_t i = 0; i < replies.size(); ++i) {
                // A second reply goes out only once the link has read the first.
                WriteAll(master_.get(), link::EscapeSerialFrame(replies[i]));
                if (i + 1 < replies.size()) {
                    handling_ = false;  // the link must be free to read the first
                    WaitUntilRead(holder_.get());
                }
            }
        }
        handling_ = false;
    }
}

bool SimPtyPort::Busy() const {
    int unread = 0;
    return handling_ || (::ioctl(master_.get(), FIONREAD, &unread) == 0 && unread > 0);
}

std::filesystem::path MakeSerialDeviceTree(const std::filesystem::path& root, const std::string& name,
                                           const std::string& devicePath) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "sys" / name / "device");
    fs::create_directories(root / "dev");
    const fs::path link = root / "dev" / name;
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(devicePath, link);
    return link;
}

}  // namespace kav::sim
