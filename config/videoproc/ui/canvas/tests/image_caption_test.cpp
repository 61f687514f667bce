// The captions of the image areas: which image and whether it is the current one, the source, its
// resolution or "No signal", and the hot-spare, crop and graphic-overlay lines.
#include "config/videoproc/ui/canvas/image_caption.h"

#include <gtest/gtest.h>

#include <functional>

namespace kav::vp {
namespace {

// The codes and names are parallel lists, so code 6 is VGA and 9 is USB. The masks go by position
// in these lists, not by code: 0b11111 allows the five sources although their codes run up to 9,
// and 0b0111 limits the hot spares to the first three.
tag_QIVRange Profile(std::uint16_t protocol, std::uint16_t images = 4) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_WinCount = images;
    p.Source_Array = {0, 1, 2, 6, 9};
    p.Source_NameArray = {"DP1", "HDMI1", "HDMI2", "VGA", "USB"};
    p.Range_Win1_Source = p.Range_Win2_Source = p.Range_Win3_Source = p.Range_Win4_Source = 0b11111;
    p.Range_Hotspare1_Source = p.Range_Hotspare2_Source = 0b0111;
    p.Range_Hotspare3_Source = p.Range_Hotspare4_Source = 0b0111;
    return p;
}

TEST(ImageCaptionTest, LinesFollowTheRecordAndTheProtocol) {
    // The meaning of second depends on the protocol. On protocol 1 it is the hot spare counted
    // from 1, so 2 names HDMI1 and 0 leaves the line out; on protocol 0 it is the source code of
    // image 2, so 2 names HDMI2.
    struct Case {
        const char* name;
        tag_QIVRange profile;
        int image;
        std::uint16_t source, second;
        std::function<void(cfg::TQIV_para&)> set;
        const char* caption;
    };
    const Case cases[] = {
        {"selected image 2 with signal, hot spare and crop", Profile(1), 1, 0, 2,
         [](cfg::TQIV_para& r) {
             // Select_Window counts from 0, as the image argument does, while the caption counts
             // from 1.
             r.Select_Window = 1;
             r.Win2_Source_W = 1920, r.Win2_Source_H = 1080, r.Win2_Source_Freq = 60;
             // One bit per source: bit 0 belongs to DP1, this image's source. In the VGA case
             // further down bit 2 is set instead, so no crop line appears there.
             r.Cut_Switch = 1U << 0;
         },
         "Image: 2 ( Current image ) \r\nSignal source: DP1\r\nInput resolution: 1920*1080@60Hz\r\n"
         "Hotspare: HDMI1\r\nCrop: Open"},
        {"a zero rate is no signal", Profile(1), 2, 2, 0,
         [](cfg::TQIV_para& r) { r.Win3_Source_W = 1920, r.Win3_Source_H = 1080; },
         "Image: 3\r\nSignal source: HDMI2\r\nInput resolution: No signal"},
        {"one image only: never marked", Profile(3, 1), 0, 6, 0,
         [](cfg::TQIV_para& r) { r.Win1_Source_W = 800, r.Win1_Source_H = 600, r.Win1_Source_Freq = 75; },
         "Image: 1\r\nSignal source: VGA\r\nInput resolution: 800*600@75Hz"},
        {"the USB source has no input resolution", Profile(2), 1, 9, 0, [](cfg::TQIV_para&) {},
         "Image: 2\r\nSignal source: USB"},
        {"crop of another source is not shown", Profile(3), 1, 6, 0,
         [](cfg::TQIV_para& r) { r.Cut_Switch = 1U << 2; },
         "Image: 2\r\nSignal source: VGA\r\nInput resolution: No signal"},
        {"a source the image may not show is named by the list's first", Profile(1), 1, 7, 0,
         [](cfg::TQIV_para&) {}, "Image: 2\r\nSignal source: DP1\r\nInput resolution: No signal"},
        {"protocol 0: image 2 overlaid on image 1, crop on", Profile(0, 2), 0, 0, 2,
         [](cfg::TQIV_para& r) {
             r.Select_Window = 1;
             // The overlay joins both images in one caption, asked for through image 1. The crop
             // line follows image 2's lines, and neither image is marked as current although one
             // is selected.
             r.Graphic_Switch = 1;
             r.Cut_Switch = 1;
             r.Win2_Source_W = 720, r.Win2_Source_H = 576, r.Win2_Source_Freq = 50;
         },
         "Image: 1\r\nSignal source: DP1\r\nInput resolution: No signal\r\nGraphic overlay: Open\r\n"
         "Image: 2\r\nSignal source: HDMI2\r\nInput resolution: 720*576@50Hz\r\nCrop: Open"},
        {"protocol 0 without overlay: no hot-spare line", Profile(0, 2), 1, 1, 0,
         [](cfg::TQIV_para& r) { r.Select_Window = 0; },
         "Image: 2\r\nSignal source: HDMI1\r\nInput resolution: No signal"},
    };
    for (const Case& c : cases) {
        // A fresh record per case keeps one case's sizes and switches from leaking into the next.
        cfg::TQIV_para rec;
        c.set(rec);
        EXPECT_EQ(BuildImageCaption(c.profile, c.image, c.source, rec, c.second), c.caption) << c.name;
    }
    // An unknown protocol gives an empty caption, not one with default lines.
    EXPECT_EQ(BuildImageCaption(Profile(4), 0, 0, cfg::TQIV_para{}, 0), "");
}

}  // namespace
}  // namespace kav::vp
