#pragma once
// The translated texts of a console page: each text is set in the current language when added and
// again by Translate() (the page calls it when shown, after the console chose its language).
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/gettext.h"

namespace kav::vp {

class TQIVPageTexts {
  public:
    void Add(const char* key, std::function<void(const QString&)> set) {
        set(Translated(key));
        texts_.emplace_back(key, std::move(set));
    }
    void Translate() const {
        for (const auto& [key, set] : texts_)
            set(Translated(key));
    }
    static QString Translated(const char* key) { return QString::fromStdString(win::_(key)); }

  private:
    // User-interface thread.
    std::vector<std::pair<const char*, std::function<void(const QString&)>>> texts_;
};

}  // namespace kav::vp
