#pragma once
// Test support for the pages' form tests: what a form row shows, and a picture of a page as the user
// sees it. Header only.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace kav::cfgwin::testing {

// The text of the label beside the caption in a form of caption and value labels; "(none)" without it.
inline QString FormRowText(const QFormLayout& form, const QString& caption) {
    for (int r = 0; r < form.rowCount(); ++r) {
        auto* label = qobject_cast<QLabel*>(form.itemAt(r, QFormLayout::LabelRole)->widget());
        auto* value = qobject_cast<QLabel*>(form.itemAt(r, QFormLayout::FieldRole)->widget());
        if (label != nullptr && value != nullptr && label->text() == caption) return value->text();
    }
    return "(none)";
}

// Saves the widget into the folder that KAV_PAGE_SHOTS names (nothing without it).
inline void SavePageShot(QWidget& widget, const char* name) {
    const char* dir = std::getenv("KAV_PAGE_SHOTS");
    if (dir == nullptr) return;
    std::filesystem::create_directories(dir);
    QApplication::processEvents();  // widgets added to a shown page appear on the next pass
    widget.grab().save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
}

}  // namespace kav::cfgwin::testing
