/*
 * Nests a body widget in a scroll area in the page's layout; the page must have no layout of its
 * own yet.
 */
#include "config/videoproc/ui/widgets/scrolling_body.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace kav::vp {

QWidget* ScrollingBody(QWidget* page) {
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body grow with the area; scrolling starts below its minimum size.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    frame->addWidget(scroll);
    return body;
}

}  // namespace kav::vp
