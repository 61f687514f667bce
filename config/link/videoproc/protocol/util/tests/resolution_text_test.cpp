#include "config/link/videoproc/protocol/util/resolution_text.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(ResolutionTextTest, PartsAndDefaults) {
    struct Case {
        const char* text;
        ResolutionValues expected;
    };
    const Case cases[] = {
        {"1920*1080@60Hz", {1920, 1080, 60}},
        {"1280*abc@75Hz", {1280, 1080, 75}},  // a part that is no integer takes its default alone
        {"3840*2160@30Hz extra", {3840, 2160, 30}},
        {"1920x1080@60Hz", {1920, 1080, 60}},  // no "*"
        {"1024*768@60", {1920, 1080, 60}},     // no "Hz"
        {"*@Hz", {1920, 1080, 60}},
        {"70000*768@50Hz", {static_cast<uint16_t>(70000), 768, 50}},  // kept to 16 bits
        {" 800*600@72Hz", {800, 600, 72}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseResolutionText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace kav::vp
