/* gadtools.library: standard gadget kinds built on Intuition gadgets. */
#ifndef LIBRARIES_GADTOOLS_H
#define LIBRARIES_GADTOOLS_H

#include <graphics/text.h>
#include <intuition/intuition.h>

#define GENERIC_KIND 0
#define BUTTON_KIND 1
#define CHECKBOX_KIND 2
#define INTEGER_KIND 3
#define LISTVIEW_KIND 4
#define MX_KIND 5
#define NUMBER_KIND 6
#define CYCLE_KIND 7
#define PALETTE_KIND 8
#define SCROLLER_KIND 9
#define SLIDER_KIND 11
#define STRING_KIND 12
#define TEXT_KIND 13

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* What describes a gadget to CreateGadgetA. */
struct NewGadget {
    WORD ng_LeftEdge;
    WORD ng_TopEdge;
    WORD ng_Width;
    WORD ng_Height;
    STRPTR ng_GadgetText; /* the label */
    struct TextAttr *ng_TextAttr;
    UWORD ng_GadgetID;
    ULONG ng_Flags; /* label placement and NG_HIGHLABEL */
    APTR ng_VisualInfo;
    APTR ng_UserData;
};

#ifdef __PPC__
#pragma pack()
#endif

/* ng_Flags */
#define PLACETEXT_LEFT 0x0001
#define PLACETEXT_RIGHT 0x0002
#define PLACETEXT_ABOVE 0x0004
#define PLACETEXT_BELOW 0x0008
#define PLACETEXT_IN 0x0010
#define NG_HIGHLABEL 0x0020

/* Tags. Each kind understands its own; GA_Disabled is understood by all. */
#define GT_TagBase (TAG_USER + 0x80000)

#define GTCB_Checked (GT_TagBase + 4)
#define GTCB_Scaled (GT_TagBase + 68)

#define GTLV_Top (GT_TagBase + 5)
#define GTLV_Labels (GT_TagBase + 6) /* a struct List of Nodes, their ln_Name the entries */
#define GTLV_ReadOnly (GT_TagBase + 7)
#define GTLV_ScrollWidth (GT_TagBase + 8)
#define GTLV_ShowSelected (GT_TagBase + 53)
#define GTLV_Selected (GT_TagBase + 54)

#define GTMX_Labels (GT_TagBase + 9) /* NULL-terminated array of texts */
#define GTMX_Active (GT_TagBase + 10)
#define GTMX_Spacing (GT_TagBase + 61)
#define GTMX_TitlePlace (GT_TagBase + 71) /* where ng_GadgetText goes; without it, nowhere */

#define GTTX_Text (GT_TagBase + 11)
#define GTTX_CopyText (GT_TagBase + 12)
#define GTTX_Border (GT_TagBase + 57)

#define GTNM_Number (GT_TagBase + 13)
#define GTNM_Border (GT_TagBase + 58)

#define GTCY_Labels (GT_TagBase + 14) /* NULL-terminated array of texts */
#define GTCY_Active (GT_TagBase + 15)

#define GTPA_Depth (GT_TagBase + 16)
#define GTPA_Color (GT_TagBase + 17)
#define GTPA_ColorOffset (GT_TagBase + 18)
#define GTPA_IndicatorWidth (GT_TagBase + 19)
#define GTPA_IndicatorHeight (GT_TagBase + 20)
#define GTPA_ColorTable (GT_TagBase + 82) /* a UBYTE pen per colour; NULL: in turn */

#define GTSC_Top (GT_TagBase + 21)
#define GTSC_Total (GT_TagBase + 22)
#define GTSC_Visible (GT_TagBase + 23)
#define GTSC_Arrows (GT_TagBase + 59)

#define GTSL_Min (GT_TagBase + 38)
#define GTSL_Max (GT_TagBase + 39)
#define GTSL_Level (GT_TagBase + 40)
#define GTSL_MaxLevelLen (GT_TagBase + 41)
#define GTSL_LevelFormat (GT_TagBase + 42)
#define GTSL_LevelPlace (GT_TagBase + 43)

#define GTST_String (GT_TagBase + 45)
#define GTST_MaxChars (GT_TagBase + 46)

#define GTIN_Number (GT_TagBase + 47)
#define GTIN_MaxChars (GT_TagBase + 48)

/* The IDCMP classes a window needs for each kind's messages. Arrows repeat on the ticks while
   held, so a window with scrollers that have arrows adds ARROWIDCMP. */
#define ARROWIDCMP (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_INTUITICKS | IDCMP_MOUSEBUTTONS)
#define BUTTONIDCMP IDCMP_GADGETUP
#define CHECKBOXIDCMP IDCMP_GADGETUP
#define INTEGERIDCMP IDCMP_GADGETUP
#define LISTVIEWIDCMP (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE | ARROWIDCMP)
#define MXIDCMP IDCMP_GADGETDOWN
#define CYCLEIDCMP IDCMP_GADGETUP
#define PALETTEIDCMP IDCMP_GADGETUP
#define SCROLLERIDCMP (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE)
#define SLIDERIDCMP (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE)
#define STRINGIDCMP IDCMP_GADGETUP

#endif
