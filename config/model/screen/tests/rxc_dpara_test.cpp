/*
 * Exercises TRxc_DPARA, a parameter record that owns four item lists and, through Pwm_HR, at most
 * one register model. The tests go from the values of a fresh record through the packing of the
 * clock nibbles to Assign, which has to give the target its own copies of the lists. ModelA and
 * ModelB provide two different model classes, so both a matching and a mismatching pair can be
 * assigned. Fill loads the lists with numbers that tell which list and position they came from.
 * Each test builds its own records, so the order of the tests does not matter.
 */
#include "config/model/screen/rxc_dpara.h"

#include <gtest/gtest.h>

namespace kav::cfg {
namespace {

// Register models of two modes, standing in for the driver-chip models.
class ModelA : public TPersistent {
  public:
    // Copies into the existing object, so a pointer to the target model stays valid across an
    // assignment.
    void Assign(const TPersistent& Source) override { value = AssignSource<ModelA>(Source, *this).value; }
    std::string_view ClassName() const override { return "TPWM_Mode1Class"; }
    int value = 0;
};
// Differs from ModelA in both C++ type and class name, and has no Assign of its own because it
// serves just as a source that a ModelA must refuse.
class ModelB : public TPersistent {
  public:
    std::string_view ClassName() const override { return "TPWM_Mode2Class"; }
};

TEST(DisplayParameters, Defaults) {
    TRxc_DPARA d;
    EXPECT_EQ(d.Custom_GrayTable_HR, DefaultCustomGrayTable());
    // The length fits 96 pairs of five characters plus 95 separators: 480 + 95 = 575. Seven of the
    // separators are semicolons, which gives eight groups.
    EXPECT_EQ(d.Custom_GrayTable_HR.size(), 575u);
    EXPECT_EQ(d.Custom_GrayTable_HR.substr(0, 60),
              "[0-0],[9-5],[4-1],[9-5],[5-1],[8-4],[5-1],[8-4],[6-2],[7-3],");
    EXPECT_NE(d.Custom_GrayTable_HR.find(";[3-1],[9-5]"), std::string::npos);
    EXPECT_EQ(std::count(d.Custom_GrayTable_HR.begin(), d.Custom_GrayTable_HR.end(), ';'), 7);
    EXPECT_EQ(d.Custom_GrayTable_HR.find(' '), std::string::npos);
    EXPECT_EQ(d.NoSignal, 0);
    EXPECT_EQ(d.NoSignal_HR, 0);
    EXPECT_FALSE(d.Pwm_HR);
    // Widening to int lets fields of different types share one comparison. Both lists must stay in
    // the same order, and a new entry has to be added to both.
    EXPECT_EQ((std::vector<int>{d.H_Forward, d.H_En, d.H_Back, d.H_Forward_HR, d.H_En_HR, d.H_Back_HR,
                                d.Freq_L, d.Freq_H, d.Freq, d.OE_Forward, d.OE_Min, d.OE_Min_Max, d.Blanking,
                                d.AfterglowEnd, d.GAMMA_R, d.WhiteBlance_B, d.Gray_Scale_HR}),
              (std::vector<int>{8, 23, 9, 6, 6, 6, 3, 3, 6, 9, 7, 1000, 20, 10, 28, 100, 12}));
    EXPECT_EQ(d.Display_Mode, Display_Recommended);
    EXPECT_EQ(d.Display_Mode_HR, Display_RefreshRate_HR);
    EXPECT_EQ(d.BrightMode_HR, BrightMode_Normal);
    EXPECT_TRUE(d.RSTable_Enabled_HR);
    EXPECT_TRUE(d.EnableAfterglow);
    EXPECT_EQ(d.User_Freq_Factor_HR, 2u);
    EXPECT_EQ(d.Scan_Rate_HR, 4u);
    EXPECT_EQ(d.Custom_GAMB[255], 0);
    // Counts are not negative, so a sum of 0 means that all four lists start empty.
    EXPECT_EQ(
        d.RSTableItemCount() + d.RowOrderItemCount() + d.RSTableItem_HRCount() + d.RowOrderItem_HRCount(), 0);
}

TEST(DisplayParameters, FreqNibbles) {
    struct Case {
        std::uint8_t low, high, value;
    };
    // Freq_H supplies the upper nibble and Freq_L the lower one: 10 and 5 give 0x5A. In the third
    // case both inputs exceed four bits; 0x1F counts as F and 0x12 as 2, so the result is 0x2F and
    // nothing spills into the other nibble.
    const Case cases[] = {{3, 3, 0x33}, {10, 5, 0x5A}, {0x1F, 0x12, 0x2F}, {0, 0, 0}};
    for (const auto& c : cases) {
        TRxc_DPARA d;
        d.Freq_L = c.low;
        d.Freq_H = c.high;
        EXPECT_EQ(d.GetFreqValue(), c.value);
    }
    TRxc_DPARA d;
    // 9 is neither the default 6 nor the nibble sum 10 + 5 = 15, so a SplitFreq that also wrote
    // Freq would be noticed.
    d.Freq = 9;
    d.SplitFreq(0x5A);
    EXPECT_EQ(d.Freq_L, 10);
    EXPECT_EQ(d.Freq_H, 5);
    EXPECT_EQ(d.Freq, 9);
}

TEST(DisplayParameters, FreePwmTwice) {
    TRxc_DPARA d;
    d.Pwm_HR = std::make_unique<ModelA>();
    d.Free_PWM();
    EXPECT_FALSE(d.Pwm_HR);
    // Freeing has to be repeatable: the second call meets an empty pointer and must leave it
    // empty.
    d.Free_PWM();
    EXPECT_FALSE(d.Pwm_HR);
}

// Numbers the items by list: base 100 gives RS items 100 to 102, row-order items 110 to 112, RS
// items of the HR list 120 to 122 and a single HR row-order item 130. A list copied into the wrong
// place therefore shows up by value, and the last one also by its count. Ownership of each item
// passes to d.
void Fill(TRxc_DPARA& d, int base) {
    auto item = [](std::uint16_t v) {
        auto i = std::make_unique<TRxc_RSTableItem>();
        i->RSTableItem = v;
        return i;
    };
    auto word = [](std::uint16_t v) {
        auto w = std::make_unique<TWordItem>();
        w->WordItem = v;
        return w;
    };
    for (int i = 0; i < 3; ++i) {
        d.AddRSTableItem(item(static_cast<std::uint16_t>(base + i)));
        d.AddRowOrderItem(word(static_cast<std::uint16_t>(base + 10 + i)));
        d.AddRSTableItem_HR(item(static_cast<std::uint16_t>(base + 20 + i)));
    }
    d.AddRowOrderItem_HR(word(static_cast<std::uint16_t>(base + 30)));
}

TEST(DisplayParameters, AssignCopiesValuesListsAndRegisterValues) {
    TRxc_DPARA source;
    Fill(source, 100);
    source.Gray_Scale = 14;
    source.Freq_HR = 9;
    source.OE_Min_Mode = OEMin_Brightness;
    source.Custom_GAMG[7] = 700;
    source.GAMMA_Custom_File = "g.txt";
    source.Silan = 1;
    source.Custom_GrayTable_HR = "x";
    source.AfterglowStart = 4;
    auto model = std::make_unique<ModelA>();
    model->value = 42;
    source.Pwm_HR = std::move(model);

    TRxc_DPARA target;
    Fill(target, 500);
    // Makes this list longer than the source's, four items against three, so the later count of 3
    // proves replacement instead of appending or overwriting in part.
    target.AddRSTableItem(std::make_unique<TRxc_RSTableItem>());
    auto own = std::make_unique<ModelA>();
    // The raw pointer has to be taken before the move empties own. It stays usable because target
    // keeps this very object.
    const ModelA* kept = own.get();
    target.Pwm_HR = std::move(own);
    target.Assign(source);

    // The model is not swapped for a copy of the source's; just its value changes, from 0 to 42.
    EXPECT_EQ(target.Pwm_HR.get(), kept);
    EXPECT_EQ(kept->value, 42);
    EXPECT_EQ(target.Gray_Scale, 14);
    EXPECT_EQ(target.Freq_HR, 9);
    EXPECT_EQ(target.OE_Min_Mode, OEMin_Brightness);
    EXPECT_EQ(target.Custom_GAMG[7], 700);
    EXPECT_EQ(target.GAMMA_Custom_File, "g.txt");
    EXPECT_EQ(target.Silan, 1);
    EXPECT_EQ(target.Custom_GrayTable_HR, "x");
    EXPECT_EQ(target.AfterglowStart, 4);
    ASSERT_EQ(target.RSTableItemCount(), 3);
    ASSERT_EQ(target.RowOrderItemCount(), 3);
    ASSERT_EQ(target.RSTableItem_HRCount(), 3);
    ASSERT_EQ(target.RowOrderItem_HRCount(), 1);
    EXPECT_EQ(target.GetRSTableItem(2).RSTableItem, 102);
    EXPECT_EQ(target.GetRowOrderItem(0).WordItem, 110);
    EXPECT_EQ(target.GetRSTableItem_HR(1).RSTableItem, 121);
    EXPECT_EQ(target.GetRowOrderItem_HR(0).WordItem, 130);

    // Changing the target's lists must not reach the source, which would happen if the two shared
    // items.
    target.DeleteRSTableItem(0);
    target.ClearRowOrderItem_HR();
    EXPECT_EQ(source.RSTableItemCount(), 3);
    EXPECT_EQ(source.GetRSTableItem(0).RSTableItem, 100);
    EXPECT_EQ(source.RowOrderItem_HRCount(), 1);
}

TEST(DisplayParameters, RegisterModelIsCopiedOnlyWhenBothHaveOne) {
    TRxc_DPARA source;
    source.Gray_Scale = 13;
    TRxc_DPARA target;
    auto own = std::make_unique<ModelA>();
    own->value = 7;
    target.Pwm_HR = std::move(own);
    target.Assign(source);  // source without a model: the target keeps its own untouched
    ASSERT_TRUE(target.Pwm_HR);
    EXPECT_EQ(static_cast<ModelA&>(*target.Pwm_HR).value, 7);

    source.Pwm_HR = std::make_unique<ModelA>();
    TRxc_DPARA bare;
    bare.Assign(source);  // the target without a model gets none
    EXPECT_FALSE(bare.Pwm_HR);
    // The other parameters are still copied when the models are skipped: 13 replaces the default
    // 12.
    EXPECT_EQ(bare.Gray_Scale, 13);
}

TEST(DisplayParameters, ModelOfAnotherClassIsRefusedBeforeAnythingChanges) {
    TRxc_DPARA source;
    source.Gray_Scale = 15;
    source.Pwm_HR = std::make_unique<ModelB>();
    Fill(source, 1);
    TRxc_DPARA target;
    target.Pwm_HR = std::make_unique<ModelA>();
    EXPECT_THROW(target.Assign(source), EConvertError);
    // 12 is the default and the source holds 15, while Fill gave the source non-empty lists. Both
    // checks hold only if the class mismatch is detected before the first field or list is
    // touched.
    EXPECT_EQ(target.Gray_Scale, 12);
    EXPECT_EQ(target.RSTableItemCount(), 0);
}

TEST(DisplayParameters, ItemAssign) {
    TRxc_RSTableItem a;
    a.RSTableItem = 0x1234;
    TRxc_RSTableItem b;
    b.Assign(a);
    EXPECT_EQ(b.RSTableItem, 0x1234);
    TWordItem w;
    w.WordItem = 9;
    TWordItem v;
    v.Assign(w);
    EXPECT_EQ(v.WordItem, 9);
    // Both item classes carry a single number, yet they are not interchangeable: the class
    // decides, not the content.
    EXPECT_THROW(v.Assign(a), EConvertError);
}

}  // namespace
}  // namespace kav::cfg
