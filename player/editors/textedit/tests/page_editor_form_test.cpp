#include "player/editors/textedit/page_editor_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "platform/win/prompt.h"
#include "player/editors/textedit/spacing_popup.h"
#include "player/foundation/richtext/rich_document.h"
#include "testing/ink.h"

namespace kav::editors::textedit {
namespace {

using kav::testing::OpaqueRowBands;

// The editor as the operator meets it: two typed lines reach the preview, a size typed and
// confirmed, the line spacing popup, and the document written on close.
TEST(TFrm_edittxtfForm, TypedLinesArePreviewedAndSavedOnClose) {
    QTemporaryDir dir;
    TFrm_edittxtf form;
    std::vector<QImage> pages;
    form.editor().ed_FileName = dir.filePath("item.orvf").toStdString();
    form.editor().ed_showwidth = 96;
    form.editor().ed_showheight = 48;
    form.editor().ed_CaptionName = "Text1";
    form.editor().preview = [&](const QByteArray& png) {
        pages.push_back(QImage::fromData(png, "PNG"));
        return true;
    };
    bool acted = false;
    QTimer::singleShot(0, &form, [&] {
        acted = true;
        EXPECT_EQ(form.windowTitle(), "Text1");
        QTest::keyClicks(form.rve, "Hello");
        QTest::keyClick(form.rve, Qt::Key_Return);
        QTest::keyClicks(form.rve, "World");
        QTest::keyClick(form.rve, Qt::Key_Return);
        EXPECT_EQ(form.panels[1]->text(), "Char Count=12");

        form.rve->selectAll();
        form.cmbFontSize->lineEdit()->setFocus();
        form.cmbFontSize->lineEdit()->selectAll();
        QTest::keyClicks(form.cmbFontSize->lineEdit(), "300");
        QTest::keyClick(form.cmbFontSize->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(form.cmbFontSize->currentText(), "12");

        QTest::mouseClick(form.ToolB_LineSpacing, Qt::LeftButton);
        TfrmProgress* popup = form.SpacingPopup();
        ASSERT_NE(popup, nullptr);
        popup->TrackBar1->setValue(4);
        EXPECT_EQ(form.editor().linespacingpo, 4);
        popup->close();
        form.reject();
    });
    QTimer::singleShot(10000, &form, [&] { form.done(-1); });
    form.exec();
    ASSERT_TRUE(acted);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().size(), QSize(96, 48));
    EXPECT_EQ(OpaqueRowBands(pages.back()), 2);  // both lines on page 1

    kav::foundation::RichDocument saved;
    ASSERT_TRUE(saved.LoadHtmlFile(form.editor().ed_FileName));
    EXPECT_EQ(saved.document().toPlainText(), "Hello\nWorld");  // no trailing empty paragraph
}

// A new text's font is Tahoma, which most Linux systems lack: the font box names it instead of the
// first installed family, and the font and charset boxes are wide enough to read.
// The size box as the operator uses it: the keys go to the focused box (the combo box, whose line
// edit shows them). Enter applies a typed size that is not in the list and opens nothing else (the
// colour button was the dialog's default button); leaving the box applies a typed size too.
TEST(TFrm_edittxtfForm, ASizeTypedInTheSizeBoxIsAppliedByEnterAndByLeaving) {
    QTemporaryDir dir;
    TFrm_edittxtf form;
    form.editor().ed_FileName = dir.filePath("item.orvf").toStdString();
    form.editor().ed_showwidth = 96;
    form.editor().ed_showheight = 48;
    form.editor().preview = [](const QByteArray&) { return true; };
    std::vector<std::string> opened;  // any other window a key opened
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &form, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != &form) {
            opened.push_back(modal->metaObject()->className());
            modal->close();
        }
    });
    watch.start();
    bool acted = false;
    QTimer::singleShot(0, &form, [&] {
        acted = true;
        QApplication::setActiveWindow(&form);
        form.rve->setFocus();
        QTest::keyClicks(form.rve, "Hello");
        const auto sizeOfText = [&] {
            QTextCursor all(form.rve->document());
            all.setPosition(2);
            return all.charFormat().fontPointSize();
        };
        const auto typeSize = [&](const char* size) {
            form.rve->selectAll();
            form.cmbFontSize->setFocus();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused, size);
        };
        typeSize("60");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(100);
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_EQ(form.editor().FontSize, 60);
        EXPECT_EQ(sizeOfText(), 60.0);
        EXPECT_EQ(form.cmbFontSize->currentText(), "60");

        typeSize("44");
        form.rve->setFocus();  // the box is left
        EXPECT_EQ(form.editor().FontSize, 44);
        EXPECT_EQ(sizeOfText(), 44.0);
        form.reject();
    });
    QTimer::singleShot(10000, &form, [&] { form.done(-1); });
    form.exec();
    ASSERT_TRUE(acted);
}

TEST(TFrm_edittxtfForm, TheFontBoxNamesTheTextsFontWholly) {
    QTemporaryDir dir;
    TFrm_edittxtf form;
    form.editor().ed_FileName = dir.filePath("item.orvf").toStdString();
    form.editor().ed_showwidth = 96;
    form.editor().ed_showheight = 48;
    bool acted = false;
    QTimer::singleShot(0, &form, [&] {
        acted = true;
        EXPECT_EQ(form.cmbFont->currentText(), "Tahoma");
        EXPECT_EQ(form.cmbFont->findText(QStringLiteral("Tahoma")), form.cmbFont->currentIndex());
        const QFontMetrics metrics = form.cmbFont->fontMetrics();
        EXPECT_GE(form.cmbFont->width(), metrics.horizontalAdvance(QStringLiteral("DejaVu Sans Mono")));
        EXPECT_GE(form.cmbFontCharset->width(), metrics.horizontalAdvance(QStringLiteral("ANSI_CHARSET")));
        // The tool bar takes two rows: the editor fits a 1366-pixel screen.
        EXPECT_LT(form.width(), 1000);
        form.reject();
    });
    QTimer::singleShot(10000, &form, [&] { form.done(-1); });
    form.exec();
    ASSERT_TRUE(acted);
}

// Open with an RTF document nested past the reader's limit: the operator is told why nothing was
// opened, and the editor keeps a new, empty document.
TEST(TFrm_edittxtfForm, OpeningAnRtfNestedTooDeeplySaysWhy) {
    QTemporaryDir dir;
    const QString deep = dir.filePath("deep.rtf");
    {
        QFile file(deep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 ");
        for (int i = 0; i < 100000; ++i)
            file.write("{\\b x");
    }
    TFrm_edittxtf form;
    form.editor().ed_FileName = dir.filePath("item.orvf").toStdString();
    form.editor().ed_showwidth = 96;
    form.editor().ed_showheight = 48;
    form.chooseFile = [&] { return deep; };
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &form, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    bool acted = false;
    QTimer::singleShot(0, &form, [&] {
        acted = true;
        closer.start(20);
        QTest::mouseClick(form.btnOpen, Qt::LeftButton);
        closer.stop();
        form.reject();
    });
    QTimer::singleShot(10000, &form, [&] { form.done(-1); });
    form.exec();
    ASSERT_TRUE(acted);
    EXPECT_TRUE(shown.contains("more than 1000 deep")) << shown.toStdString();
    EXPECT_TRUE(form.editor().document().toPlainText().isEmpty());
}

}  // namespace
}  // namespace kav::editors::textedit

namespace kav::editors::textedit {
namespace {

// The single-line editors as the operator meets them: Enter adds no line, the page is sent, the
// ".orvs" is written on close; the vertical one sends an area-sized page with the column across it.
TEST(TFrm_edittxtsForm, EnterAddsNoLineAndThePageIsSent) {
    QTemporaryDir dir;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        std::unique_ptr<TFrm_edittxts> form =
            vertical ? std::make_unique<TFrm_edittxtsVti>() : std::make_unique<TFrm_edittxts>();
        SingleLineEditor& editor = form->editor();
        EXPECT_EQ(editor.vertical, vertical);
        editor.ed_FileName = dir.filePath(vertical ? "v.orvs" : "h.orvs").toStdString();
        editor.ed_showwidth = vertical ? 32 : 160;
        editor.ed_showheight = vertical ? 160 : 32;
        editor.ed_stunt = 25;
        QImage last;
        editor.preview = [&](const QByteArray& png) {
            last = QImage::fromData(png, "PNG");
            return true;
        };
        bool acted = false;
        QTimer::singleShot(0, form.get(), [&] {
            acted = true;
            EXPECT_FALSE(form->btnLeft->isVisible());
            QTest::keyClicks(form->rve, "Left");
            QTest::keyClick(form->rve, Qt::Key_Return);
            QTest::keyClicks(form->rve, "Right");
            form->reject();
        });
        QTimer::singleShot(10000, form.get(), [&] { form->done(-1); });
        form->exec();
        ASSERT_TRUE(acted);
        EXPECT_EQ(editor.document().toPlainText(), "LeftRight");
        EXPECT_EQ(last.size(), QSize(editor.ed_showwidth, editor.ed_showheight));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(editor.ed_FileName.string())));
    }
}

// The three page editors, each made fresh for one case.
std::unique_ptr<TextPageEditorForm> MakeEditor(int kind, const QTemporaryDir& dir) {
    std::unique_ptr<TextPageEditorForm> form;
    if (kind == 0) {
        auto multi = std::make_unique<TFrm_edittxtf>();
        multi->editor().ed_FileName = dir.filePath("m.orvf").toStdString();
        form = std::move(multi);
    } else {
        auto single = kind == 1 ? std::make_unique<TFrm_edittxts>() : std::make_unique<TFrm_edittxtsVti>();
        single->editor().ed_FileName = dir.filePath(kind == 1 ? "s.orvs" : "v.orvs").toStdString();
        form = std::move(single);
    }
    form->core().ed_showwidth = 96;
    form->core().ed_showheight = 48;
    return form;
}

// Runs `act` inside the editor's modal loop, then closes it.
void RunModal(TextPageEditorForm& form, const std::function<void()>& act) {
    bool acted = false;
    QTimer::singleShot(0, &form, [&] {
        acted = true;
        act();
        form.reject();
    });
    QTimer::singleShot(10000, &form, [&] { form.done(-1); });
    form.exec();
    EXPECT_TRUE(acted);
}

// A screen whose preview pipe nobody serves: each editor says "Not connected" once when it is shown,
// and the operator goes on typing.
TEST(TextPageEditorForms, UnreachablePreviewPipeIsReportedOnceAndEditingGoesOn) {
    QTemporaryDir dir;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TextPageEditorForm> form = MakeEditor(kind, dir);
        kav::win::ScriptedPrompter prompter;
        form->prompter = &prompter;
        form->ed_appwinhn = 0x7A5E0001;  // no renderer of that window serves a pipe
        RunModal(*form, [&] { QTest::keyClicks(form->rve, "Go on"); });
        const auto asked = prompter.asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "Not connected");
        EXPECT_EQ(form->core().document().toPlainText(), "Go on");
    }
}

// A Word file while no Word import converter is installed: the multi-line editor says why nothing was
// read; the single-line editors leave the document empty without a message.
TEST(TextPageEditorForms, WordFileWithoutConverterIsReportedByTheMultiLineEditorOnly) {
    QTemporaryDir dir;
    QFile word(dir.filePath("letter.doc"));
    ASSERT_TRUE(word.open(QIODevice::WriteOnly));
    word.write("not read");
    word.close();
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TextPageEditorForm> form = MakeEditor(kind, dir);
        kav::win::ScriptedPrompter prompter;
        form->prompter = &prompter;
        form->core().preview = [](const QByteArray&) { return true; };
        form->chooseFile = [&] { return word.fileName(); };
        RunModal(*form, [&] { form->btnOpen->click(); });
        const auto asked = prompter.asked();
        ASSERT_EQ(asked.size(), kind == 0 ? 1u : 0u);
        if (kind == 0) {
            EXPECT_EQ(asked[0].text,
                      "File add failed,the possible reason is that the office compatible package is not "
                      "installed,please install and try again!");
        }
        EXPECT_TRUE(form->core().document().toPlainText().isEmpty());
    }
}

}  // namespace
}  // namespace kav::editors::textedit
