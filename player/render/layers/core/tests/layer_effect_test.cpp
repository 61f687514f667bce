/*
 * Loads effects by name into TLayerEffect on a small test device and checks what the loader leaves
 * behind: handles, a mask picture, or an error flag with log lines. Each test sets m_fxname first
 * and then calls load_transitions or, for scrolling effects, load_transitions_scroll, passing a
 * mutex that the loader borrows. The last test runs the same two loaders over the built-in
 * transition list.
 */
#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/win/resources.h"
#include "player/render/layers/core/layer_effect.h"
#include "player/render/layers/core/tests/captured_log.h"
#include "player/render/layers/core/tests/layer_scene.h"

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
    // Asserted, since unlock() below may only be called by the thread that owns the mutex.
    ASSERT_TRUE(lock.try_lock());  // released again
    lock.unlock();
}

TEST(LayerEffect, MaskTransitionLoadsItsMaskPicture) {
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    TLayerEffect effect;
    effect.m_fxname = "mask_alpha_bw";
    effect.m_ResMaskfile = "bmsk17";
    ASSERT_TRUE(effect.load_transitions(*device, lock, 1.0f, false));
    ASSERT_TRUE(effect.BaseTexturemask);
    ASSERT_TRUE(effect.m_pTexture_mask);
    // The size is that of the mask picture itself, not of the 4 by 4 device.
    EXPECT_EQ(effect.m_pTexture_mask->width(), 128);
    EXPECT_EQ(effect.m_pTexture_mask->height(), 128);
}

TEST(LayerEffect, MissingEffectIsLoggedAndLeavesNoEffect) {
    // Set up before the load so that the lines it writes are caught.
    CapturedLog log;
    auto device = PlayerDevice(4, 4);
    std::mutex lock;
    // This name comes back in the second log line, between the effect's name and the message.
    TLayerEffect effect("BmpMutil");
    effect.m_fxname = "nothing_like_this";
    EXPECT_FALSE(effect.load_transitions(*device, lock, 1.0f, false));
    EXPECT_TRUE(effect.g_shader_error);
    EXPECT_FALSE(effect.g_pEffect);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "nothing_like_this pcomplineErrors error!");
    // rfind with position 0 tests for a prefix only: whatever follows the error code in this line
    // is left open.
    EXPECT_EQ(lines[1].rfind(
                  "nothing_like_this BmpMutil effectx create error!_" + std::to_string(d3d::kNotFound), 0),
              0u);

    TLayerEffect scroll("BmpScrollMutil");
    scroll.m_fxname = "Continuous_sideways";
    EXPECT_FALSE(scroll.load_transitions_scroll(*device, lock, 100));
    // The log still holds the two lines of the first effect, so only the newest is compared.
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
    effect.OnLostDevice();
    uint32_t passes = 0;
    // Between loss and reset Begin refuses to start, so no End belongs to this call.
    EXPECT_EQ(effect.g_pEffect->Begin(&passes), d3d::kInvalidCall);  // lost
    effect.OnResetDevice();
    EXPECT_EQ(effect.g_pEffect->Begin(&passes), d3d::kOk);
    effect.g_pEffect->End();
}

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

// Every effect the built-in transition list names loads, with its technique and picture handles.
TEST(LayerEffect, EveryEffectOfTheTransitionListLoads) {
    const auto text = kav::win::LoadResourceText("transitionlist", "file");
    ASSERT_TRUE(text);
    // A UTF-8 byte order mark takes three bytes; when present it is cut off and parsing starts at
    // the JSON text.
    const auto list = nlohmann::json::parse(text->starts_with("\xEF\xBB\xBF") ? text->substr(3) : *text);
    auto device = testing::PlayerDevice(4, 4);
    std::mutex lock;
    int checked = 0;
    for (const auto& entry : list.at("TransitionDirection")) {
        for (const auto& direction : entry.at("Direction")) {
            TLayerEffect effect;
            effect.m_fxname = direction.at("FxName").get<std::string>();
            // The prefix picks the loader: Continuous_upward goes to load_transitions_scroll,
            // blinds_left to load_transitions.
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
    // Keeps the test from passing on an empty or shortened list, where the loops would check
    // little or nothing.
    EXPECT_GT(checked, 60);
}

}  // namespace
}  // namespace kav::layers
