/*
 * Checks that TLayerEffect loads a named effect onto a software device, finds handles for the
 * parameters the effect declares and writes the starting values. Each test sets m_fxname first,
 * because the load takes the effect's name from there, then looks at the handles, the error flag
 * or the captured log. ValuesOf reads the values back out of the software effect, which the
 * handles alone cannot show. The last test walks the built-in transition list, so a name listed
 * there without a loadable effect fails here.
 */
#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/software_effect.h"
#include "platform/win/resources.h"
#include "player/layers/core/layer_effect.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

using namespace testing;

TEST(LayerEffect, TransitionLoadsHandlesAndSetsTheFixedValues) {
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    TLayerEffect effect;
    effect.m_fxname = "blinds_left";
    ASSERT_TRUE(effect.load_transitions(*device, lock, 0.5f, true));
    EXPECT_FALSE(effect.g_shader_error);
    ASSERT_TRUE(effect.g_pEffect);
    EXPECT_TRUE(effect.g_hTechniqueRenderScene);
    EXPECT_TRUE(effect.BaseTexturehandel1 && effect.BaseTexturehandel2 && effect.ProgressHandle);
    EXPECT_TRUE(effect.NumberOfBlinds && effect.AlphaHandle && effect.UseAlpha_b);
    // Parameters the effect does not declare stay without a handle.
    EXPECT_FALSE(effect.BaseTexturemask);
    EXPECT_FALSE(effect.PlayLength);
    EXPECT_FALSE(effect.UseAlpha_a);
    ASSERT_TRUE(lock.try_lock());  // released again
    // The check above took the mutex, and destroying a locked std::mutex is undefined, so it is
    // given back before the test ends.
    lock.unlock();
}

TEST(LayerEffect, MaskTransitionLoadsItsMaskPicture) {
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    TLayerEffect effect;
    effect.m_fxname = "mask_alpha_bw";
    // Has to be set before the load, which fetches the mask picture by this name.
    effect.m_ResMaskfile = "bmsk17";
    ASSERT_TRUE(effect.load_transitions(*device, lock, 1.0f, false));
    ASSERT_TRUE(effect.BaseTexturemask);
    ASSERT_TRUE(effect.m_pTexture_mask);
    EXPECT_EQ(effect.m_pTexture_mask->width(), 128);
    EXPECT_EQ(effect.m_pTexture_mask->height(), 128);
    // A name outside the built-in pictures gives no mask.
    EXPECT_FALSE(LoadMaskPicture(*device, "bmsk0"));
}

TEST(LayerEffect, MissingEffectIsLoggedAndLeavesNoEffect) {
    CapturedLog log;
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    TLayerEffect effect("BmpMutil");
    effect.m_fxname = "nothing_like_this";
    EXPECT_FALSE(effect.load_transitions(*device, lock, 1.0f, false));
    EXPECT_TRUE(effect.g_shader_error);
    EXPECT_FALSE(effect.g_pEffect);
    const auto lines = log.Lines();
    // One failed transition load writes two lines, the compile error first and then the create
    // error.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "nothing_like_this pcomplineErrors error!");
    // rfind with start 0 finds a match only at the very beginning, so this is a "starts with"
    // test: the line must begin with this text and code, and anything after the code is left open.
    EXPECT_EQ(lines[1].rfind(
                  "nothing_like_this BmpMutil effectx create error!_" + std::to_string(d3d::kNotFound), 0),
              0u);

    // The log still holds the two lines from above, so only its last line is compared. Here the
    // whole line must match, so nothing may follow the error code.
    TLayerEffect scroll("BmpScrollMutil");
    scroll.m_fxname = "Continuous_sideways";
    EXPECT_FALSE(scroll.load_transitions_scroll(*device, lock, 100));
    EXPECT_EQ(log.Lines().back(),
              "Continuous_sideways BmpScrollMutil effectx create error!_" + std::to_string(d3d::kNotFound));
}

TEST(LayerEffect, ScrollEffectGetsItsPlayLength) {
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    TLayerEffect effect;
    effect.m_fxname = "Continuous_upward";
    ASSERT_TRUE(effect.load_transitions_scroll(*device, lock, 40));
    EXPECT_TRUE(effect.BaseTexturehandel1 && effect.BaseTexturehandel2 && effect.PlayLength &&
                effect.ProgressHandle && effect.ProgressBHandle && effect.AlphaHandle);
    // Between the lost and the reset call the effect object stays in place but refuses to begin. A
    // caller has to reset it before drawing again; no second load is needed.
    effect.OnLostDevice();
    uint32_t passes = 0;
    EXPECT_EQ(effect.g_pEffect->Begin(&passes), d3d::kInvalidCall);  // lost
    effect.OnResetDevice();
    EXPECT_EQ(effect.g_pEffect->Begin(&passes), d3d::kOk);
    // Closes the successful Begin. The earlier one failed, so it has no End of its own.
    effect.g_pEffect->End();
}

// A transition that declares every parameter a transition load may set.
const d3d::EffectLibrary& FullTransitionLibrary() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for every device created with it.
    static const d3d::EffectLibrary library = [] {
        d3d::EffectLibrary l;
        using d3d::Param;
        // The shader only returns the base picture. It declares the parameters without using them,
        // as the tests look at the stored values and not at drawn pixels.
        l.Add(d3d::EffectDefinition{
            "full_transition",
            {Param::BaseTex, Param::BaseTexb, Param::MaskInput, Param::Progress, Param::NumberOfBlinds,
             Param::Alpha, Param::PlayLength, Param::UseAlphaTexa, Param::UseAlphaTexb},
            d3d::MakeShader([](const d3d::PixelInput& in) { return in.Sample(Param::BaseTex); })});
        return l;
    }();
    return library;
}

// Needs a loaded effect, since g_pEffect is dereferenced unchecked. The cast to a reference throws
// std::bad_cast if the effect is not the software one. The result refers into the effect, so it
// must not outlive the TLayerEffect.
const d3d::EffectValues& ValuesOf(const TLayerEffect& effect) {
    return dynamic_cast<const d3d::SoftwareEffect&>(*effect.g_pEffect).values();
}

TEST(LayerEffect, TransitionOptionsDecideTheAlphaFlagsAndPlayLength) {
    struct Case {
        const char* name;
        TTransitionOptions options;
        bool playLengthLookedUp;
        int playLength;  // the effect's value after the load (0 when never set)
        bool useAlphaTexa;
    };
    // An empty optional means "use the load's own behaviour": without a play length the effect
    // gets 192, with 40 it gets 40, and without a value for the first alpha flag that flag stays
    // false. When the play length is not looked up there is no handle, so nothing can be written
    // and the value stays 0.
    const Case cases[] = {
        {"defaults", TTransitionOptions{}, true, 192, false},
        {"own play length", TTransitionOptions{0.5f, std::nullopt, true, 40, true}, true, 40, false},
        {"play length not looked up", TTransitionOptions{0.25f, true, false, std::nullopt, false}, false, 0,
         true},
    };
    // Created directly because PlayerDevice takes no effect library, and "full_transition" exists
    // only in the one above.
    auto device =
        d3d::SoftwareDevice::Create({4, 4, d3d::Format::A8R8G8B8, nullptr}, FullTransitionLibrary());
    for (const Case& c : cases) {
        TLayerEffect effect;
        effect.m_fxname = "full_transition";
        ASSERT_TRUE(effect.load_transitions(*device, c.options)) << c.name;
        EXPECT_EQ(effect.PlayLength.has_value(), c.playLengthLookedUp) << c.name;
        const d3d::EffectValues& values = ValuesOf(effect);
        EXPECT_EQ(values.playLength, c.playLength) << c.name;
        EXPECT_EQ(values.useAlphaTexa, c.useAlphaTexa) << c.name;
        EXPECT_EQ(values.useAlphaTexb, c.options.useAlphaB) << c.name;
        EXPECT_EQ(values.alpha, c.options.alpha) << c.name;
        // No case sets the number of blinds, so each load has to write the same 5.
        EXPECT_EQ(values.numberOfBlinds, 5) << c.name;
    }

    // The form the picture layers call keeps the play length of 192 and leaves "fUseAlphaTexa" alone.
    std::mutex lock;
    // A fresh object, so no handle or value from the cases above can make these checks pass.
    TLayerEffect layer;
    layer.m_fxname = "full_transition";
    ASSERT_TRUE(layer.load_transitions(*device, lock, 0.75f, true));
    EXPECT_EQ(ValuesOf(layer).playLength, 192);
    EXPECT_FALSE(ValuesOf(layer).useAlphaTexa);
    EXPECT_TRUE(ValuesOf(layer).useAlphaTexb);
    EXPECT_EQ(ValuesOf(layer).alpha, 0.75f);
}

TEST(LayerEffect, UnloggedLoadFailsQuietly) {
    CapturedLog log;
    auto device = PlayerDevice(4, 4);
    TLayerEffect effect;
    effect.m_fxname = "nothing_like_this";
    TTransitionOptions options;
    // Only the reporting changes: the load still answers false, sets g_shader_error and leaves no
    // effect, but the log stays empty.
    options.logAndCatch = false;
    EXPECT_FALSE(effect.load_transitions(*device, options));
    EXPECT_TRUE(effect.g_shader_error);
    EXPECT_FALSE(effect.g_pEffect);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LayerEffect, MaskParameterTakesTheLoadedMaskPicture) {
    auto device = PlayerDevice(4, 4);
    TLayerEffect effect;
    effect.m_fxname = "mask_alpha_bw";
    effect.m_ResMaskfile = "bmsk17";
    ASSERT_TRUE(effect.load_transitions(*device, TTransitionOptions{}));
    ASSERT_TRUE(effect.m_pTexture_mask);
    // The load fetches the mask picture without binding it to the effect. Drawing with the mask
    // therefore needs the separate SetMaskParameter call below.
    EXPECT_EQ(ValuesOf(effect).texture(d3d::Param::MaskInput), nullptr);
    effect.SetMaskParameter();
    EXPECT_EQ(ValuesOf(effect).texture(d3d::Param::MaskInput), effect.m_pTexture_mask.get());
}

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

// Every effect the built-in transition list names loads, with its technique and picture handles.
TEST(LayerEffect, EveryEffectOfTheTransitionListLoads) {
    const auto text = kav::win::LoadResourceText("transitionlist", "file");
    ASSERT_TRUE(text);
    // A UTF-8 byte order mark takes three bytes at the front of the text and is cut off before
    // parsing. Broken JSON throws here, and a missing key throws at the at() calls below, which
    // fails the test.
    const auto list = nlohmann::json::parse(text->starts_with("\xEF\xBB\xBF") ? text->substr(3) : *text);
    auto device = testing::PlayerDevice(4, 4);
    std::mutex lock;
    int checked = 0;
    for (const auto& entry : list.at("TransitionDirection")) {
        for (const auto& direction : entry.at("Direction")) {
            TLayerEffect effect;
            effect.m_fxname = direction.at("FxName").get<std::string>();
            // The name's prefix chooses the loader, because scrolling effects take a play length
            // (64 here) where the others take an opacity and an alpha flag.
            const bool movement = effect.m_fxname.starts_with("Continuous_");
            const bool loaded = movement ? effect.load_transitions_scroll(*device, lock, 64)
                                         : effect.load_transitions(*device, lock, 1.0f, false);
            EXPECT_TRUE(loaded) << effect.m_fxname;
            EXPECT_TRUE(effect.g_hTechniqueRenderScene) << effect.m_fxname;
            EXPECT_TRUE(effect.BaseTexturehandel1 && effect.BaseTexturehandel2 && effect.ProgressHandle)
                << effect.m_fxname;
            ++checked;
        }
    }
    // Without a lower bound an empty or shortened list would pass, as the loops would then check
    // little or nothing.
    EXPECT_GT(checked, 60);
}

}  // namespace
}  // namespace kav::layers
