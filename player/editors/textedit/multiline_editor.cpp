#include "player/editors/textedit/multiline_editor.h"

#include <QTextDocument>

#include "player/editors/textedit/editing_rules.h"

namespace kav::editors::textedit {

void MultiLineEditor::Refresh() {
    if (!updateste) return;
    panels_[1] = Tr("Char Count") + QLatin1Char('=') + QString::number(rich_.document().characterCount() - 1);
    OpenRtfStream(ed_showwidth, ed_showheight, 1);
}

QString MultiLineEditor::PageBoxChanged(const QString& text) {
    if (!updateste) return text;
    const QString trimmed = text.trimmed();
    renderer_.reloadrvf(rich_, ed_showwidth, ed_showheight);
    pageBox_ = NormalisePageBox(trimmed.isEmpty() ? QStringLiteral("1") : trimmed, renderer_.PageCount());
    OpenRtfStream(ed_showwidth, ed_showheight, pageBox_.toInt());
    return pageBox_;
}

int32_t MultiLineEditor::OpenRtfStream(int32_t w, int32_t h, int32_t page) {
    if (w <= 0 || h <= 0) return 0;
    renderer_.reloadrvf(rich_, w, h);
    pageCount_ = renderer_.PageCount();
    panels_[0] = Tr("Page Count") + QLatin1Char('=') + QString::number(pageCount_);
    if (page < 1 || page > pageCount_) {
        page = 1;
        pageBox_ = QStringLiteral("1");
    }
    renderer_.backgroundcolor = backgroundcolor;
    Send(renderer_.MakePageImage(page, w, h));
    return pageCount_;
}

}  // namespace kav::editors::textedit
