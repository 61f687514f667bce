#pragma once
// TVD3D_FrameBmpMutilDB: the page sequence of a database-table element. Its pages are not read from
// a page pack but drawn from the database by the layer's own table source each time the element is
// loaded: the settings file is read, the connection opened, the query run and every page made into a
// texture before the first page shows. Movements always run along the area's height; black is the
// transparent colour of every page.
#include <functional>
#include <string_view>

#include "player/layers/sequence/page_sequence_variant.h"
#include "player/model/databasetable/table_source.h"

namespace kav::layers {

using sBmplistDBStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpMutilDB : public TPageSequenceVariant {
  public:
    using LogLine = std::function<void(std::string_view)>;

    // `log` receives the layer's information lines (a failed load is logged once per load).
    explicit TVD3D_FrameBmpMutilDB(LogLine log = {},
                                   std::optional<std::filesystem::path> keyFile = std::nullopt);

    // Loads the element's table (FileName: its ".odbf" file) into page textures, on the loading
    // thread. A missing file gives the error page; a table that cannot be read gives no page, so the
    // sequence ends at once (finishaddbmpstream) instead of holding the area.
    void Convertdatabasefile();

    // The vertical place of a page lower than the layer: 0 top, 1 middle, other bottom.
    int32_t HAlign() const { return m_position; }
    void set_HAlign(int32_t v) { m_position = v; }

    // The table source, for the preview and tests; the loading thread alone uses it while loading.
    const kav::model::TvDatabase& database() const { return m_vdatabase; }

  private:
    void SetPages(int32_t count);
    void LogOnce(const std::string& line);

    LogLine m_log;
    std::string m_lastLogged;  // the loading thread's
    int32_t m_position = 1;
    kav::model::TvDatabase m_vdatabase;
};

}  // namespace kav::layers
