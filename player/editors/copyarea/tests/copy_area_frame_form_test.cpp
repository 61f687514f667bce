/*
 * Drives the real widget with simulated keys and mouse clicks, then compares the boxes with the
 * values stored in the copy element. Open builds the frame around the fixture's one-area program,
 * binds that area and shows the window. One test covers typing into the source boxes, the other
 * loads the region picker from its shared library and drags a rectangle in it.
 */
#include "player/editors/copyarea/copy_area_frame_form.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::copyarea {
namespace {

using ShowCapForm = void (*)(std::int32_t, std::uintptr_t, std::int32_t*);

class TframCopyareaForm : public ::testing::Test {
  protected:
    // The copy kind is registered before the container is created with this factory, so that
    // binding can create a copy element through it.
    TframCopyareaForm() : program("Program1", kav::model::kNormalProgram) {
        kav::model::RegisterCopyAreaKind(factory);
        program.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "copy", 1, 0, "Program1", "{prog}", "Copy1", 0, 0, 64, 64, factory));
    }
    // The frame, whose picker callback points into the library, is a local of the test body and is
    // gone before the library is unloaded here.
    ~TframCopyareaForm() override {
        if (library) ::dlclose(library);
    }
    // Follows the order the frame requires, addzonelist and then addcontent. It waits until the
    // window is exposed because the tests rely on real focus changes.
    std::unique_ptr<TframCopyarea> Open(ScreenRegionPicker pick) {
        CopyAreaFrameWiring wiring;
        wiring.base.playSize = [] { return QSize(256, 128); };
        wiring.pickRegion = std::move(pick);
        auto frame = std::make_unique<TframCopyarea>(std::move(wiring));
        frame->addzonelist(&program);
        frame->addcontent(program.fPlayAreaList[0].get(), "Program1", 0, 1);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return frame;
    }
    // Valid after Open: the area starts without elements, and binding it adds the one that front()
    // returns.
    kav::model::TMCopyarea& Element() {
        return dynamic_cast<kav::model::TMCopyarea&>(*program.fPlayAreaList[0]->ElementList.front().element);
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::TPlayD3DBillList program;
    void* library = nullptr;
};

// As a new user would: letters typed into the width box and Enter, a typed left edge abandoned by
// leaving the box.
TEST_F(TframCopyareaForm, OnlyEnterCommitsATypedSource) {
    auto frame = Open({});
    QLineEdit* width = frame->sped_src[2];
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "abc");
    // The letters give no usable number, so Enter stores the smallest width, 16, and shows it in
    // the box.
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(width->text(), "16");
    EXPECT_EQ(Element().FCopysource_w, 16);

    QLineEdit* left = frame->sped_src[0];
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, "300");
    // Moving the focus sends FocusOut to the left box. Its "300" goes through SourceExit, so the
    // stored position is still 0.
    frame->sped_src[1]->setFocus();
    EXPECT_EQ(Element().FCopysource_x, 0);
    // Without the picker library the button does nothing.
    QTest::mouseClick(frame->Btnselcopy, Qt::LeftButton);
    EXPECT_EQ(Element().FCopysource_y, 0);
}

// "Select manual" opens the picker library's window; a drag and Enter there become the source.
TEST_F(TframCopyareaForm, TheRegionPickerReturnsTheDraggedRectangle) {
    // RTLD_NOW resolves the library's symbols while loading, so an unresolved function fails here
    // and not in the middle of the drag.
    library = ::dlopen(KAV_MIRVAN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto show = reinterpret_cast<ShowCapForm>(::dlsym(library, "showcapform"));
    ASSERT_NE(show, nullptr);
    auto frame = Open([show](int32_t language, std::uintptr_t owner, std::array<int32_t, 4>& rect) {
        show(language, owner, rect.data());
    });

    QRect dragged;
    // Queued before the click, because the click doesn't return until the picker closes. The timer
    // fires inside the picker's own event loop.
    QTimer::singleShot(0, [&dragged] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        const QPoint from(40, 30);
        const QPoint to(139, 79);
        QTest::mousePress(picker, Qt::LeftButton, {}, from);
        // Built by hand so that the event reports the left button as held, as it is during a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(picker->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picker, &move);
        QTest::mouseRelease(picker, Qt::LeftButton, {}, to);
        // QRect counts both corner points: 40 to 139 is 100 wide and 30 to 79 is 50 high. The
        // corners are mapped to global coordinates because the source is a position on the screen.
        dragged = QRect(picker->mapToGlobal(from), picker->mapToGlobal(to));
        QTest::keyClick(picker, Qt::Key_Return);
    });
    QTest::mouseClick(frame->Btnselcopy, Qt::LeftButton);
    // A failed assertion inside the timer leaves just the lambda. dragged then stays an invalid
    // rectangle, and the test stops here.
    ASSERT_TRUE(dragged.isValid());
    EXPECT_EQ(dragged.size(), QSize(100, 50));
    EXPECT_EQ(Element().FCopysource_x, dragged.x());
    EXPECT_EQ(Element().FCopysource_y, dragged.y());
    EXPECT_EQ(Element().FCopysource_w, 100);
    EXPECT_EQ(Element().FCopysource_h, 50);
    EXPECT_EQ(frame->sped_src[2]->text(), "100");
}

}  // namespace
}  // namespace kav::editors::copyarea
