/*
 * Republishes, through using-declarations, the part of the page sequence that a variant offers to
 * its owner, and adds no state of its own. A variant's loading belongs between startaddbmpstream,
 * which empties the page list and loads the effect, and finishaddbmpstream, which starts play or
 * ends an empty sequence. Frames are then drawn through shazzam_effect_all, exactly as in the
 * base.
 */
#pragma once
// TPageSequenceVariant: what the page-sequence variants (vertical text, database table, weather)
// show of the page sequence they are built on. Each variant brings its own loading calls in place of
// the page-pack ones, so the sequence is inherited out of sight and only the shared play, device
// and property members are published here, once for all of them.
#include "player/layers/sequence/page_sequence_layer.h"

namespace kav::layers {

// Protected inheritance keeps outside code from converting a variant to TVD3D_FrameBmpMutil, so a
// public member added to the base stays hidden until it gets a line here. Convertpnglistfile,
// Convertpiclistfile, HeldFrame, PassHeldFrame and FollowGrowingPack are among those not listed;
// derived classes can still call them. A using-declaration brings in every accessible overload of
// its name.
class TPageSequenceVariant : protected TVD3D_FrameBmpMutil {
  public:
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
    using TVD3D_FrameBmpMutil::PrepareNextPage;
    using TVD3D_FrameBmpMutil::progress;
    using TVD3D_FrameBmpMutil::scrolllast;
    using TVD3D_FrameBmpMutil::showlength;
    using TVD3D_FrameBmpMutil::vertex_buffer;
    using TVD3D_FrameBmpMutil::vertices;

  protected:
    // Has no default kind, so each variant must choose one. VerticalText holds FObjectLock through
    // the frame step, keys black out of generated pictures whatever the file style, and has its
    // own error text; Pages lets the file style decide and does not hold the lock in the
    // transition step.
    explicit TPageSequenceVariant(Kind kind) : TVD3D_FrameBmpMutil(kind) {}
};

}  // namespace kav::layers
