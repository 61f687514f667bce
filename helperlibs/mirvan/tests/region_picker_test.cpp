/*
 * Tests the region picker at three levels: the rectangle arithmetic by itself, the dialog driven
 * by simulated input, and the built library through its C entry point. The first needs no window.
 * The other two show a picker, so they need a running QApplication.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdint>

#include "helperlibs/mirvan/region_picker.h"
#include "helperlibs/mirvan/region_selection.h"

namespace kav::mirvan {
namespace {

const QRect kDesktop(0, 0, 800, 600);

TEST(RegionSelection, KeepsTheRectangleOnTheDesktop) {
    // Each case starts from a rectangle, applies one step and compares the outcome. The steps
    // capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* name;
        QRect start;
        void (*step)(RegionSelection&);
        QRect expected;
    } cases[] = {
        {"drag down right",
         {10, 10, 5, 5},
         [](RegionSelection& s) {
             // Both corners count, so 100 to 199 is 100 pixels wide. The reversed drag in the next
             // case must give the same rectangle.
             s.Drag({100, 50}, {199, 149});
         },
         {100, 50, 100, 100}},
        {"drag up left",
         {10, 10, 5, 5},
         [](RegionSelection& s) {
             s.Drag({199, 149}, {100, 50});
         },
         {100, 50, 100, 100}},
        {"drag past the edge",
         {10, 10, 5, 5},
         [](RegionSelection& s) {
             // The far corner is held at 799, 599, the last pixel of the desktop, which leaves 100
             // x 100.
             s.Drag({700, 500}, {900, 900});
         },
         {700, 500, 100, 100}},
        {"move stops at the edge",
         {790, 0, 10, 10},
         [](RegionSelection& s) { s.Move(5, -3); },
         {790, 0, 10, 10}},
        {"move", {100, 100, 10, 10}, [](RegionSelection& s) { s.Move(-1, 2); }, {99, 102, 10, 10}},
        {"shrink stops at one pixel",
         {100, 100, 1, 1},
         [](RegionSelection& s) { s.Resize(-1, -1); },
         {100, 100, 1, 1}},
        {"grow", {100, 100, 10, 10}, [](RegionSelection& s) { s.Resize(1, 0); }, {100, 100, 11, 10}},
        {"a start larger than the desktop",
         {-50, -50, 2000, 2000},
         [](RegionSelection&) {},
         {0, 0, 800, 600}},
        {"an empty start", {0, 0, 0, 0}, [](RegionSelection&) {}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        // Construction alone already fits the start to the desktop, so the cases with an empty
        // step test just that.
        RegionSelection selection(kDesktop, c.start);
        c.step(selection);
        EXPECT_EQ(selection.rect(), c.expected) << c.name;
    }
}

TEST(RegionPicker, ADragAndEnterTakeTheMarkedRectangle) {
    RegionPicker picker(kDesktop, {10, 10, 20, 20}, false);
    picker.show();
    QTest::mousePress(&picker, Qt::LeftButton, {}, {40, 30});
    QTest::mouseMove(&picker, {139, 79});
    // The picker ignores moves unless the left button is reported as held, so this event states it
    // explicitly. The desktop starts at 0, 0, which makes local and global positions equal.
    QMouseEvent move(QEvent::MouseMove, QPointF(139, 79), QPointF(139, 79), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&picker, &move);
    QTest::keyClick(&picker, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // The drag from 40, 30 to 139, 79 marks 100 x 50, and Shift+Right adds one column.
    EXPECT_EQ(picker.chosen(), QRect(40, 30, 101, 50));
}

using ShowCapForm = void (*)(std::int32_t, std::uintptr_t, std::int32_t*);

TEST(RegionPicker, TheLibraryOverwritesTheRectangleOnlyWhenTaken) {
    void* library = ::dlopen(KAV_MIRVAN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto show = reinterpret_cast<ShowCapForm>(::dlsym(library, "showcapform"));
    ASSERT_NE(show, nullptr);

    // The picker is modal: a timer presses its keys once it is up.
    const auto pressOnPicker = [](Qt::Key key) {
        // The timer can fire only when an event loop runs, which here is the one the modal dialog
        // starts. It must be set before show is called, as that call returns only once the picker
        // is closed.
        QTimer::singleShot(0, [key] {
            QWidget* picker = QApplication::activeModalWidget();
            ASSERT_NE(picker, nullptr);
            // The rectangle is moved first, so a cancelled pick has a change to discard and an
            // accepted one has a change to report.
            QTest::keyClick(picker, Qt::Key_Down);
            QTest::keyClick(picker, key);
        });
    };
    std::array<std::int32_t, 4> rect = {10, 20, 30, 40};
    pressOnPicker(Qt::Key_Escape);
    show(1033, 0, rect.data());
    EXPECT_EQ(rect, (std::array<std::int32_t, 4>{10, 20, 30, 40})) << "cancelled";
    pressOnPicker(Qt::Key_Enter);
    // 2052 selects the Chinese hint, while the 1033 above gets the English one, so both texts are
    // painted on the way. rect still holds its first values here because the cancelled call left
    // them alone.
    show(2052, 0, rect.data());
    EXPECT_EQ(rect, (std::array<std::int32_t, 4>{10, 21, 30, 40})) << "moved down one pixel and taken";
    ::dlclose(library);
}

}  // namespace
}  // namespace kav::mirvan
