#pragma once
// One-register writes that several console pages share: making an image the device's selected one
// (the image-layout page, its canvas menu and the crop page) and the test pattern of an image (the
// "Other" page and the canvas menu). The callers have passed the busy guard.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

// The items of the test-pattern menus: 0 closes the pattern, 1-8 choose one.
inline constexpr std::array<const char*, 9> kQIVTestPatternItems = {"Close",     "Pattern 1", "Pattern 2",
                                                                    "Pattern 3", "Pattern 4", "Pattern 5",
                                                                    "Pattern 6", "Pattern 7", "Pattern 8"};

// The register of the selected image; none on protocol 0 and above 3.
std::optional<std::uint8_t> QIVSelectedImageAddress(std::uint16_t protocol);

// The caption of image `image` (0-3): "Image 1" .. "Image 4", translated.
std::string QIVImageCaption(int image);

// Makes image `image` (0-3) the device's selected image: stores it in `working` and queues the
// write with "Switch to Image n". False (nothing stored) on protocol 0 and above 3.
bool QueueQIVSelectImage(TQIVDispatcher& dispatcher, std::uint16_t protocol, cfg::TQIV_para& working,
                         bool applyAll, int image);

// Shows test pattern `pattern` (0 closes it, 1-8) on image `image` (0-3). False when nothing was
// queued (an argument out of range, protocol above 3).
bool QueueQIVTestPattern(TQIVDispatcher& dispatcher, std::uint16_t protocol, const cfg::TQIV_para& working,
                         bool applyAll, int image, int pattern);

}  // namespace kav::vp
