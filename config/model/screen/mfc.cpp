/*
 * Copies the settings and the last known readings of one multi-function card into another, field
 * by field. No field is shared between the two objects afterwards.
 */
#include "config/model/screen/mfc.h"

namespace kav::cfg {

void TMfc::Assign(const TPersistent& Source) {
    // The class check throws before the first write, so a refused source leaves this card
    // unchanged. A field added to the class must be added below too, or copies silently keep their
    // old value.
    const auto& s = AssignSource<TMfc>(Source, *this);
    Enabled = s.Enabled;
    TxcOrd = s.TxcOrd;
    TxcPortOrd = s.TxcPortOrd;
    TP0_Type = s.TP0_Type;
    TP1_Type = s.TP1_Type;
    TP0_Value = s.TP0_Value;
    TP1_Value = s.TP1_Value;
    TP0_H_IO = s.TP0_H_IO;
    TP0_L_IO = s.TP0_L_IO;
    TP1_H_IO = s.TP1_H_IO;
    TP1_L_IO = s.TP1_L_IO;
    TP0_Status = s.TP0_Status;
    TP1_Status = s.TP1_Status;
    Hum0_Type = s.Hum0_Type;
    Hum1_Type = s.Hum1_Type;
    Hum0_Value = s.Hum0_Value;
    Hum1_Value = s.Hum1_Value;
    Hum0_H_IO = s.Hum0_H_IO;
    Hum1_H_IO = s.Hum1_H_IO;
    Hum0_Status = s.Hum0_Status;
    Hum1_Status = s.Hum1_Status;
    BRI_Type = s.BRI_Type;
    BRI_Status = s.BRI_Status;
    BRI_Value = s.BRI_Value;
    SM_Status = s.SM_Status;
    SM_IO = s.SM_IO;
    Audio_MClk = s.Audio_MClk;
    Audio_FPS = s.Audio_FPS;
    IO_Status = s.IO_Status;
    IO_Enabled = s.IO_Enabled;
    IOE_Status = s.IOE_Status;
}

}  // namespace kav::cfg
