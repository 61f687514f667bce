#pragma once
// TVD3D_FrameBmpMutilDB: the page sequence of a database-table element. Its pages are not read from
// a page pack but drawn from the database by the layer's own table source each time the element is
// loaded: the settings file is read, the connection opened, the query run and every page made into a
// texture before the first page shows. Movements always run along the area's height; black is the
// transparent colour of every page.
#include <functional>
#include <string_view>

#include "player/layers/sequence/page_sequence_layer.h"
#include "player/model/databasetable/table_source.h"

namespace kav::layers {

using sBmplistDBStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpMutilDB : private TVD3D_FrameBmpMutil {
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

    using TVD3D_FrameBmpMutil::Create;
    using TVD3D_FrameBmpMutil::Destory;
    using TVD3D_FrameBmpMutil::errorbitmap;
    using TVD3D_FrameBmpMutil::finishaddbmpstream;
    using TVD3D_FrameBmpMutil::GetCurtexture;
    using TVD3D_FrameBmpMutil::Initialize;
    using TVD3D_FrameBmpMutil::makescroll_lasttexture;
    using TVD3D_FrameBmpMutil::ondevicelost;
    using TVD3D_FrameBmpMutil::ondevicereset;
    using TVD3D_FrameBmpMutil::resetrender;
    using TVD3D_FrameBmpMutil::resetsethadereffect;
    using TVD3D_FrameBmpMutil::shazzam_effect_all;
    using TVD3D_FrameBmpMutil::startaddbmpstream;

    using TVD3D_FrameBmpMutil::Alpha;
    using TVD3D_FrameBmpMutil::bmp_height;
    using TVD3D_FrameBmpMutil::BMP_Texture;
    using TVD3D_FrameBmpMutil::bmp_width;
    using TVD3D_FrameBmpMutil::cx;
    using TVD3D_FrameBmpMutil::cy;
    using TVD3D_FrameBmpMutil::FileName;
    using TVD3D_FrameBmpMutil::FramePeriod;
    using TVD3D_FrameBmpMutil::fxname;
    using TVD3D_FrameBmpMutil::Loadeffectfile_finish;
    using TVD3D_FrameBmpMutil::loop;
    using TVD3D_FrameBmpMutil::original_Texture;
    using TVD3D_FrameBmpMutil::Pause;
    using TVD3D_FrameBmpMutil::ResMaskfile;
    using TVD3D_FrameBmpMutil::rotate;
    using TVD3D_FrameBmpMutil::runinterval;
    using TVD3D_FrameBmpMutil::runspeed;
    using TVD3D_FrameBmpMutil::runstunt;
    using TVD3D_FrameBmpMutil::set_Alpha;
    using TVD3D_FrameBmpMutil::set_cx;
    using TVD3D_FrameBmpMutil::set_cy;
    using TVD3D_FrameBmpMutil::set_FileName;
    using TVD3D_FrameBmpMutil::set_FramePeriod;
    using TVD3D_FrameBmpMutil::set_fxname;
    using TVD3D_FrameBmpMutil::set_Loadeffectfile_finish;
    using TVD3D_FrameBmpMutil::set_loop;
    using TVD3D_FrameBmpMutil::set_original_Texture;
    using TVD3D_FrameBmpMutil::set_Pause;
    using TVD3D_FrameBmpMutil::set_ResMaskfile;
    using TVD3D_FrameBmpMutil::set_rotate;
    using TVD3D_FrameBmpMutil::set_runinterval;
    using TVD3D_FrameBmpMutil::set_runspeed;
    using TVD3D_FrameBmpMutil::set_runstunt;
    using TVD3D_FrameBmpMutil::set_showAlpha_b;
    using TVD3D_FrameBmpMutil::set_showfilestyle;
    using TVD3D_FrameBmpMutil::set_startplay;
    using TVD3D_FrameBmpMutil::set_TransitionChoice;
    using TVD3D_FrameBmpMutil::set_transprent_clr;
    using TVD3D_FrameBmpMutil::set_TranstionsComplete;
    using TVD3D_FrameBmpMutil::set_x;
    using TVD3D_FrameBmpMutil::set_y;
    using TVD3D_FrameBmpMutil::showAlpha_b;
    using TVD3D_FrameBmpMutil::showfilestyle;
    using TVD3D_FrameBmpMutil::startplay;
    using TVD3D_FrameBmpMutil::transprent_clr;
    using TVD3D_FrameBmpMutil::TranstionsComplete;
    using TVD3D_FrameBmpMutil::x;
    using TVD3D_FrameBmpMutil::y;

    using TVD3D_FrameBmpMutil::curindex;
    using TVD3D_FrameBmpMutil::error;
    using TVD3D_FrameBmpMutil::FrameTimeArr;
    using TVD3D_FrameBmpMutil::holding;
    using TVD3D_FrameBmpMutil::interval_len;
    using TVD3D_FrameBmpMutil::lastblankheight;
    using TVD3D_FrameBmpMutil::page;
    using TVD3D_FrameBmpMutil::pagecount;
    using TVD3D_FrameBmpMutil::progress;
    using TVD3D_FrameBmpMutil::scrolllast;
    using TVD3D_FrameBmpMutil::showlength;
    using TVD3D_FrameBmpMutil::vertex_buffer;
    using TVD3D_FrameBmpMutil::vertices;

  private:
    void SetPages(int32_t count);
    void LogOnce(const std::string& line);

    LogLine m_log;
    std::string m_lastLogged;  // the loading thread's
    int32_t m_position = 1;
    kav::model::TvDatabase m_vdatabase;
};

}  // namespace kav::layers
