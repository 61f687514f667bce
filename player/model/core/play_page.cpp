/*
 * Sets up a program page, composes its screen background and tears its contents down. ShowedPic
 * starts from black at the page's size and paints one background over it according to FBackMode,
 * using FBackPic as the work picture for textures and files. Both work pictures are guarded by
 * canvasLock_; the other fields are not.
 */
#include "player/model/core/play_page.h"

#include <QFileInfo>
#include <QPainter>
#include <ctime>
#include <filesystem>

#include "player/model/core/colors.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/project_json.h"
#include "player/model/core/textures.h"
#include "player/model/core/unique_id.h"

namespace kav::model {
namespace {

std::tm LocalTime(const kav::win::Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// A zero or negative side gives a null picture, which must not be painted on.
QImage BlackPicture(int width, int height) {
    QImage picture(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// Picture backgrounds are taken only from BMP and JPEG files.
bool IsBackgroundPictureFile(const std::string& file) {
    // Judged by the name alone, in either case: "a.jpeg" passes, "a.png" does not.
    const QString suffix = QFileInfo(QString::fromStdString(file)).suffix().toUpper();
    return suffix == QLatin1String("BMP") || suffix == QLatin1String("JPG") ||
           suffix == QLatin1String("JPEG");
}

}  // namespace

TPlayD3DBillList::TPlayD3DBillList(std::string sName, int32_t PKind, const kav::win::Clock& clock)
    : TPlayD3DBillList(std::move(sName), PKind, StoredId{NewUniqueId()}, clock) {}

TPlayD3DBillList::TPlayD3DBillList(std::string sName, int32_t PKind, StoredId id,
                                   const kav::win::Clock& clock)
    : FPlayKind(PKind), FPlayName(std::move(sName)), FPlayUniqustr(std::move(id.text)) {
    const std::tm now = LocalTime(clock);
    // tm_year counts from 1900 and tm_mon from 0, so December arrives as 11 and is stored as 12.
    fyear_Period_startyear = fyear_Period_endyear = now.tm_year + 1900;
    fyear_Period_startmonth = fyear_Period_endmonth = now.tm_mon + 1;
    fyear_Period_startday = fyear_Period_endday = now.tm_mday;
    ftime_Period_startHour = ftime_Period_endHour = now.tm_hour;
    ftime_Period_startmin = ftime_Period_endmin = now.tm_min;
    ftime_Period_startsec = ftime_Period_endsec = now.tm_sec;
}

TPlayD3DBillList::~TPlayD3DBillList() {
    freeresouce();
}

void TPlayD3DBillList::SaveElement(std::string& jsonstr) const {
    jsonstr = ProgramToJson(*this);
}

void TPlayD3DBillList::freeresouce() {
    {
        // The block releases the lock before the elements are destroyed, so their destructors do
        // not run under it.
        std::lock_guard lock(canvasLock_);
        FBackPic = QImage();
        FShowedPic = QImage();
    }
    FBackMusicList.clear();
    while (!fPlayAreaList.empty()) {
        // Elements go before their area, so each is destroyed while its container still exists.
        // The reference dies with the area's pop_back below.
        auto& elements = fPlayAreaList.back()->ElementList;
        while (!elements.empty())
            elements.pop_back();
        fPlayAreaList.pop_back();
    }
}

// Lasts only until the next ShowedPic, which builds the picture anew.
void TPlayD3DBillList::MakeBlackImage(int nWidth, int nHeight) {
    std::lock_guard lock(canvasLock_);
    FShowedPic = BlackPicture(nWidth, nHeight);
}

// Runs with canvasLock_ already held by ShowedPic. It must not lock again, as std::mutex is not
// recursive.
void TPlayD3DBillList::LoadBackPicture() {
    QImage decoded;
    if (std::filesystem::exists(std::filesystem::u8path(FBackPicFileName)))
        decoded = QImage(QString::fromStdString(FBackPicFileName));
    if (decoded.isNull()) {
        // A file that is absent or cannot be decoded gives plain black at screen size.
        FBackPic = BlackPicture(FWidth, FHeight);
        return;
    }
    // Flattened onto black at its own size, as the work picture has no alpha.
    FBackPic = BlackPicture(decoded.width(), decoded.height());
    QPainter painter(&FBackPic);
    painter.drawImage(QPoint(0, 0), decoded);
}

// Composed again on every call, including the read from disk in mode 3. The returned QImage shares
// its pixels until one side changes, so later repaints do not alter a picture already handed out.
QImage TPlayD3DBillList::ShowedPic() {
    std::lock_guard lock(canvasLock_);
    FShowedPic = BlackPicture(FWidth, FHeight);
    // With the background off the result is plain black; a null picture leaves before a painter is
    // opened on it.
    if (!FBackGround || FShowedPic.isNull()) return FShowedPic;
    const QSize size = FShowedPic.size();
    switch (FBackMode) {
        case 0:
        case 1: {
            FBackPic = FBackMode == 0 ? LoadStaticTexture(FBackcustom_indexA)
                                      : LoadAnimatedTexture(FBackcustom_indexB);
            QPainter painter(&FShowedPic);
            DrawTiled(painter, FBackPic, size);
            break;
        }
        case 2:
            // This replaces FShowedPic with a new bitmap, so no painter may be open on it here.
            // Height comes before width in the arguments.
            PaintGradientBitmap(FBackGradientstyle, BackColours(), FHeight, FWidth, FShowedPic);
            break;
        case 3: {
            // Other file types leave the black picture as the background.
            if (!IsBackgroundPictureFile(FBackPicFileName)) break;
            LoadBackPicture();
            QPainter painter(&FShowedPic);
            DrawFitted(painter, FBackPic, size, FPicShowMode);
            break;
        }
        case 4:
            FShowedPic.fill(ColorFromBgr(FBackColor_single));
            break;
        default:
            break;
    }
    return FShowedPic;
}

}  // namespace kav::model
