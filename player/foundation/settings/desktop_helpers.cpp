/*
 * Holds unrelated helpers for the desktop windows: rectangle arithmetic, numbering of new default
 * names, text measuring, a file lock probe and the power-off request. They share no state and can
 * be called in any order.
 */
#include "player/foundation/settings/desktop_helpers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <set>

namespace kav::foundation {

WinRect GetInsetWindowRect(const WinRect& window, int margin) {
    return {window.left + margin, window.top + margin, window.right - margin, window.bottom - margin};
}

bool WindowExceedsScreen(const WinRect& window, int width, int height) {
    return (window.left == 0 && window.width() > width) || (window.top == 0 && window.height() > height);
}

int NextFreeNameNumber(const std::vector<std::string>& names, std::string_view base) {
    if (names.empty()) return 1;
    // Names "Area1" and "Area3" with base "Area" give {1, 3}, so the result is 2. Gaps are filled
    // before the numbering goes on.
    std::set<int> taken;
    for (const auto& name : names) {
        if (name.find(base) == std::string::npos || name.empty()) continue;
        size_t digits = 0;
        // Stopping at four digits keeps the value within the search range below and within what
        // std::stoi can hold: "Area12345" counts as 2345.
        while (digits < 4 && digits < name.size() && name[name.size() - 1 - digits] >= '0' &&
               name[name.size() - 1 - digits] <= '9') {
            ++digits;
        }
        if (digits == 0) continue;
        taken.insert(std::stoi(name.substr(name.size() - digits)));
    }
    for (int n = 1; n <= 9999; ++n) {
        if (!taken.contains(n)) return n;
    }
    return 0;
}

int GetFontTextHeight(const QFont& font, const QString& text) {
    // The one-pixel image only gives the painter a device to measure against; nothing is drawn on
    // it.
    QImage scratch(1, 1, QImage::Format_RGB888);
    QPainter painter(&scratch);
    painter.setFont(font);
    return painter.fontMetrics().size(Qt::TextSingleLine, text).height();
}

bool IsFileLocked(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    // LOCK_NB makes the probe return at once instead of waiting for the holder. A lock gained here
    // ends with the close below.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

namespace {

class ProcessPowerOff final : public PowerOffRequest {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
        QStringList args;
        for (const auto& a : arguments)
            args << QString::fromStdString(a);
        // True means that the program was started, not that the power-off succeeded.
        return QProcess::startDetached(QString::fromStdString(program), args);
    }
};

}  // namespace

bool ShutdownComputer(PowerOffRequest& request) {
    return request.Start("systemctl", {"poweroff"});
}

bool ShutdownComputer() {
    ProcessPowerOff request;
    return ShutdownComputer(request);
}

}  // namespace kav::foundation
