#pragma once
// Small helpers of a renderer: the statistics text drawn into the frame and placing a window on a
// monitor.
#include <memory>
#include <string>

#include "platform/d3d/device.h"

class QWindow;

namespace kav::render {

// Draws `text` in bold yellow Tahoma (height 20) with its top-left corner at (5, 25) of the current
// render target. The text's texture is kept in `texture` and made again only when the text changes.
void DrawStatsText(kav::d3d::Device& device, const std::string& text, std::string& cachedText,
                   std::shared_ptr<kav::d3d::Texture>& texture);

// Moves and sizes `window` relative to monitor `monitor` and shows it.
void PlaceWindowOnMonitor(QWindow* window, int monitor, int left, int top, int width, int height);

}  // namespace kav::render
