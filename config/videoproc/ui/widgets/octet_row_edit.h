#pragma once
// An address entered as a row of one-octet edits with fixed separator edits between them, behaving
// as OctetRow says. The row reports a commit (Enter, or the focus leaving an octet) through
// onCommit; the dialog decides what the commit does and may move the focus back with
// FocusOctet.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "config/videoproc/ui/widgets/octet_row.h"

class QLineEdit;

namespace kav::vp {

class OctetRowEdit : public QWidget {
  public:
    OctetRowEdit(OctetRowKind kind, const QString& objectPrefix, QWidget* parent = nullptr);

    const OctetRow& Row() const { return row_; }
    std::vector<std::string> Texts() const;
    // Puts the texts into the octets without running their handlers.
    void SetTexts(const std::vector<std::string>& texts);
    void SetAddress(const std::string& address) { SetTexts(SplitOctets(row_, address)); }
    void FocusOctet(int octet, bool selectAll);
    QLineEdit* Octet(int octet) const { return octets_[static_cast<std::size_t>(octet)]; }
    bool HasFocusInside() const;
    // A widget outside the row whose focus counts as inside it (the MAC row's "Auto refresh").
    void SetCompanion(QWidget* companion) { companion_ = companion; }

    // Called on a commit. onExit: an octet lost the focus (else Enter); focusInsideRow: the focus is on
    // the row now.
    std::function<void(bool onExit, bool focusInsideRow)> onCommit;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int IndexOf(QObject* object) const;
    void Apply(int octet, const OctetAction& action);
    void OnEdited(int octet);

    // All on the user-interface thread.
    OctetRow row_;
    std::vector<QLineEdit*> octets_;
    std::vector<QLineEdit*> separators_;
    QWidget* companion_ = nullptr;
};

}  // namespace kav::vp
