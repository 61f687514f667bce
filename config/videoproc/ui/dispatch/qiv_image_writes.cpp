/*
 * Builds the two image-related writes, selecting an image and setting a test pattern. Both look up
 * the protocol's parameter address, reject an index out of range, compose the status text and
 * queue one value through the dispatcher. They do not ask the busy guard, so the caller must do
 * that before calling.
 */
#include "config/videoproc/ui/dispatch/qiv_image_writes.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {
namespace {

// The empty first column means protocol 0 has no address for selecting an image, so
// QueueQIVSelectImage returns false there.
constexpr TQIVParamColumns kSelectedImageAddress{std::nullopt, 62, 61};
constexpr TQIVParamColumns kTestPatternAddress{43, 62, 68};

// Replaces the first "%s" only; a translation without the placeholder comes back unchanged.
std::string Filled(std::string text, const std::string& value) {
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::optional<std::uint8_t> QIVSelectedImageAddress(std::uint16_t protocol) {
    return QIVParamAddress(kSelectedImageAddress, protocol);
}

// Image indexes count from 0 and captions from 1: index 0 reads "Image 1".
std::string QIVImageCaption(int image) {
    std::string text = Tr("Image %d");
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(image + 1));
    return text;
}

bool QueueQIVSelectImage(TQIVDispatcher& dispatcher, std::uint16_t protocol, cfg::TQIV_para& working,
                         bool applyAll, int image) {
    const auto address = QIVSelectedImageAddress(protocol);
    if (!address || image < 0 || image > 3) return false;
    // Reached only after the checks, so a rejected index or protocol leaves the working copy
    // unchanged.
    working.Select_Window = static_cast<std::uint16_t>(image);
    return dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara,
                                    Filled(Tr("Switch to %s"), QIVImageCaption(image)), *address,
                                    static_cast<std::uint16_t>(image), QIVDeviceAddressOf(working), applyAll);
}

// Pattern 0 closes the test pattern. For image index 1 and pattern 3, protocol 2 sends 3 * 256 =
// 768 to address 62 with sign 1, while protocol 3 sends plain 3 to address 68 with the same sign.
bool QueueQIVTestPattern(TQIVDispatcher& dispatcher, std::uint16_t protocol, const cfg::TQIV_para& working,
                         bool applyAll, int image, int pattern) {
    const auto address = QIVParamAddress(kTestPatternAddress, protocol);
    if (!address || image < 0 || image > 3 || pattern < 0 ||
        pattern >= static_cast<int>(kQIVTestPatternItems.size()))
        return false;
    // Protocols 1-2 name the image and send the pattern in the high byte through the test-pattern task.
    const bool imageTask = protocol == 1 || protocol == 2;
    const std::string target = imageTask ? QIVImageCaption(image) : Tr(kDeviceWord);
    // The closing text is complete by itself; the setting text ends in "to " and needs the
    // pattern's name added below.
    std::string text =
        Filled(Tr(pattern == 0 ? "Close the test pattern of %s" : "Set the test pattern of %s to "), target);
    if (pattern != 0) text += Tr(kQIVTestPatternItems[static_cast<std::size_t>(pattern)]);
    // Protocol 0 gets sign 0 whatever the image; the other generations carry the image index here.
    const auto sign = static_cast<std::uint16_t>(protocol == 0 ? 0 : image);
    if (imageTask)
        return dispatcher.QueueOneValue(cfg::SendType_VPH_Testpattern, text, *address,
                                        static_cast<std::uint16_t>(pattern * 256),
                                        QIVDeviceAddressOf(working), applyAll, sign);
    return dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, *address,
                                    static_cast<std::uint16_t>(pattern), QIVDeviceAddressOf(working),
                                    applyAll, sign);
}

}  // namespace kav::vp
