#include "player/layers/database/database_page_layer.h"

#include <exception>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/sequence/error_picture.h"

namespace kav::layers {

TVD3D_FrameBmpMutilDB::TVD3D_FrameBmpMutilDB(LogLine log, std::optional<std::filesystem::path> keyFile)
    : TPageSequenceVariant(Kind::VerticalText), m_log(log), m_vdatabase(log, std::move(keyFile)) {
    // The database layer's own texts: no blank before its name for transitions, none before the
    // exception's either.
    m_effect.m_log = {.transitionFailed = "MutilDB effectx create error!",
                      .compileErrors = false,
                      .transitionThrew = "effectx except error!",
                      .threwCode = false,
                      .movementFailed = " MutilDB effectx create error!",
                      .movementThrew = "effectx except error!"};
}

void TVD3D_FrameBmpMutilDB::LogOnce(const std::string& line) {
    // A table that stays broken is started again and again: its cause is logged once.
    if (!m_log || line == m_lastLogged) return;
    m_lastLogged = line;
    m_log(line);
}

void TVD3D_FrameBmpMutilDB::SetPages(int32_t count) {
    m_bitmap_pagecount = count;
    ResetPages(count);
}

void TVD3D_FrameBmpMutilDB::Convertdatabasefile() {
    m_FrameTimeArr = static_cast<uint32_t>(std::max(m_interval, 0) / 2);
    m_lastblankheight = 0;
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_filename, error)) {
        SetPages(1);
        const QByteArray png =
            SetBMP_GDIPicture(ErrorPicture(m_realwidth, m_realheight, QStringLiteral("Error mutil db file")),
                              m_rotate, 100, m_realwidth, m_realheight, PictureBackground::KeyBlack);
        if (m_pd3dDevice) SetPage(0, TextureFromPicture(*m_pd3dDevice, png));
        if (IsMovement()) {
            m_lastblankheight = m_realheight;
            makescroll_lasttexture();
        }
        return;
    }
    int32_t count = 0;
    try {
        m_vdatabase.TableFilename = m_filename;
        m_vdatabase.TableAreaW = m_realwidth;
        m_vdatabase.TableAreaH = m_realheight;
        m_vdatabase.TablePosition = m_position;
        m_vdatabase.TableinitConnect = false;
        m_vdatabase.readdbfile();
        m_vdatabase.gettabledataPlay();
        count = m_vdatabase.TablePageCount();
    } catch (const std::exception& e) {
        LogOnce("database table " + m_filename.filename().string() + " cannot be read: " + e.what());
        count = -1;
    }
    if (count <= 0) {
        // Nothing to show: no page, so the element ends at once rather than holding the area.
        if (count == 0) LogOnce("database table " + m_filename.filename().string() + " has no page to show");
        SetPages(0);
        return;
    }
    SetPages(count);
    for (int32_t i = 1; i <= count; ++i) {
        try {
            const QImage page = m_vdatabase.drawTable(i).copy();
            if (m_pd3dDevice)
                SetEncodedPage(i - 1, SetBMP_GDIPicture(page, m_rotate, 100, m_realwidth, m_realheight,
                                                        PictureBackground::KeyBlack));
        } catch (const std::exception&) {
            // the page stays empty
        }
    }
    if (IsMovement()) {
        // The last page moves out over the layer's height (never a negative distance).
        m_lastblankheight = m_realheight;
        makescroll_lasttexture();
    }
}

}  // namespace kav::layers
