/* intuition.library: screens, windows, gadgets and input messages. */
#ifndef INTUITION_INTUITION_H
#define INTUITION_INTUITION_H

#include <devices/inputevent.h>
#include <exec/ports.h>
#include <graphics/rastport.h>
#include <graphics/text.h>
#include <utility/tagitem.h>

struct Window;
struct Requester;
struct IntuiText;
struct Menu;

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct Gadget {
    struct Gadget *NextGadget;
    WORD LeftEdge; /* relative to the window's inner area in a GIMMEZEROZERO window */
    WORD TopEdge;
    WORD Width;
    WORD Height;
    UWORD Flags;
    UWORD Activation;
    UWORD GadgetType;
    APTR GadgetRender;
    APTR SelectRender;
    struct IntuiText *GadgetText;
    LONG MutualExclude;
    APTR SpecialInfo;
    UWORD GadgetID;
    APTR UserData;
};

/* Gadget Flags: how a gadget shows that it is selected, ... */
#define GFLG_GADGHCOMP 0x0000  /* its box complemented */
#define GFLG_GADGHBOX 0x0001   /* a box drawn round it */
#define GFLG_GADGHIMAGE 0x0002 /* SelectRender drawn in place of GadgetRender */
#define GFLG_GADGIMAGE 0x0004  /* GadgetRender and SelectRender are Images */
/* ... and its state */
#define GFLG_SELECTED 0x0080
#define GFLG_DISABLED 0x0100
#define GFLG_TABCYCLE 0x0200 /* a text field that Tab and shift-Tab move to and from */

/* Gadget Activation */
#define GACT_RELVERIFY 0x0001
#define GACT_IMMEDIATE 0x0002

/* Gadget GadgetType */
#define GTYP_BOOLGADGET 0x0001

/* A picture of bit planes: Depth planes one after the other, each Height rows of whole 16-bit
   words, the leftmost pixel in a word's highest bit. PlanePick names the planes of the rastport
   that the picture's planes go to, one by one; PlaneOnOff sets or clears the others. */
struct Image {
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
    WORD Depth;
    UWORD *ImageData;
    UBYTE PlanePick;
    UBYTE PlaneOnOff;
    struct Image *NextImage;
};

struct Screen {
    struct Screen *NextScreen;
    struct Window *FirstWindow;
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
    WORD MouseY;
    WORD MouseX;
    UWORD Flags;
    STRPTR Title;
    STRPTR DefaultTitle;
    BYTE BarHeight;
    BYTE BarVBorder;
    BYTE BarHBorder;
    BYTE MenuVBorder;
    BYTE MenuHBorder;
    BYTE WBorTop; /* the borders of the windows opened on the screen */
    BYTE WBorLeft;
    BYTE WBorRight;
    BYTE WBorBottom;
    struct TextAttr *Font; /* the screen's font */
    UBYTE ViewPort[40];    /* the system's own, a display description */
    struct RastPort RastPort;
    UBYTE BitMap[40];     /* the system's own, the screen's pixels */
    UBYTE LayerInfo[102]; /* the system's own, the screen's layers */
    struct Gadget *FirstGadget;
    UBYTE DetailPen;
    UBYTE BlockPen;
    UWORD SaveColor0;
    struct Layer *BarLayer;
    UBYTE *ExtData;
    UBYTE *UserData;
};

struct Window {
    struct Window *NextWindow;
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
    WORD MouseY;
    WORD MouseX;
    WORD MinWidth;
    WORD MinHeight;
    UWORD MaxWidth;
    UWORD MaxHeight;
    ULONG Flags;
    struct Menu *MenuStrip;
    STRPTR Title;
    struct Requester *FirstRequest;
    struct Requester *DMRequest;
    WORD ReqCount;
    struct Screen *WScreen;
    struct RastPort *RPort; /* the inner area of a GIMMEZEROZERO window */
    BYTE BorderLeft;
    BYTE BorderTop;
    BYTE BorderRight;
    BYTE BorderBottom;
    struct RastPort *BorderRPort;
    struct Gadget *FirstGadget;
    struct Window *Parent;
    struct Window *Descendant;
    UWORD *Pointer;
    BYTE PtrHeight;
    BYTE PtrWidth;
    BYTE XOffset;
    BYTE YOffset;
    ULONG IDCMPFlags;
    struct MsgPort *UserPort;   /* where input messages arrive; NULL while IDCMPFlags is 0 */
    struct MsgPort *WindowPort; /* where replied messages go back */
    struct IntuiMessage *MessageKey;
    UBYTE DetailPen;
    UBYTE BlockPen;
    struct Image *CheckMark;
    STRPTR ScreenTitle;
    WORD GZZMouseX;
    WORD GZZMouseY;
    WORD GZZWidth; /* size of the inner area */
    WORD GZZHeight;
    UBYTE *ExtData;
    BYTE *UserData;
    struct Layer *WLayer;
    struct TextFont *IFont;
    ULONG MoreFlags;
};

/* Window Flags */
#define WFLG_SIZEGADGET 0x00000001UL
#define WFLG_DRAGBAR 0x00000002UL
#define WFLG_DEPTHGADGET 0x00000004UL
#define WFLG_CLOSEGADGET 0x00000008UL
#define WFLG_SIZEBRIGHT 0x00000010UL
#define WFLG_SIZEBBOTTOM 0x00000020UL
#define WFLG_SMART_REFRESH 0x00000000UL
#define WFLG_SIMPLE_REFRESH 0x00000040UL
#define WFLG_BACKDROP 0x00000100UL
#define WFLG_REPORTMOUSE 0x00000200UL
#define WFLG_GIMMEZEROZERO 0x00000400UL
#define WFLG_BORDERLESS 0x00000800UL
#define WFLG_ACTIVATE 0x00001000UL
#define WFLG_RMBTRAP 0x00010000UL

/* IDCMP classes */
#define IDCMP_SIZEVERIFY 0x00000001UL
#define IDCMP_NEWSIZE 0x00000002UL
#define IDCMP_REFRESHWINDOW 0x00000004UL
#define IDCMP_MOUSEBUTTONS 0x00000008UL
#define IDCMP_MOUSEMOVE 0x00000010UL
#define IDCMP_GADGETDOWN 0x00000020UL
#define IDCMP_GADGETUP 0x00000040UL
#define IDCMP_CLOSEWINDOW 0x00000200UL
#define IDCMP_RAWKEY 0x00000400UL
#define IDCMP_ACTIVEWINDOW 0x00040000UL
#define IDCMP_INACTIVEWINDOW 0x00080000UL
#define IDCMP_VANILLAKEY 0x00200000UL
#define IDCMP_INTUITICKS 0x00400000UL

/* Codes of IDCMP_MOUSEBUTTONS */
#define SELECTDOWN 0x68
#define SELECTUP 0xE8

struct IntuiMessage {
    struct Message ExecMessage;
    ULONG Class;
    UWORD Code;
    UWORD Qualifier;
    APTR IAddress;
    WORD MouseX; /* relative to the window's top left corner */
    WORD MouseY;
    ULONG Seconds;
    ULONG Micros;
    struct Window *IDCMPWindow;
    struct IntuiMessage *SpecialLink;
};

struct NewWindow {
    WORD LeftEdge;
    WORD TopEdge;
    WORD Width;
    WORD Height;
    UBYTE DetailPen;
    UBYTE BlockPen;
    ULONG IDCMPFlags;
    ULONG Flags;
    struct Gadget *FirstGadget;
    struct Image *CheckMark;
    STRPTR Title;
    struct Screen *Screen;
    struct BitMap *BitMap;
    WORD MinWidth;
    WORD MinHeight;
    UWORD MaxWidth;
    UWORD MaxHeight;
    UWORD Type;
};

/* Tags of OpenWindowTagList */
#define WA_Dummy (TAG_USER + 99)
#define WA_Left (WA_Dummy + 1)
#define WA_Top (WA_Dummy + 2)
#define WA_Width (WA_Dummy + 3)
#define WA_Height (WA_Dummy + 4)
#define WA_IDCMP (WA_Dummy + 7)
#define WA_Flags (WA_Dummy + 8)
#define WA_Title (WA_Dummy + 11)
#define WA_MinWidth (WA_Dummy + 15)
#define WA_MinHeight (WA_Dummy + 16)
#define WA_PubScreen (WA_Dummy + 22)
#define WA_AutoAdjust (WA_Dummy + 45) /* TRUE by default without a NewWindow */

/* A message requester for EasyRequestArgs. Both formats are printf-like, their arguments taken
   one after the other from one array, one pointer-sized slot each: the text's first, then the
   buttons'. The text's lines are separated by "\n", the buttons' labels by "|". */
struct EasyStruct {
    ULONG es_StructSize; /* sizeof (struct EasyStruct) */
    ULONG es_Flags;
    CONST_STRPTR es_Title;
    CONST_STRPTR es_TextFormat;
    CONST_STRPTR es_GadgetFormat;
    struct Screen *es_Screen;
    struct TagItem *es_TagList;
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
