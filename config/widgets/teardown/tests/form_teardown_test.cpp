// A form with a shared spin edit that takes a typed number only on Enter or when left: left by
// hiding, the number reaches the form; taken down while shown, nothing reaches it any more.
#include "config/widgets/teardown/form_teardown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "config/widgets/spinedit/spin_edit_ex.h"

namespace kav::cfgui {
namespace {

// What the form's slots saw, kept outside the form so that the test can read it after the form went.
using Seen = std::vector<std::string>;

class Form : public QWidget {
  public:
    explicit Form(Seen& seen) : seen_(seen) {
        box = new TRzSpinEditEx(this);
        box->setRange(0, 999);
        box->setValue(96);
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this,
                [this](int value) { seen_.push_back("value " + std::to_string(value)); });
        connect(box, &QSpinBox::editingFinished, this, [this] { seen_.push_back("finished"); });
    }
    ~Form() override { DetachChildSignals(*this); }

    TRzSpinEditEx* box = nullptr;

  private:
    Seen& seen_;
};

void TypeUntaken(Form& form, const char* text) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    form.box->setFocus();
    form.box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(form.box, text);
    ASSERT_EQ(form.box->text(), text);
    ASSERT_EQ(form.box->value(), 96) << "not taken yet";
}

TEST(FormTeardown, ATypedNumberReachesAFormLeftWhole) {
    Seen seen;
    Form form(seen);
    TypeUntaken(form, "48");
    form.hide();
    EXPECT_EQ(form.box->value(), 48);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "value 48");
}

TEST(FormTeardown, NothingReachesAFormTakenDownWhileShown) {
    Seen seen;
    auto form = std::make_unique<Form>(seen);
    TypeUntaken(*form, "48");
    ASSERT_TRUE(form->box->hasFocus());
    form.reset();
    EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
}

}  // namespace
}  // namespace kav::cfgui
