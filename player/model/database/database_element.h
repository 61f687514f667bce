#pragma once
// The database table element ("database"): the connection settings, the data source type, the path
// of the element's ".odbf" table layout file, the transition settings and the background. The
// database area's controller reads the layout and the database and renders the pages; this element
// only keeps the settings and gives the preview its background picture.
//
// The connection password is held in clear in memory only. In the project object it is written
// sealed with the installation's key; a clear value from an older project is still read.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// The type string of database table areas.
inline constexpr std::string_view kDatabaseAreaType = "database";

class TMDatabase : public TElement {
  public:
    // `keyFile` holds the installation's sealing key (made when missing); by default the program
    // folder's key file.
    explicit TMDatabase(std::optional<std::filesystem::path> keyFile = std::nullopt);
    // The same with the id a project file gives.
    explicit TMDatabase(StoredId id, std::optional<std::filesystem::path> keyFile = std::nullopt);

    // This kind renders nothing as a bitmap: a null image.
    QImage GetBitmap(bool onplay) override;

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // Nothing when the ".odbf" file does not exist; otherwise the background alone (the blank content
    // transparent) into Pngstream.
    void getpngbitmap_new();
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    void SetGDIPictureMode(const QImage& Filebmp, int32_t BmpWidth, int32_t Bmpheight);

    // True when the last ReadElement found a sealed password that this installation cannot open
    // (another installation's key, or damage); the password then reads as empty.
    bool PasswordUnreadable() const { return FPasswordUnreadable; }

    const QByteArray& Pngstream() const { return fpngstream; }
    const QImage& ShowedPic() const { return FShowedPic; }

    std::string FRealFileName;
    int32_t FDbSourceType = 0;
    std::string FProviderName;
    std::string FServer;
    std::string FUsername;
    std::string FPassword;
    std::string FDatabase;
    int32_t FPort = 0;
    bool FUseUnicode = false;
    bool FFirstConnect = false;
    bool FDBEnd = false;
    int32_t FPosition = 1;
    ElementBackground FBackground;

  private:
    std::string ObjectText(bool compare);
    // The stored form of FPassword: empty for an empty password, else sealed. The sealed text of an
    // unchanged password is reused, so saving twice gives the same text.
    std::string StoredPassword();
    std::filesystem::path KeyFile() const;

    std::optional<std::filesystem::path> keyFile_;
    std::string sealedFor_;  // the clear password that sealed_ holds
    std::string sealed_;
    bool FPasswordUnreadable = false;
    QImage FShowedPic;
    QByteArray fpngstream;
};

// Registers the kind under "database".
void RegisterDatabaseKind(ElementFactory& factory);

}  // namespace kav::model
