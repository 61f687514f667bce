/*
 * Checks what TScreen::Assign does with the target's register model, depending on the mode the
 * catalog holds for the assigned chip. The fixture opens the library catalogs and registers
 * FakeFactory, so that each model built during an assignment is recorded. Source supplies a screen
 * with a chip identity and, if wanted, a model, and the tests then look at which model object the
 * target ends up with and what it contains. The last test uses the same open catalogs to derive
 * the port menu of the sending cards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/screen/port_layout.h"
#include "config/model/screen/register_model_factory.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {
namespace {

// A register model standing in for the driver-chip models: one class per mode.
class FakeModel : public TPersistent {
  public:
    // The class name contains the mode, so models of different modes report different classes
    // although they share one C++ type. It is stored because ClassName returns a view, which needs
    // text that lives as long as the model.
    explicit FakeModel(int mode) : mode_(mode), name_("TPWM_Mode" + std::to_string(mode) + "Class") {}
    void Assign(const TPersistent& Source) override {
        const auto* other = dynamic_cast<const FakeModel*>(&Source);
        // The C++ type alone is not enough: a model of another mode is also turned over to the
        // base class, and value stays as it was.
        if (other == nullptr || other->mode_ != mode_) {
            TPersistent::Assign(Source);
            return;
        }
        // Just value is taken over. The file name, channel count and owner stay with the target,
        // so the tests can tell what creation set from what assignment copied.
        value = other->value;
    }
    std::string_view ClassName() const override { return name_; }
    int mode() const { return mode_; }

    int value = 0;
    std::string silanFile;
    std::uint32_t maxChnCount = 0;
    const TScreen* owner = nullptr;

  private:
    int mode_;
    std::string name_;
};

class FakeFactory : public RegisterModelFactory {
  public:
    std::unique_ptr<TPersistent> Create(int mode, TScreen& owner, std::uint32_t maxChnCount,
                                        pugi::xml_node chip, TRxc_DPARA& ownerDpara) const override {
        created.push_back(mode);
        EXPECT_TRUE(chip) << "the catalog entry is passed on";
        // The parameter record passed in must be the one belonging to the owner, not the source
        // screen's.
        EXPECT_EQ(&ownerDpara, &owner.DPara());
        auto model = std::make_unique<FakeModel>(mode);
        model->maxChnCount = maxChnCount;
        model->owner = &owner;
        return model;
    }
    int ModeOf(const TPersistent& model) const override {
        // The unchecked cast relies on every model in these tests being a FakeModel. Another class
        // under Pwm_HR would make it undefined behaviour.
        return static_cast<const FakeModel&>(model).mode();
    }
    std::string SilanFileName(const TPersistent& model) const override {
        return static_cast<const FakeModel&>(model).silanFile;
    }
    void SetSilanFileName(TPersistent& model, const std::string& name) const override {
        static_cast<FakeModel&>(model).silanFile = name;
    }
    // Create is const, so the record of requested modes has to be mutable.
    mutable std::vector<int> created;
};

class ScreenRegisterModel : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenLibraryCatalogs();
        // Registers the address of a fixture member. TearDown must withdraw it again, since the
        // factory dies with the fixture, and does so before it closes the catalogs.
        SetRegisterModelFactory(&factory);
    }
    void TearDown() override {
        SetRegisterModelFactory(nullptr);
        CloseLibraryCatalogs();
    }
    // A source screen with the chip identity and a model of `mode` holding `value`.
    static std::unique_ptr<TScreen> Source(std::uint32_t id, std::uint32_t sub, std::uint32_t ord, int mode,
                                           int value) {
        auto screen = std::make_unique<TScreen>();
        screen->Chip_ID = id;
        screen->Chip_ID_Sub = sub;
        screen->Chip_ID_Ord = ord;
        // Mode 0 yields a source without a register model.
        if (mode > 0) {
            auto model = std::make_unique<FakeModel>(mode);
            model->value = value;
            screen->DPara().Pwm_HR = std::move(model);
        }
        return screen;
    }
    FakeFactory factory;
};

TEST_F(ScreenRegisterModel, ChipOfAModeGetsANewModelWithTheSourceValues) {
    const auto source = Source(0, 1, 5, 13, 99);  // ICN2038S: mode 13, 24 channels
    TScreen target;
    auto old = std::make_unique<FakeModel>(13);
    // Kept for comparing addresses only; the object behind it is gone once Assign has replaced the
    // model.
    const FakeModel* oldModel = old.get();
    target.DPara().Pwm_HR = std::move(old);
    target.Assign(*source);
    // One request for mode 13 is expected, even though the target already holds a model of that
    // mode.
    EXPECT_EQ(factory.created, std::vector<int>{13});
    auto* model = dynamic_cast<FakeModel*>(target.DPara().Pwm_HR.get());
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, oldModel) << "modes other than 17 always get a new model";
    EXPECT_EQ(model->value, 99);
    EXPECT_EQ(model->maxChnCount, 24u);
    EXPECT_EQ(model->owner, &target);
}

TEST_F(ScreenRegisterModel, Mode17KeepsAnExistingModelAndItsFileName) {
    const auto source = Source(6, 0, 0, 17, 5);  // LS9929
    TScreen target;
    auto existing = std::make_unique<FakeModel>(17);
    // The source's model has an empty file name. The text can therefore survive only if the
    // target's model stays and nothing renames it.
    existing->silanFile = "Silan_KEEP";
    const FakeModel* kept = existing.get();
    target.DPara().Pwm_HR = std::move(existing);
    target.Assign(*source);
    EXPECT_TRUE(factory.created.empty());
    ASSERT_EQ(target.DPara().Pwm_HR.get(), kept);
    EXPECT_EQ(kept->silanFile, "Silan_KEEP");
    // Keeping the object does not mean skipping the copy: the source's value still arrives.
    EXPECT_EQ(kept->value, 5);
}

TEST_F(ScreenRegisterModel, Mode17ReplacesAModelOfAnotherModeAndNamesTheFile) {
    struct Case {
        const char* what;
        int targetMode;  // 0: none
    };
    for (const Case& c : {Case{"no model", 0}, Case{"model of mode 13", 13}}) {
        // The factory lives as long as the test, so without clearing it the second case would also
        // see the first one's request.
        factory.created.clear();
        const auto source = Source(6, 0, 0, 17, 8);
        TScreen target;
        if (c.targetMode) target.DPara().Pwm_HR = std::make_unique<FakeModel>(c.targetMode);
        target.Assign(*source);
        EXPECT_EQ(factory.created, std::vector<int>{17}) << c.what;
        auto* model = dynamic_cast<FakeModel*>(target.DPara().Pwm_HR.get());
        ASSERT_NE(model, nullptr) << c.what;
        EXPECT_EQ(model->mode(), 17) << c.what;
        // The name is built from the target's own Guid, not the source's. Together with the
        // preceding test this means that a file name is assigned when a model is created, and an
        // existing mode 17 model keeps its own.
        EXPECT_EQ(model->silanFile, "Silan_" + target.Guid) << c.what;
        EXPECT_EQ(model->value, 8) << c.what;
    }
}

TEST_F(ScreenRegisterModel, ChipsWithoutAModeLeaveTheModelAlone) {
    struct Case {
        const char* what;
        std::uint32_t id, sub, ord;
    };
    // Two ways to have no mode: an entry that lacks it, and no entry at all. Both must end the
    // same way, without a request to the factory.
    const Case cases[] = {{"general chip without Pwm_Mode", 0, 0, 0}, {"chip not in the catalog", 250, 9, 9}};
    for (const auto& c : cases) {
        // The source gets no model either, so there is nothing to copy and the target's value has
        // to remain 4.
        const auto source = Source(c.id, c.sub, c.ord, 0, 0);
        TScreen target;
        auto own = std::make_unique<FakeModel>(3);
        own->value = 4;
        const FakeModel* kept = own.get();
        target.DPara().Pwm_HR = std::move(own);
        target.Assign(*source);
        EXPECT_TRUE(factory.created.empty()) << c.what;
        EXPECT_EQ(target.DPara().Pwm_HR.get(), kept) << c.what;
        EXPECT_EQ(kept->value, 4) << c.what;
    }
}

TEST_F(ScreenRegisterModel, PortMenuFromTheControllerCatalog) {
    TTx tx;
    // A new TTx already contains one sending card, so this sets up card 0 and the two added below
    // become cards 1 and 2.
    tx.GetTxc(0).Control_Type = 2560;  // "QY-TR": 2 ports
    auto second = std::make_unique<TTxc>();
    second->Control_Type = 2818;  // "QY-TKN": 4 ports
    tx.AddTxc(std::move(second));
    auto unknown = std::make_unique<TTxc>();
    unknown->Control_Type = 0x1234;
    tx.AddTxc(std::move(unknown));
    EXPECT_EQ(CataloguePortCount(2560), 2);
    EXPECT_EQ(CataloguePortCount(0x1234), std::nullopt);
    const auto items = BuildTxcPortMenu(tx);
    // 2 ports + 4 ports + 0 for the unknown type make 6 entries. Card 0 takes indexes 0 and 1,
    // card 1 takes 2 to 5, and the card without a catalog entry adds none.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[1].Name, "Txc0_Port1");
    EXPECT_EQ(items[2].Name, "Txc1_Port0");
    EXPECT_EQ(items[5].Name, "Txc1_Port3");
}

}  // namespace
}  // namespace kav::cfg
