/* Attributes of Intuition's gadget classes, which the GadTools kinds understand too. */
#ifndef INTUITION_GADGETCLASS_H
#define INTUITION_GADGETCLASS_H

#include <intuition/intuition.h>
#include <utility/tagitem.h>

/* Gadget attributes */
#define GA_Dummy (TAG_USER + 0x30000)
#define GA_Disabled (GA_Dummy + 14)
#define GA_Immediate (GA_Dummy + 21)
#define GA_RelVerify (GA_Dummy + 22)
#define GA_TabCycle (GA_Dummy + 36)

#define PGA_Dummy (TAG_USER + 0x31000)
#define PGA_Freedom (PGA_Dummy + 1)

#define LAYOUTA_Dummy (TAG_USER + 0x38000)
#define LAYOUTA_Spacing (LAYOUTA_Dummy + 2)
#define LAYOUTA_Orientation (LAYOUTA_Dummy + 3)

/* Values of PGA_Freedom for GadTools scrollers and sliders */
#define LORIENT_NONE 0
#define LORIENT_HORIZ 1
#define LORIENT_VERT 2

#endif
