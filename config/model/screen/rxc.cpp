/*
 * Copies receiving cards together with the parts they own. A card's Assign copies its plain
 * fields, rebuilds its door list from new objects and passes the channel mapping on to that
 * object's own Assign, so two cards never share a door or a mapping.
 */
#include "config/model/screen/rxc.h"

namespace kav::cfg {

void TRxc_Door::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TRxc_Door>(Source, *this);
    SOutput_Ord = s.SOutput_Ord;
    EOutput_Ord = s.EOutput_Ord;
    DoorWidth = s.DoorWidth;
}

TRxc_ChMux::TRxc_ChMux() {
    // The array starts as all zeros, which would send every channel to 0; this makes channel i map
    // to i.
    for (std::size_t i = 0; i < Ch_Mux.size(); ++i)
        Ch_Mux[i] = static_cast<std::uint8_t>(i);
}

void TRxc_ChMux::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TRxc_ChMux>(Source, *this);
    Normal = s.Normal;
    Odd_Even = s.Odd_Even;
    ReverseOrd = s.ReverseOrd;
    Ch_Mux = s.Ch_Mux;
}

// The mapping exists from construction on, because Rxc_ChMux() dereferences it without a null
// check.
TRxc::TRxc() : FRxc_ChMux(std::make_unique<TRxc_ChMux>()) {}

TRxc::~TRxc() = default;

void TRxc::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TRxc>(Source, *this);
    if (&s == this) return;
    TxcOrd = s.TxcOrd;
    TxcPortOrd = s.TxcPortOrd;
    Empty = s.Empty;
    Seted = s.Seted;
    X = s.X;
    Y = s.Y;
    Width = s.Width;
    Height = s.Height;
    SetOrd = s.SetOrd;
    RealOrd = s.RealOrd;
    CopyScreenOrd = s.CopyScreenOrd;
    ChEx_Controller = s.ChEx_Controller;
    OutputCount = s.OutputCount;
    DataGroupCount = s.DataGroupCount;
    Rxc_ChMuxGUI = s.Rxc_ChMuxGUI;
    GroupReverseOrd = s.GroupReverseOrd;
    DoorNum = s.DoorNum;
    // The old doors are destroyed here, so references from GetRxc_Door do not survive an Assign;
    // the mapping below is overwritten in place and its references do.
    FDoors.AssignCopies(s.FDoors);
    Team_Data_Offset = s.Team_Data_Offset;
    Data_Offset = s.Data_Offset;
    Data_Offset_Ch = s.Data_Offset_Ch;
    Data_Offset_None = s.Data_Offset_None;
    FRxc_ChMux->Assign(*s.FRxc_ChMux);
}

}  // namespace kav::cfg
