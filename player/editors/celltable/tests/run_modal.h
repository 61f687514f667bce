#pragma once
// Runs a form modally as the operator meets it: `act` runs once the form shows, and a form still
// open after ten seconds is ended with -1 so that a stuck test cannot hang the suite.
#include <QDialog>
#include <QTimer>

#include <functional>

namespace kav::editors::celltable {

inline int RunModal(QDialog& form, const std::function<void()>& act) {
    QTimer::singleShot(0, &form, act);
    QTimer::singleShot(10000, &form, [&form] { form.done(-1); });
    return form.exec();
}

}  // namespace kav::editors::celltable
