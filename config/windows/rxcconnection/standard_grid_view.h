#pragma once
// The standard grid's widget: each place drawn from its cell look (texts, colours, the empty, swap and
// offset marks), and over the cells, when shown, each port's connector line.
#include <functional>
#include <vector>

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "config/windows/rxcconnection/connection_drawing.h"

namespace kav::cfgwin {

class TStandardGridView : public QTableWidget {
  public:
    using LookSource = std::function<TCellLook(int row, int col)>;
    using ChainSource = std::function<std::vector<TConnectorChain>()>;

    static constexpr int kCellWidth = 112;
    static constexpr int kCellHeight = 84;

    TStandardGridView(LookSource looks, ChainSource chains, QWidget* parent = nullptr);

    // Rows and columns of the grid; the headers number them from 1.
    void SetGridSize(int rows, int cols);
    void SetShowConnectors(bool on);
    bool ShowConnectors() const { return showConnectors_; }
    const LookSource& Looks() const { return looks_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // All owned by the UI thread.
    LookSource looks_;
    ChainSource chains_;
    bool showConnectors_ = false;
};

}  // namespace kav::cfgwin
