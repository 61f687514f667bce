// Setting parameter values on a software effect: each setter takes only the parameters of its own
// type that the effect declares, and each value lands in its own field.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/software_device.h"
#include "platform/d3d/software_effect.h"

namespace kav::d3d {
namespace {

// Casts each integer below Count back to Param, so the enumerators must run from zero without gaps
// and Count must stay last.
std::vector<Param> EveryParam() {
    std::vector<Param> params;
    for (int i = 0; i < static_cast<int>(Param::Count); ++i)
        params.push_back(static_cast<Param>(i));
    return params;
}

// The result of CreateEffect is not checked here. If the effect pointer stays null, the cast also
// yields null, and so it does for an effect of another class; callers therefore assert on the
// result before using it.
std::shared_ptr<SoftwareEffect> MakeEffect(const EffectLibrary& library, const char* name) {
    auto device = SoftwareDevice::Create({4, 4, Format::A8R8G8B8, nullptr}, library);
    std::shared_ptr<Effect> effect;
    device->CreateEffect(name, effect);
    return std::dynamic_pointer_cast<SoftwareEffect>(effect);
}

TEST(EffectValues, EachSetterTakesTheParametersOfItsType) {
    EffectLibrary library;
    library.Add({"every", EveryParam(), MakeShader([](const PixelInput&) { return Color{}; })});
    auto effect = MakeEffect(library, "every");
    ASSERT_TRUE(effect);
    for (const Param p : EveryParam()) {
        const ParamHandle handle = effect->GetParameterByName(ParamName(p));
        ASSERT_TRUE(handle) << ParamName(p);
        const ParamType type = ParamTypeOf(p);
        // A Float parameter must get kOk from SetFloat and kInvalidCall from the other three
        // setters, and likewise for the other types.
        auto expected = [&](ParamType t) { return type == t ? kOk : kInvalidCall; };
        // Adding the parameter's own index makes the numbers distinct: index 3 would receive 13.0f
        // or 103. A value stored in a neighbouring field then shows up in the checks after the
        // loop.
        EXPECT_EQ(effect->SetFloat(handle, 10.0f + static_cast<float>(p)), expected(ParamType::Float))
            << ParamName(p);
        EXPECT_EQ(effect->SetInt(handle, 100 + static_cast<int>(p)), expected(ParamType::Int))
            << ParamName(p);
        EXPECT_EQ(effect->SetBool(handle, true), expected(ParamType::Bool)) << ParamName(p);
        EXPECT_EQ(effect->SetTexture(handle, nullptr), expected(ParamType::Texture)) << ParamName(p);
    }
    // Read only after the whole loop, so a later setter that overwrites an earlier parameter's
    // field is caught too.
    const EffectValues& v = effect->values();
    EXPECT_EQ(v.progress, 10.0f + static_cast<float>(Param::Progress));
    EXPECT_EQ(v.progressB, 10.0f + static_cast<float>(Param::ProgressB));
    EXPECT_EQ(v.alpha, 10.0f + static_cast<float>(Param::Alpha));
    EXPECT_EQ(v.numberOfW, 10.0f + static_cast<float>(Param::NumberOfW));
    EXPECT_EQ(v.numberOfH, 10.0f + static_cast<float>(Param::NumberOfH));
    EXPECT_EQ(v.pageChange, 10.0f + static_cast<float>(Param::PageChange));
    EXPECT_EQ(v.numberOfBlinds, 100 + static_cast<int>(Param::NumberOfBlinds));
    EXPECT_EQ(v.playLength, 100 + static_cast<int>(Param::PlayLength));
    EXPECT_TRUE(v.useAlphaTexa);
    EXPECT_TRUE(v.useAlphaTexb);
}

TEST(EffectValues, UndeclaredParametersAndEmptyHandlesAreRefused) {
    EffectLibrary library;
    library.Add({"progress_only", {Param::Progress}, MakeShader([](const PixelInput&) { return Color{}; })});
    auto effect = MakeEffect(library, "progress_only");
    ASSERT_TRUE(effect);
    // The handles are cast straight from the enum instead of being looked up, which takes the call
    // past GetParameterByName to the setter's own check. Each type matches its setter, so only the
    // missing declaration can cause the refusal.
    EXPECT_EQ(effect->SetFloat(static_cast<int>(Param::Alpha), 0.5f), kInvalidCall);
    EXPECT_EQ(effect->SetInt(static_cast<int>(Param::PlayLength), 3), kInvalidCall);
    EXPECT_EQ(effect->SetBool(static_cast<int>(Param::UseAlphaTexa), true), kInvalidCall);
    EXPECT_EQ(effect->SetTexture(static_cast<int>(Param::BaseTexa), nullptr), kInvalidCall);
    EXPECT_EQ(effect->SetFloat(std::nullopt, 0.5f), kInvalidCall);
    // An index beyond Count belongs to no parameter and must be turned away like the empty handle
    // above.
    EXPECT_EQ(effect->SetFloat(static_cast<int>(Param::Count) + 5, 0.5f), kInvalidCall);
    // The refused calls carried 0.5f, 3 and true, which differ from the starting values 1.0f, 0
    // and false, so a write made despite the error would be visible.
    EXPECT_EQ(effect->values().alpha, 1.0f);
    EXPECT_EQ(effect->values().playLength, 0);
    EXPECT_FALSE(effect->values().useAlphaTexa);
    // The one declared parameter still works after all the refusals.
    EXPECT_EQ(effect->SetFloat(effect->GetParameterByName("Progress"), 42.0f), kOk);
    EXPECT_EQ(effect->values().progress, 42.0f);
}

}  // namespace
}  // namespace kav::d3d
