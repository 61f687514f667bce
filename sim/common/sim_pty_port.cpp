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

// How long a frame that has begun keeps the port busy while the rest of it is on its way.
constexpr auto kInFlightLimit = std::chrono::seconds(1);

int Unread(int fd) {
    int bytes = 0;
    return ::ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

// True when `fd` has bytes to read. What is written to one side of the terminal passes a buffer the
// kernel empties later on a thread of its own, which a busy machine may hold back; asking with poll
// (unlike FIONREAD) has the kernel move those bytes on first, so bytes on their way count too.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

// Returns once what was written has reached the line's receiving side. Asking with poll has the kernel
// move the bytes on their way first, so a line that then has nothing to read had the reply taken by
// the link already: waiting for it to become readable would wait out the whole limit while the
// link's next request sat unread.
void WaitUntilArrived(int slave) {
    Readable(slave);
}

// Waits until the link has read what reached the line's receiving side (at most 1 s).
void WaitUntilRead(int slave) {
    kav::testing::WaitUntil([slave] { return Unread(slave) == 0; }, std::chrono::seconds(1),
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
    std::chrono::steady_clock::time_point begun{};  // when the frame begun in `pending` started
    while (!stop.stop_requested()) {
        // A frame that has begun keeps the port busy while the rest of it is on its way.
        handling_ = !pending.empty() && std::chrono::steady_clock::now() - begun < kInFlightLimit;
        pollfd p{master_.get(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        handling_ = true;
        const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (pending.empty()) begun = std::chrono::steady_clock::now();
        pending.insert(pending.end(), buffer, buffer + n);
        // Several requests may arrive in one read: take them one by one.
        while (!pending.empty() && TakeFrame(pending, assembler, frame)) {
            const auto replies = handler_.handle(frame);
            const auto delay = handler_.replyDelay();
            if (delay.count() > 0 && !replies.empty()) {
                handling_ = false;
                std::this_thread::sleep_for(delay);
                handling_ = true;
            }
            for (std::size_t i = 0; i < replies.size(); ++i) {
                // Busy until the reply has reached the link's side: a reply on its way is no silence.
                WriteAll(master_.get(), link::EscapeSerialFrame(replies[i]));
                WaitUntilArrived(holder_.get());
                // A second reply goes out only once the link has read the first.
                if (i + 1 < replies.size()) {
                    handling_ = false;  // the link must be free to read the first
                    WaitUntilRead(holder_.get());
                    handling_ = true;
                }
            }
            begun = std::chrono::steady_clock::now();  // what is left began after this frame
        }
    }
}

bool SimPtyPort::Busy() const {
    // In this order: the thread marks itself handling before it takes the bytes, so a request is
    // either still readable here or already marked.
    return Readable(master_.get()) || handling_;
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
