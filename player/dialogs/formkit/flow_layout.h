#pragma once
// A row of controls that wraps onto further rows when the window is narrower than the row: the tool
// bars of the main window and of the editors, whose captions grow with the language, keep every button
// on the screen instead of pushing the window past its edge. Its preferred size is the single row; its least
// width that of its widest control. In a right-to-left layout the rows run from the right edge.
#include <QLayout>
#include <QList>

namespace kav::dialogs {

class FlowLayout final : public QLayout {
  public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays the visible items out in `rect` (only measures when `place` is false); answers the height
    // the rows take, margins included.
    int DoLayout(const QRect& rect, bool place) const;
    // The room between two controls, across and between rows.
    int Gap() const;

    // GUI thread: the items, owned by this layout.
    QList<QLayoutItem*> items_;
};

}  // namespace kav::dialogs
