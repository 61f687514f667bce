#pragma once
// The body of a console page inside a scroll area that fills the page: a page taller or wider than the
// settings pane scrolls instead of squeezing or cutting its controls.
class QWidget;

namespace kav::vp {

// Lays a frameless scroll area over the whole of `page` and answers the widget inside it, on which the
// page lays its controls out.
QWidget* ScrollingBody(QWidget* page);

}  // namespace kav::vp
