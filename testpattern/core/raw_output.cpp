/*
 * Sends rendered window pictures through a network adapter as row packets. Start opens the adapter
 * and plans the packets for one window size, and Send converts each picture and sends it by that
 * plan until Stop. The plan and the picture both take their row width from PlannedRowWidth, so
 * they agree on it.
 */
#include "testpattern/core/raw_output.h"

#include <algorithm>
#include <cstring>

#include "common/pcap/pcap_api.h"
#include "common/rowpacket/row_sender.h"

namespace kav::probix {

int PlannedRowWidth(int windowWidth) {
    return std::max(windowWidth, kRawMinimumRowWidth);
}

std::vector<std::uint8_t> MakeRawPicture(const QImage& rendered) {
    const QImage picture =
        rendered.format() == QImage::Format_RGB32 || rendered.format() == QImage::Format_ARGB32
            ? rendered
            : rendered.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width(), height = picture.height();
    const int planned = PlannedRowWidth(width);
    // The zero fill makes the padding black: a 640-pixel row takes 768 * 3 = 2304 bytes, and its
    // last 384 stay zero.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(planned) * height * 3, 0);
    // Rows are 4-byte pixels B G R A in memory (little-endian ARGB32).
    for (int y = 0; y < height; ++y) {
        const std::span<const std::uint8_t> row(picture.constScanLine(y),
                                                static_cast<std::size_t>(width) * 4);
        // Rows start at multiples of the planned width, not the picture's.
        common::ConvertBgraToRgb(row, std::span(rgb).subspan(static_cast<std::size_t>(y) * planned * 3),
                                 static_cast<std::size_t>(width));
    }
    return rgb;
}

void RawOutput::Start(const std::string& adapterName, int windowWidth, int windowHeight) {
    adapter_.Close();
    adapter_ = common::OpenRawAdapter(common::BoundPcap(), adapterName);
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    plan_ = common::PlanRowPackets(PlannedRowWidth(windowWidth), windowHeight, kRawMaxPacketLength,
                                   kRawMinPacketLength);
    common::SendResetFrame(adapter_, plan_);
    started_ = true;
}

void RawOutput::Send(const QImage& rendered) {
    // The plan fits only the size given to Start, so a resized window needs another Start.
    if (!started_ || rendered.width() != windowWidth_ || rendered.height() != windowHeight_) return;
    common::SendRowFrame(adapter_, plan_, MakeRawPicture(rendered), kRawMinPacketLength, 0);
}

void RawOutput::Stop() {
    adapter_.Close();
    plan_ = {};
    started_ = false;
}

}  // namespace kav::probix
