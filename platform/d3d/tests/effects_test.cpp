/*
 * Renders named effects into a 16 by 8 target and compares the resulting pictures with ones worked
 * out by hand. EffectScene owns the device and the quad, and its Draw runs one complete effect
 * pass sequence, with a callback that sets the parameters before Begin. The parameterised tests
 * look at the ends and the middle of a transition; the halfway and movement tests describe each
 * expected pixel as a Source, that is, a page and a texel in it. The last tests need no picture
 * and check parameter lookup and the names held by the built-in library.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

// Both sizes are even, so progress 50 falls on whole texels: 8 columns or 4 rows. The width of 16
// also lets the mask's steps of 17 end exactly at 15 * 17 = 255.
constexpr int kW = 16;
constexpr int kH = 8;

// These strings are the keys passed to CreateEffect and Find, so their spelling, "silde" included,
// must equal the library's.
const char* const kTransitionNames[] = {"mask_alpha_bw",
                                        "mask_alpha_wb",
                                        "mask_alpha_wb_alpha",
                                        "mask_alpha_bw_alpha",
                                        "cube_left",
                                        "cube_right",
                                        "cube_up",
                                        "cube_down",
                                        "door_left",
                                        "door_right",
                                        "door_up",
                                        "door_down",
                                        "door_lr",
                                        "door_ud",
                                        "roll_left",
                                        "roll_up",
                                        "roll_right",
                                        "roll_down",
                                        "circlestretch",
                                        "ripple",
                                        "wave",
                                        "radialblur",
                                        "checkerboard_in",
                                        "checkerboard_out",
                                        "drip_left",
                                        "drip_right",
                                        "drip_up",
                                        "drip_down",
                                        "fade",
                                        "expand_left",
                                        "expand_right",
                                        "expand_up",
                                        "expand_down",
                                        "expand_in_right",
                                        "expand_in_down",
                                        "wipe_left",
                                        "wipe_up",
                                        "wipe_right",
                                        "wipe_down",
                                        "blinds_left",
                                        "blinds_up",
                                        "blinds_right",
                                        "blinds_down",
                                        "circle_in",
                                        "circle_out",
                                        "circle_leftup",
                                        "circle_leftdown",
                                        "circle_rightup",
                                        "circle_rightdown",
                                        "diagonal_leftup",
                                        "diagonal_rightdown",
                                        "diagonal_leftdown",
                                        "diagonal_rightup",
                                        "diagonal_leftup_p",
                                        "diagonal_rightdown_p",
                                        "diagonal_leftdown_p",
                                        "diagonal_rightup_p",
                                        "silde_left",
                                        "silde_up",
                                        "silde_right",
                                        "silde_down",
                                        "push_left",
                                        "push_up",
                                        "push_right",
                                        "push_down",
                                        "static"};

// Draws the quad through an effect over a transparent target and answers the picture.
class EffectScene {
  public:
    EffectScene()
        : device_(MakeDevice(kW, kH)), vb_(MakeBuffer(*device_, TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu))) {}

    // Sets the technique first, then lets the callback fill in parameters, and only then begins
    // the effect. If the effect cannot be created, the failure is recorded and a null image comes
    // back, so set is never called on a null effect.
    QImage Draw(const std::string& name, const std::function<void(Effect&)>& set) {
        std::shared_ptr<Effect> effect;
        EXPECT_EQ(device_->CreateEffect(name, effect), kOk) << name;
        if (!effect) return {};
        EXPECT_TRUE(effect->SetTechnique("Screen_AlignedQuad"));
        set(*effect);
        // One scene draws many pictures into the same target, so without the clear a translucent
        // result would mix with the previous picture.
        device_->Clear({}, 0);
        uint32_t passes = 0;
        EXPECT_EQ(effect->Begin(&passes), kOk);
        for (uint32_t i = 0; i < passes; ++i) {
            effect->BeginPass(i);
            // 28 is the size of one vertex in bytes and has to agree with the layout that SetFVF
            // selects on the next line.
            device_->SetStreamSource(vb_, 0, 28);
            device_->SetFVF(kFvfTexturedQuad);
            // A fan of two triangles uses four vertices, the corners of the quad.
            EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), kOk);
            effect->EndPass();
        }
        effect->End();
        return SurfaceToImage(*device_->GetRenderTarget());
    }

    std::shared_ptr<d3d::Texture> MakeTexture(const QImage& image) { return TextureOf(*device_, image); }
    SoftwareDevice& device() { return *device_; }

  private:
    // Must stay declared before vb_: members are initialised in declaration order, and the buffer
    // is made from *device_.
    std::shared_ptr<SoftwareDevice> device_;
    std::shared_ptr<VertexBuffer> vb_;
};

// QImage's == reports images of different formats as unequal, so expected pictures are converted
// before being compared whole with what Draw returns.
QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A grey ramp from left to right, the same in each row: column 0 is 0, column 7 is 119, column 8
// is 136 and column 15 is 255. The middle level thus lies between columns 7 and 8.
QImage Mask() {
    QImage mask(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            mask.setPixel(x, y, qRgb(x * 17, x * 17, x * 17));
    }
    return mask;
}

struct PicturePair {
    const char* label;
    QImage incoming;
    QImage outgoing;
};

// A page of one colour looks the same after a shift, so the solid pair shows which page is visible
// but not where it moved; the coordinate pair is there for displaced texels.
std::vector<PicturePair> Pairs() {
    return {{"solid", SolidImage(kW, kH, 0xFFFF0000u), SolidImage(kW, kH, 0xFF0000FFu)},
            {"coordinates", CoordinateImage(kW, kH, 1), CoordinateImage(kW, kH, 100)}};
}

class TransitionEffect : public ::testing::TestWithParam<const char*> {};

// At progress 0 the outgoing picture shows, at 100 the incoming one, and halfway something between.
TEST_P(TransitionEffect, RunsFromOutgoingToIncoming) {
    const std::string name = GetParam();
    EffectScene scene;
    auto mask = scene.MakeTexture(Mask());
    for (const PicturePair& pair : Pairs()) {
        auto a = scene.MakeTexture(pair.incoming);
        auto b = scene.MakeTexture(pair.outgoing);
        // Draws the same two pages again with only the progress changed, so differences between
        // the three pictures come from progress alone.
        auto at = [&](float progress) {
            return scene.Draw(name, [&](Effect& e) {
                EXPECT_EQ(e.SetTexture(e.GetParameterByName("base_Tex"), a), kOk);
                EXPECT_EQ(e.SetTexture(e.GetParameterByName("base_Texb"), b), kOk);
                EXPECT_EQ(e.SetFloat(e.GetParameterByName("Progress"), progress), kOk);
                EXPECT_EQ(e.SetFloat(e.GetParameterByName("Alpha"), 1.0f), kOk);
                // Only some effects declare the mask or the blinds count. For the others the
                // lookup gives an empty handle, which a setter would refuse, so the call is
                // skipped.
                if (auto h = e.GetParameterByName("mask_Input")) e.SetTexture(h, mask);
                if (auto h = e.GetParameterByName("NumberOfBlinds")) e.SetInt(h, 2);
            });
        };
        const QImage start = at(0);
        const QImage half = at(50);
        const QImage end = at(100);
        EXPECT_EQ(end, Premultiplied(pair.incoming)) << name << " " << pair.label;
        // This effect shows the incoming page from progress 0 on, so its start equals its end and
        // the halfway checks below could not hold; continue leaves them out.
        if (name == "static") {
            EXPECT_EQ(start, Premultiplied(pair.incoming)) << pair.label;
            continue;
        }
        EXPECT_EQ(start, Premultiplied(pair.outgoing)) << name << " " << pair.label;
        // Differing from both ends rules out an effect that merely switches pages at some point.
        EXPECT_NE(half, start) << name << " " << pair.label;
        EXPECT_NE(half, end) << name << " " << pair.label;
    }
}

INSTANTIATE_TEST_SUITE_P(TransitionList, TransitionEffect, ::testing::ValuesIn(kTransitionNames));

// Where each pixel of the halfway picture comes from: incoming (true) or outgoing, and which texel.
struct Source {
    // Chooses the page to read: a when true, b when false; x and y are then the texel in that
    // page, not the position on screen.
    bool incoming;
    int x;
    int y;
};
struct HalfwayCase {
    const char* name;
    // A plain function pointer suffices because the lambdas in the tables capture nothing.
    Source (*at)(int x, int y);
};

class HalfwayPicture : public ::testing::TestWithParam<HalfwayCase> {};

// Alpha is not set here, so the pictures also depend on the effect's default of 1.0f.
TEST_P(HalfwayPicture, MovesExactlyTheExpectedColumnsAndRows) {
    const HalfwayCase c = GetParam();
    EffectScene scene;
    const QImage a = CoordinateImage(kW, kH, 1);
    const QImage b = CoordinateImage(kW, kH, 100);
    auto ta = scene.MakeTexture(a);
    auto tb = scene.MakeTexture(b);
    auto mask = scene.MakeTexture(Mask());
    const QImage half = scene.Draw(c.name, [&](Effect& e) {
        if (auto h = e.GetParameterByName("mask_Input")) e.SetTexture(h, mask);
        e.SetTexture(e.GetParameterByName("base_Tex"), ta);
        e.SetTexture(e.GetParameterByName("base_Texb"), tb);
        e.SetFloat(e.GetParameterByName("Progress"), 50.0f);
    });
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Source s = c.at(x, y);
            // ASSERT ends the test at the first wrong pixel, which avoids up to 128 messages for
            // one misplaced page.
            ASSERT_EQ(half.pixel(x, y), (s.incoming ? a : b).pixel(s.x, s.y))
                << c.name << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, HalfwayPicture,
    ::testing::Values(HalfwayCase{"silde_left",
                                  [](int x, int y) {
                                      // The incoming page is halfway in from the left edge, so
                                      // column 0 shows its column 8 and column 7 its column 15.
                                      // The outgoing page stays put underneath.
                                      return x < 8 ? Source{true, x + 8, y} : Source{false, x, y};
                                  }},
                      HalfwayCase{"silde_right",
                                  [](int x, int y) {
                                      // Mirror case: the incoming page's column 0 has reached
                                      // column 8 of the screen.
                                      return x >= 8 ? Source{true, x - 8, y} : Source{false, x, y};
                                  }},
                      HalfwayCase{"silde_up",
                                  [](int x, int y) {
                                      // With 8 rows, half the way is 4: row 0 shows the incoming
                                      // page's row 4.
                                      return y < 4 ? Source{true, x, y + 4} : Source{false, x, y};
                                  }},
                      HalfwayCase{"silde_down",
                                  [](int x, int y) {
                                      return y >= 4 ? Source{true, x, y - 4} : Source{false, x, y};
                                  }},
                      HalfwayCase{"push_left",
                                  [](int x, int y) {
                                      // Unlike silde_left, the outgoing page moves as well: screen
                                      // column 8 shows its column 0, and its right half has left
                                      // the picture.
                                      return x < 8 ? Source{true, x + 8, y} : Source{false, x - 8, y};
                                  }},
                      HalfwayCase{"push_right",
                                  [](int x, int y) {
                                      return x >= 8 ? Source{true, x - 8, y} : Source{false, x + 8, y};
                                  }},
                      HalfwayCase{"push_down",
                                  [](int x, int y) {
                                      return y >= 4 ? Source{true, x, y - 4} : Source{false, x, y + 4};
                                  }},
                      HalfwayCase{"wipe_left",
                                  [](int x, int y) {
                                      // In a wipe neither page moves; only the border between them
                                      // does, so x and y pass through unchanged.
                                      return Source{x < 8, x, y};
                                  }},
                      HalfwayCase{"wipe_down",
                                  [](int x, int y) {
                                      return Source{y >= 4, x, y};
                                  }},
                      HalfwayCase{"push_up",
                                  [](int x, int y) {
                                      return y < 4 ? Source{true, x, y + 4} : Source{false, x, y - 4};
                                  }},
                      HalfwayCase{"mask_alpha_bw",
                                  [](int x, int y) {
                                      // The mask value decides per column: 7 * 17 = 119 is below
                                      // 128 and shows the incoming page, while 8 * 17 = 136 still
                                      // shows the outgoing one.
                                      return Source{x * 17 < 128, x, y};
                                  }},
                      HalfwayCase{"mask_alpha_wb", [](int x, int y) {
                                      // The inverted ramp swaps the halves: column 7 gives 255 -
                                      // 119 = 136 and stays outgoing, column 8 gives 255 - 136 =
                                      // 119 and is incoming.
                                      return Source{255 - x * 17 < 128, x, y};
                                  }}));

// Progress counts pixels here, not percent, and PlayLength is the full distance: the width for
// sideways movement, the height for vertical movement.
TEST(MovementEffects, ShiftTheOutgoingPageByProgressPixels) {
    EffectScene scene;
    const QImage a = CoordinateImage(kW, kH, 1);
    const QImage b = CoordinateImage(kW, kH, 100);
    auto ta = scene.MakeTexture(a);
    auto tb = scene.MakeTexture(b);
    struct Case {
        const char* name;
        int length;
        Source (*at)(int x, int y);
    };
    const Case cases[] = {
        {"Continuous_left", kW,
         [](int x, int y) {
             // The name gives the direction of travel, whereas push_left enters from the left.
             // After 4 pixels, column 0 shows the outgoing page's column 4, and the incoming page
             // starts at column 12 with its column 0.
             return x < 12 ? Source{false, x + 4, y} : Source{true, x - 12, y};
         }},
        {"Continuous_right", kW,
         [](int x, int y) {
             // Columns 0 to 3 show the incoming page's columns 12 to 15, its trailing edge,
             // followed by the outgoing page from its column 0.
             return x >= 4 ? Source{false, x - 4, y} : Source{true, x + 12, y};
         }},
        {"Continuous_upward", kH,
         [](int x, int y) {
             // 4 pixels are half of the 8 rows, so the incoming page's row 0 appears at row 4.
             return y < 4 ? Source{false, x, y + 4} : Source{true, x, y - 4};
         }},
        {"Continuous_downward", kH,
         [](int x, int y) {
             return y >= 4 ? Source{false, x, y - 4} : Source{true, x, y + 4};
         }},
    };
    for (const Case& c : cases) {
        const QImage picture = scene.Draw(c.name, [&](Effect& e) {
            // The first page is called base_Texa in these effects but base_Tex in the transitions
            // above. The setters' results are not checked here, so a wrong name would only show in
            // the pixel comparison.
            e.SetTexture(e.GetParameterByName("base_Texa"), ta);
            e.SetTexture(e.GetParameterByName("base_Texb"), tb);
            e.SetInt(e.GetParameterByName("PlayLength"), c.length);
            e.SetFloat(e.GetParameterByName("Progress"), 4.0f);
            e.SetFloat(e.GetParameterByName("Alpha"), 1.0f);
        });
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Source s = c.at(x, y);
                ASSERT_EQ(picture.pixel(x, y), (s.incoming ? a : b).pixel(s.x, s.y))
                    << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST(MovementEffects, PageEffectShowsTheIncomingPageAtItsAlpha) {
    EffectScene scene;
    auto ta = scene.MakeTexture(SolidImage(kW, kH, 0xFFFF0000u));
    const QImage picture = scene.Draw("static_art", [&](Effect& e) {
        e.SetTexture(e.GetParameterByName("base_Texa"), ta);
        e.SetFloat(e.GetParameterByName("Progress"), 100.0f);
        e.SetFloat(e.GetParameterByName("Alpha"), 0.5f);
    });
    // The target holds premultiplied pixels: at alpha 0.5 both the alpha and the full red become
    // 0x80, as 255 * 0.5 = 127.5 rounds up to 128. Over the cleared target nothing else is added.
    EXPECT_EQ(picture.pixel(3, 3), 0x80800000u);
}

TEST(EffectLibrary, ParametersAreDeclaredPerEffect) {
    EffectScene scene;
    std::shared_ptr<Effect> fade, blinds;
    ASSERT_EQ(scene.device().CreateEffect("fade", fade), kOk);
    ASSERT_EQ(scene.device().CreateEffect("blinds_left", blinds), kOk);
    // Looking up an undeclared name gives an empty handle, even though other effects in the same
    // library declare it.
    EXPECT_FALSE(fade->GetParameterByName("NumberOfBlinds"));
    EXPECT_FALSE(fade->GetParameterByName("mask_Input"));
    // The empty handle can be passed straight to a setter, which answers with an error.
    EXPECT_EQ(fade->SetInt(fade->GetParameterByName("NumberOfBlinds"), 5), kInvalidCall);
    EXPECT_TRUE(blinds->GetParameterByName("NumberOfBlinds"));
    EXPECT_EQ(blinds->SetInt(blinds->GetParameterByName("Progress"), 5), kInvalidCall);  // a float parameter
    // Draw relies on "Screen_AlignedQuad" being accepted; this checks that another name is not.
    EXPECT_FALSE(fade->SetTechnique("Other"));
    std::shared_ptr<Effect> missing;
    EXPECT_EQ(scene.device().CreateEffect("no_such_effect", missing), kNotFound);
    // A failed creation must leave the caller's pointer null, which Draw depends on for its early
    // return.
    EXPECT_FALSE(missing);
}

TEST(EffectLibrary, HoldsEveryNamedEffect) {
    const EffectLibrary& library = EffectLibrary::Builtin();
    std::vector<std::string> names(std::begin(kTransitionNames), std::end(kTransitionNames));
    // These names are not in the transition table because they take other parameters or are not
    // drawn by the tests here. Capitals matter: most end in "_Colorbk", but the static one ends in
    // "_colorbk".
    for (const char* n : {"static_art", "Continuous_left", "Continuous_upward", "Continuous_right",
                          "Continuous_downward", "Continuous_left_Colorbk", "Continuous_right_Colorbk",
                          "Continuous_upward_Colorbk", "Continuous_downward_Colorbk", "static_art_colorbk"}) {
        names.emplace_back(n);
    }
    // arg pads the number to two digits with zeros, giving 3D_Color_01 to 3D_Color_19.
    for (int i = 1; i <= 19; ++i)
        names.push_back(QString("3D_Color_%1").arg(i, 2, 10, QChar('0')).toStdString());
    for (const std::string& n : names) {
        // Find returns null for an unknown name, so the pointer is asserted before it is read.
        // Comparing the name as well catches an entry that is found under a key other than its
        // own.
        const EffectDefinition* d = library.Find(n);
        ASSERT_NE(d, nullptr) << n;
        EXPECT_EQ(d->name, n);
    }
}

}  // namespace
}  // namespace kav::d3d
