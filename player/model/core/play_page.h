#pragma once
// One program page of a screen: a named, schedulable unit of play holding play areas, a background for
// the whole screen, background music and the rules for how long and when it plays.
#include <QImage>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "player/model/core/element_container.h"
#include "player/model/core/gradient.h"
#include "player/model/core/play_periods.h"

namespace kav::model {

enum PlayKind : int32_t { kNormalProgram = 1, kUrgentProgram = 2 };
enum PlayMode : int32_t { kPlayFixedTime = 0, kPlayFixedArea = 1, kPlayThrough = 2 };

// The schedule (TPlayPeriods) is published with the page's other fields.
class TPlayD3DBillList : public TPlayPeriods {
  public:
    // A new page named `sName` of kind `PKind`; its date and daily time ranges start and end at the
    // clock's current local day and time.
    TPlayD3DBillList(std::string sName, int32_t PKind,
                     const kav::win::Clock& clock = kav::win::SystemClock());
    // The same with the id the project file gives, instead of a new one.
    TPlayD3DBillList(std::string sName, int32_t PKind, StoredId id,
                     const kav::win::Clock& clock = kav::win::SystemClock());
    ~TPlayD3DBillList();
    TPlayD3DBillList(const TPlayD3DBillList&) = delete;
    TPlayD3DBillList& operator=(const TPlayD3DBillList&) = delete;

    // The program object text.
    void SaveElement(std::string& jsonstr) const;

    // Destroys every element of every area (last to first) and the areas, and empties the music list
    // and the work pictures.
    void freeresouce();

    // The background of the whole screen, composed from the background fields.
    QImage ShowedPic();
    // Sizes the composed background to nWidth x nHeight and fills it black.
    void MakeBlackImage(int nWidth, int nHeight);

    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value) { FHeight = value; }
    GradientColours BackColours() const {
        return {FBackColor_a, FBackColor_b, FBackColor_c, FBackColor_d,
                FBackColor_e, FBackColor_f, FBackColor_g};
    }

    // The fields are published as they are: the property frames, the renderer and the project reader
    // read and write them directly.
    int32_t FPlayKind;
    std::string FPlayName;
    std::string FPlayZone = "\u65E0";  // "no area"
    std::string FPlayZoneUsid = "Nil";
    int32_t FPlayTime = 600;
    int32_t FPlayMainTimes = 1;
    int32_t FPlayZoneTimes = 1;
    std::string FPlayUniqustr;
    int32_t FPlayMode = kPlayThrough;
    bool FBackGround = false;
    int32_t FBackMode = 4;
    int32_t FBackColor_single = 13395456;
    int32_t FBackGradientstyle = 1;
    int32_t FBackColor_a = 255;
    int32_t FBackColor_b = 38899;
    int32_t FBackColor_c = 65535;
    int32_t FBackColor_d = 65280;
    int32_t FBackColor_e = 16776960;
    int32_t FBackColor_f = 16711680;
    int32_t FBackColor_g = 16711935;
    int32_t FBackcustom_indexA = 1;
    int32_t FBackcustom_indexB = 1;
    bool finitshow = false;
    std::string FBackPicFileName;
    int32_t FPicShowMode = 0;
    std::vector<std::string> FBackMusicList;
    int32_t FBackMusicvol = 100;
    int32_t FIndex = 0;
    std::vector<std::unique_ptr<TElementContainer>> fPlayAreaList;

  private:
    void LoadBackPicture();

    int32_t FHeight = 0;
    int32_t FWidth = 0;
    QImage FBackPic;
    QImage FShowedPic;
    std::mutex canvasLock_;  // held while either work picture is drawn
};

}  // namespace kav::model
