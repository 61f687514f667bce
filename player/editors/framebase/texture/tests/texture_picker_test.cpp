/*
 * Checks the texture picker first as plain logic, then through its popup. The logic tests set the
 * mode and index, call Choose and read the number that arrived in an ElementBackground, which
 * shows where entries are shifted by one and where they are not. The form test fills the picker by
 * hand, shows the popup at the cursor and clicks a real list cell.
 */
#include "player/editors/framebase/texture/texture_picker.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/model/core/element_background.h"

namespace kav::editors::framebase {
namespace {

TEST(TexturePicker, ChoicesAreStoredOneBasedForTexturesAndZeroBasedForGradients) {
    kav::model::ElementBackground background;
    int refreshed = 0;
    TexturePicker picker;
    picker.store = StoreInBackground(background);
    picker.backgroundpic = [&] { ++refreshed; };

    picker.bkcustom_mode = TextureSet::Static;
    picker.bkcustom_index = 4;  // stored texture number 5
    // The index is already zero-based, so it is selected as it stands; only the stored number is
    // one higher, as entry 11 arriving as 12 shows.
    EXPECT_EQ(picker.InitialSelection(), 4);
    EXPECT_TRUE(picker.Choose(11));
    EXPECT_EQ(background.FBKlomaraA, 12);

    picker.bkcustom_mode = TextureSet::Animated;
    EXPECT_TRUE(picker.Choose(55));
    EXPECT_EQ(background.FBKlomaraB, 56);

    picker.bkcustom_mode = TextureSet::Gradient;
    picker.bkcustom_index = 30;  // out of range: the first entry
    EXPECT_EQ(picker.InitialSelection(), 0);
    int entry = -1;
    // Looks the entry up by its caption, which ties the text the operator sees to the number
    // stored: entry 5 is the second style with three colours, and gradients are stored unshifted.
    for (int i = 0; i < picker.Count(); ++i)
        if (picker.Caption(i) == "3Colors-2") entry = i;
    ASSERT_EQ(entry, 5);
    EXPECT_TRUE(picker.Choose(entry));
    EXPECT_EQ(background.FBKgradientstyle, 5);
    EXPECT_EQ(refreshed, 3);

    EXPECT_FALSE(picker.Choose(std::nullopt));  // a click between items
    // Still one refresh for each of the three accepted choices; a refused one must not redraw the
    // opener.
    EXPECT_EQ(refreshed, 3);
}

TEST(TexturePicker, GradientCaptionsRunFromTwoToSevenColours) {
    TexturePicker picker;
    picker.bkcustom_mode = TextureSet::Gradient;
    ASSERT_EQ(picker.Count(), 24);
    QStringList captions;
    for (int i = 0; i < picker.Count(); ++i)
        captions << picker.Caption(i);
    EXPECT_EQ(captions.first(), "2Colors-1");
    EXPECT_EQ(captions[3], "2Colors-4");
    EXPECT_EQ(captions[4], "3Colors-1");
    EXPECT_EQ(captions.last(), "7Colors-4");
    // removeDuplicates returns how many strings it took out, so 0 means that all 24 captions
    // differ.
    EXPECT_EQ(captions.removeDuplicates(), 0);
    picker.bkcustom_mode = TextureSet::Static;
    EXPECT_EQ(picker.Caption(0), "Style1");
    EXPECT_EQ(picker.Caption(22), "Style23");
    // Entry 5 is in the second column of the second row: 5 % 4 = 1 and 5 / 4 = 1, each times 89.
    EXPECT_EQ(TexturePicker::ItemPosition(5), QPoint(89, 89));
}

TEST(TexturePicker, ThumbnailsKeepTheAspectCentred) {
    QImage wide(128, 32, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QImage thumb = TexturePicker::Thumbnail(wide, Qt::gray);
    ASSERT_EQ(thumb.size(), QSize(64, 64));
    // 128 x 32 becomes 64 x 16, rows 24 to 39.
    EXPECT_EQ(thumb.pixelColor(32, 10), QColor(Qt::gray));
    EXPECT_EQ(thumb.pixelColor(32, 30), QColor(Qt::red));
    EXPECT_EQ(thumb.pixelColor(32, 50), QColor(Qt::gray));
    QImage tall(16, 64, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    // 16 x 64 already has the full height and keeps its width, so it covers columns 24 to 39:
    // column 5 shows the face colour and column 30 the picture.
    const QImage narrow = TexturePicker::Thumbnail(tall, Qt::gray);
    EXPECT_EQ(narrow.pixelColor(5, 32), QColor(Qt::gray));
    EXPECT_EQ(narrow.pixelColor(30, 32), QColor(Qt::blue));
}

// The popup as the operator meets it: the gradients in the element's colours, a click on the sixth.
TEST(TexturePickerForm, ClickOnAThumbnailStoresAndCloses) {
    kav::model::ElementBackground background;
    auto* form = new Tfrm_Res;
    // The form deletes itself on closing, so only a guarded pointer can be tested afterwards.
    QPointer<Tfrm_Res> alive(form);
    form->picker().bkcustom_mode = TextureSet::Gradient;
    form->picker().bkcustom_index = background.FBKgradientstyle;
    form->picker().colours = background.Colours();
    form->picker().store = StoreInBackground(background);
    form->PopupAtMouse();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_EQ(form->ListView_static->count(), 24);
    // Row 1 is the gradient style a new ElementBackground starts with, passed in as the index
    // above.
    EXPECT_EQ(form->ListView_static->currentRow(), 1);
    EXPECT_FALSE(form->ListView_static->item(5)->icon().isNull());
    // visualItemRect answers in viewport coordinates, so the click has to be sent to the viewport
    // and not to the list.
    const QRect cell = form->ListView_static->visualItemRect(form->ListView_static->item(5));
    QTest::mouseClick(form->ListView_static->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(background.FBKgradientstyle, 5);
    // Deletion on close is deferred to the event loop, which must run before the pointer turns
    // null.
    QTest::qWait(50);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace kav::editors::framebase
