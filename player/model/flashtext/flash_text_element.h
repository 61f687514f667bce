#pragma once
// The flash text element ("flashtext"): lines of text that the flash-text controller animates with an
// effect movie during play. The text and its look live in the list file (".ofxt") that the editor
// writes; for the edit preview the element keeps one still picture of the effect in the "caches"
// folder (".fxtpic") and lays it over its background into Pngstream.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// The type string of flash-text areas.
inline constexpr std::string_view kFlashTextAreaType = "flashtext";

inline constexpr std::string_view kFlashPictureExtension = ".fxtpic";

class TMFlashText : public TElement {
  public:
    TMFlashText();
    // The same with the id a project file gives.
    explicit TMFlashText(StoredId id);
    ~TMFlashText() override;

    void Close() override { TElement::Close(); }
    void Edit() override { TElement::Edit(); }
    // This kind has nothing to show as a bitmap: a null image.
    QImage GetBitmap(bool onplay) override;

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;
    void ReadElementres(const std::string& id) override;
    void SaveElementres(const std::string& id) override;
    void deleteElementres(const std::string& id) override;

    // Renders the preview picture only when it does not exist yet, then lays it over the background
    // into Pngstream.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // The background (when on) under the picture read from `file` (black keyed out), both turned by
    // Rotate, the picture stretched inside the border. Without a readable picture: the background
    // alone, or a transparent picture.
    void SetGDIPictureMode(const std::filesystem::path& file, int32_t width, int32_t height);

    std::filesystem::path PicturePath() const;

    // Properties. Alpha and Rotate are this kind's own and hide the base class's pair.
    int32_t Alpha() const { return FFlashAlpha; }
    void SetAlpha(int32_t value) { FFlashAlpha = value; }
    int32_t Rotate() const override { return FFlashRotate; }
    void SetRotate(int32_t value) override { FFlashRotate = value; }
    const std::string& RealFileName() const { return FRealFileName; }
    void SetRealFileName(std::string value) { FRealFileName = std::move(value); }
    int32_t realwh() const { return frealwh; }
    void Setrealwh(int32_t value) { frealwh = value; }
    ElementBackground& Background() { return FBackground; }
    const ElementBackground& Background() const { return FBackground; }
    const QByteArray& Pngstream() const { return fpngstream; }

  private:
    std::string ObjectText(bool compare) const;

    std::string FRealFileName;
    ElementBackground FBackground;
    int32_t FFlashAlpha = 0;
    int32_t FFlashRotate = 0;
    int32_t frealwh = 0;
    QByteArray fpngstream;
};

// Registers the kind under "flashtext".
void RegisterFlashTextKind(ElementFactory& factory);

}  // namespace kav::model
