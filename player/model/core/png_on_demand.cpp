/*
 * Pairs a picture with its PNG: a new picture drops the old bytes and marks them stale, and Png()
 * encodes once, then returns the kept bytes until the next change.
 */
#include "player/model/core/png_on_demand.h"

#include "player/model/core/image_helpers.h"

namespace kav::model {

void PngOnDemand::SetImage(QImage image) {
    image_ = std::move(image);
    png_.clear();
    pngStale_ = true;
}

void PngOnDemand::SetPng(QByteArray png) {
    png_ = std::move(png);
    pngStale_ = false;
    QImage loaded;
    if (loaded.loadFromData(png_, "PNG")) image_ = std::move(loaded);
}

const QByteArray& PngOnDemand::Png() const {
    if (pngStale_) {
        png_ = EncodePng(image_);
        pngStale_ = false;
    }
    return png_;
}

}  // namespace kav::model
