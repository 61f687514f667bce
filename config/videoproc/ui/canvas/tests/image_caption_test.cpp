// The captions of the image areas: which image and whether it is the current one, the source, its
// resolution or "No signal", and the hot-spare, crop and overlay lines.
#include "config/videoproc/ui/canvas/image_caption.h"

#include <gtest/gtest.h>

#include <functional>

namespace kav::vp {
namespace {

tag_QIVRange Profile(std::uint16_t protocol, std::uint16_t images = 4) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_WinCount = images;
    p.Source_Array = {0, 1, 2, 6};
    p.Source_NameArray = {"DP", "HDMI1", "HDMI2", "VGA"};
    return p;
}

TEST(ImageCaptionTest, LinesFollowTheRecordAndTheProtocol) {
    struct Case {
        const char* name;
        tag_QIVRange profile;
        int image;
        std::uint16_t source, hotSpare;
        std::function<void(cfg::TQIV_para&)> set;
        const char* caption;
    };
    const Case cases[] = {
        {"current image with a signal", Profile(1), 0, 1, 0,
         [](cfg::TQIV_para& r) {
             r.Select_Window = 0;
             r.Win1_Source_W = 1920, r.Win1_Source_H = 1080, r.Win1_Source_Freq = 60;
         },
         "Image 1 ( Current image )\nHDMI1\n1920 x 1080 @ 60Hz"},
        {"another image without a signal", Profile(1), 2, 2, 0,
         [](cfg::TQIV_para& r) { r.Select_Window = 0; }, "Image 3\nHDMI2\nNo signal"},
        {"one image only: never marked", Profile(3, 1), 0, 0, 0,
         [](cfg::TQIV_para& r) { r.Win1_Source_W = 800, r.Win1_Source_H = 600; }, "Image 1\nDP\n800 x 600"},
        {"hot spare and the crop of the image's source", Profile(3), 1, 6, 2,
         [](cfg::TQIV_para& r) {
             r.Select_Window = 0;
             r.Cut_Switch = 1U << 6;
             r.VGA_Cut_W = 640, r.VGA_Cut_H = 480, r.VGA_Cut_X = 8, r.VGA_Cut_Y = 4;
         },
         "Image 2\nVGA\nNo signal\nHot spare: HDMI1\nCrop: 640 x 480 (8, 4)"},
        {"crop of another source is not shown", Profile(3), 1, 6, 0,
         [](cfg::TQIV_para& r) {
             r.Select_Window = 0;
             r.Cut_Switch = 1U << 2;
         },
         "Image 2\nVGA\nNo signal"},
        {"protocol 0: overlay on image 1, no hot spare", Profile(0, 2), 0, 0, 2,
         [](cfg::TQIV_para& r) {
             r.Select_Window = 1;
             r.Graphic_Switch = 1;
         },
         "Image 1\nDP\nNo signal\nOverlay: HDMI2"},
        {"unknown source code in figures", Profile(1), 1, 9, 0,
         [](cfg::TQIV_para& r) { r.Select_Window = 1; }, "Image 2 ( Current image )\n9\nNo signal"},
    };
    for (const Case& c : cases) {
        cfg::TQIV_para rec;
        rec.Win1_Source_W = rec.Win1_Source_H = 0;
        c.set(rec);
        EXPECT_EQ(BuildImageCaption(c.profile, c.image, c.source, rec, c.hotSpare), c.caption) << c.name;
    }
}

}  // namespace
}  // namespace kav::vp
