#pragma once
// Test documents use the DejaVu fonts shipped with the system's font package, registered with the
// application, so that measurements do not depend on which fonts a machine prefers.
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace kav::foundation::testing {

// Registers DejaVu Sans (regular and bold) once and gives its family name.
inline QString DejaVuSans() {
    static const bool loaded = [] {
        const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
        bool ok = true;
        for (const char* file : files)
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && ok;
        return ok;
    }();
    return loaded ? QStringLiteral("DejaVu Sans") : QString();
}

inline QFont DejaVuFont(int pixelSize) {
    QFont font(DejaVuSans());
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace kav::foundation::testing
