/* Gadget IDs of the window of every gadget kind, shared by the program that opens it and the
   test that drives it. */
#ifndef TESTS_TOOLKIT_GADGET_WINDOW_IDS_H
#define TESTS_TOOLKIT_GADGET_WINDOW_IDS_H

enum GadgetWindowIds {
    ButtonId = 1,
    CycleId,
    IntegerId,
    StringId,
    TextId,
    CheckboxId,
    ScrollerId,
    FixedButtonId,
    SliderId,
    NumberId,
    MxId,
    GhostedStringId,
    ListviewId,
    PaletteId,
};

#endif
