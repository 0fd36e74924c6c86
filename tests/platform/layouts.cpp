// Where each member of the system's structures lies on the program's own CPU, 32-bit big-endian
// PowerPC, and how large each structure is there: the program built for it and its start-up
// code read and write these structures in place, so the declarations in platform/ must lay them
// out as the platform does. The numbers are facts of the platform, written down here; the build
// for that CPU holds platform/ to them, and scripts/check-layouts.sh holds the platform's own
// headers to them where those are at hand.
//
// Only members the platform names are listed; the host's own members come after them.
#include <dos/dosextens.h>
#include <exec/execbase.h>
#include <exec/interfaces.h>
#include <exec/lists.h>
#include <exec/ports.h>
#include <graphics/rastport.h>
#include <graphics/text.h>
#include <intuition/intuition.h>
#include <libraries/asl.h>
#include <libraries/gadtools.h>
#include <utility/tagitem.h>
#include <workbench/startup.h>
#include <workbench/workbench.h>

#include <cstddef>

#if !defined(__PPC__) || defined(__powerpc64__)
#error the layouts are those of 32-bit PowerPC
#endif

#define SIZE(type, size) static_assert(sizeof(struct type) == (size), "sizeof " #type);
#define AT(type, member, offset)                                                                   \
    static_assert(offsetof(struct type, member) == (offset), #type "." #member);

// clang-format off
SIZE(Node, 14)
AT(Node, ln_Succ, 0) AT(Node, ln_Pred, 4) AT(Node, ln_Type, 8) AT(Node, ln_Pri, 9)
AT(Node, ln_Name, 10)

SIZE(MinNode, 8)
AT(MinNode, mln_Succ, 0) AT(MinNode, mln_Pred, 4)

SIZE(List, 14)
AT(List, lh_Head, 0) AT(List, lh_Tail, 4) AT(List, lh_TailPred, 8) AT(List, lh_Type, 12)
AT(List, l_pad, 13)

SIZE(MinList, 12)
AT(MinList, mlh_Head, 0) AT(MinList, mlh_Tail, 4) AT(MinList, mlh_TailPred, 8)

SIZE(Message, 20)
AT(Message, mn_Node, 0) AT(Message, mn_ReplyPort, 14) AT(Message, mn_Length, 18)

SIZE(MsgPort, 34)
AT(MsgPort, mp_Node, 0) AT(MsgPort, mp_Flags, 14) AT(MsgPort, mp_SigBit, 15)
AT(MsgPort, mp_SigTask, 16) AT(MsgPort, mp_MsgList, 20)

SIZE(Library, 34)
AT(Library, lib_Node, 0) AT(Library, lib_Flags, 14) AT(Library, lib_ABIVersion, 15)
AT(Library, lib_NegSize, 16) AT(Library, lib_PosSize, 18) AT(Library, lib_Version, 20)
AT(Library, lib_Revision, 22) AT(Library, lib_IdString, 24) AT(Library, lib_Sum, 28)
AT(Library, lib_OpenCnt, 32)

// Not packed: LibBase is aligned to 4 after the 14 bytes of Link. The host keeps a member of
// its own after Reserved4, so the size is not the platform's.
AT(InterfaceData, Link, 0) AT(InterfaceData, LibBase, 16) AT(InterfaceData, RefCount, 20)
AT(InterfaceData, Version, 24) AT(InterfaceData, Flags, 28) AT(InterfaceData, CheckSum, 32)
AT(InterfaceData, PositiveSize, 36) AT(InterfaceData, NegativeSize, 40)
AT(InterfaceData, IExecPrivate, 44) AT(InterfaceData, EnvironmentVector, 48)
AT(InterfaceData, Reserved3, 52) AT(InterfaceData, Reserved4, 56)

SIZE(ExecBase, 678)
AT(ExecBase, LibNode, 0) AT(ExecBase, ThisTask, 276) AT(ExecBase, MainInterface, 632)

SIZE(Task, 92)
AT(Task, tc_Node, 0) AT(Task, tc_Flags, 14) AT(Task, tc_State, 15) AT(Task, tc_IDNestCnt, 16)
AT(Task, tc_TDNestCnt, 17) AT(Task, tc_SigAlloc, 18) AT(Task, tc_SigWait, 22)
AT(Task, tc_SigRecvd, 26) AT(Task, tc_SigExcept, 30) AT(Task, tc_ETask, 34)
AT(Task, tc_ExceptData, 38) AT(Task, tc_ExceptCode, 42) AT(Task, tc_TrapData, 46)
AT(Task, tc_TrapCode, 50) AT(Task, tc_SPReg, 54) AT(Task, tc_SPLower, 58) AT(Task, tc_SPUpper, 62)
AT(Task, tc_Switch, 66) AT(Task, tc_Launch, 70) AT(Task, tc_MemEntry, 74) AT(Task, tc_UserData, 88)

SIZE(Process, 344)
AT(Process, pr_Task, 0) AT(Process, pr_MsgPort, 92) AT(Process, pr_Size, 126)
AT(Process, pr_SegArray, 128) AT(Process, pr_StackSize, 132) AT(Process, pr_gv, 136)
AT(Process, pr_CliNum, 140) AT(Process, pr_sb, 144) AT(Process, pr_Result2, 148)
AT(Process, pr_CurrentDir, 152) AT(Process, pr_CIS, 156) AT(Process, pr_COS, 160)
AT(Process, pr_ConsolePort, 164) AT(Process, pr_FileSystemPort, 168) AT(Process, pr_CLI, 172)
AT(Process, pr_ra, 176) AT(Process, pr_PktWait, 180) AT(Process, pr_WindowPtr, 184)
AT(Process, pr_ProgramDir, 188) AT(Process, pr_Flags, 192) AT(Process, pr_ExitCode, 196)
AT(Process, pr_ExitData, 200) AT(Process, pr_Arguments, 204) AT(Process, pr_LocalVars, 208)
AT(Process, pr_ShellPrivate, 220) AT(Process, pr_CES, 224) AT(Process, pr_PrData, 228)
AT(Process, pr_CurrentSeg, 232) AT(Process, pr_EmulPrivate, 236) AT(Process, pr_68kPrivate, 240)
AT(Process, pr_ParentID, 244) AT(Process, pr_ProcessID, 248) AT(Process, pr_Reserved4, 252)
AT(Process, pr_OGLContextData, 256) AT(Process, pr_Reserved5, 260) AT(Process, pr_CLibData, 264)
AT(Process, pr_Reserved6, 268) AT(Process, pr_RestoreList, 272) AT(Process, pr_DeathSigTask, 284)
AT(Process, pr_DeathSigBit, 288) AT(Process, pr_DeathMessage, 292) AT(Process, pr_EntryCode, 296)
AT(Process, pr_EntryData, 300) AT(Process, pr_FinalCode, 304) AT(Process, pr_FinalData, 308)
AT(Process, pr_DLNotifyData, 312) AT(Process, pr_PLNotifyData, 316) AT(Process, pr_UID, 320)
AT(Process, pr_GID, 324) AT(Process, pr_Reserved3, 328) AT(Process, pr_Reserved2, 332)
AT(Process, pr_Reserved1, 336) AT(Process, pr_Reserved0, 340)

SIZE(WBStartup, 40)
AT(WBStartup, sm_Message, 0) AT(WBStartup, sm_Process, 20) AT(WBStartup, sm_Segment, 24)
AT(WBStartup, sm_NumArgs, 28) AT(WBStartup, sm_ToolWindow, 32) AT(WBStartup, sm_ArgList, 36)

SIZE(WBArg, 8)
AT(WBArg, wa_Lock, 0) AT(WBArg, wa_Name, 4)

SIZE(TagItem, 8)
AT(TagItem, ti_Tag, 0) AT(TagItem, ti_Data, 4)

SIZE(TextAttr, 8)
AT(TextAttr, ta_Name, 0) AT(TextAttr, ta_YSize, 4) AT(TextAttr, ta_Style, 6)
AT(TextAttr, ta_Flags, 7)

SIZE(RastPort, 100)
AT(RastPort, Layer, 0) AT(RastPort, BitMap, 4) AT(RastPort, AreaPtrn, 8) AT(RastPort, TmpRas, 12)
AT(RastPort, AreaInfo, 16) AT(RastPort, GelsInfo, 20) AT(RastPort, Mask, 24)
AT(RastPort, FgPen, 25) AT(RastPort, BgPen, 26) AT(RastPort, AOlPen, 27)
AT(RastPort, DrawMode, 28) AT(RastPort, AreaPtSz, 29) AT(RastPort, linpatcnt, 30)
AT(RastPort, dummy, 31) AT(RastPort, Flags, 32) AT(RastPort, LinePtrn, 34) AT(RastPort, cp_x, 36)
AT(RastPort, cp_y, 38) AT(RastPort, minterms, 40) AT(RastPort, PenWidth, 48)
AT(RastPort, PenHeight, 50) AT(RastPort, Font, 52) AT(RastPort, AlgoStyle, 56)
AT(RastPort, TxFlags, 57) AT(RastPort, TxHeight, 58) AT(RastPort, TxWidth, 60)
AT(RastPort, TxBaseline, 62) AT(RastPort, TxSpacing, 64) AT(RastPort, RP_User, 66)
AT(RastPort, LongFlags, 70) AT(RastPort, ExtensionData, 74) AT(RastPort, RenderDomain, 78)
AT(RastPort, FGColor, 86) AT(RastPort, BGColor, 90) AT(RastPort, OColor, 94)
AT(RastPort, wordreserved, 98)

SIZE(Gadget, 44)
AT(Gadget, NextGadget, 0) AT(Gadget, LeftEdge, 4) AT(Gadget, TopEdge, 6) AT(Gadget, Width, 8)
AT(Gadget, Height, 10) AT(Gadget, Flags, 12) AT(Gadget, Activation, 14)
AT(Gadget, GadgetType, 16) AT(Gadget, GadgetRender, 18) AT(Gadget, SelectRender, 22)
AT(Gadget, GadgetText, 26) AT(Gadget, MutualExclude, 30) AT(Gadget, SpecialInfo, 34)
AT(Gadget, GadgetID, 38) AT(Gadget, UserData, 40)

// An icon file holds the disk object and its images as they lie here, and the drawer data's
// first 56 bytes, their pointers as flags (host/icon/icon_file.h).
SIZE(Image, 20)
AT(Image, LeftEdge, 0) AT(Image, TopEdge, 2) AT(Image, Width, 4) AT(Image, Height, 6)
AT(Image, Depth, 8) AT(Image, ImageData, 10) AT(Image, PlanePick, 14) AT(Image, PlaneOnOff, 15)
AT(Image, NextImage, 16)

SIZE(DiskObject, 78)
AT(DiskObject, do_Magic, 0) AT(DiskObject, do_Version, 2) AT(DiskObject, do_Gadget, 4)
AT(DiskObject, do_Type, 48) AT(DiskObject, do_DefaultTool, 50) AT(DiskObject, do_ToolTypes, 54)
AT(DiskObject, do_CurrentX, 58) AT(DiskObject, do_CurrentY, 62) AT(DiskObject, do_DrawerData, 66)
AT(DiskObject, do_ToolWindow, 70) AT(DiskObject, do_StackSize, 74)

SIZE(DrawerData, 62)
AT(DrawerData, dd_NewWindow, 0) AT(DrawerData, dd_CurrentX, 48) AT(DrawerData, dd_CurrentY, 52)
AT(DrawerData, dd_Flags, 56) AT(DrawerData, dd_ViewModes, 60)

SIZE(Screen, 346)
AT(Screen, NextScreen, 0) AT(Screen, FirstWindow, 4) AT(Screen, LeftEdge, 8)
AT(Screen, TopEdge, 10) AT(Screen, Width, 12) AT(Screen, Height, 14) AT(Screen, MouseY, 16)
AT(Screen, MouseX, 18) AT(Screen, Flags, 20) AT(Screen, Title, 22) AT(Screen, DefaultTitle, 26)
AT(Screen, BarHeight, 30) AT(Screen, BarVBorder, 31) AT(Screen, BarHBorder, 32)
AT(Screen, MenuVBorder, 33) AT(Screen, MenuHBorder, 34) AT(Screen, WBorTop, 35)
AT(Screen, WBorLeft, 36) AT(Screen, WBorRight, 37) AT(Screen, WBorBottom, 38)
AT(Screen, Font, 40) AT(Screen, ViewPort, 44) AT(Screen, RastPort, 84) AT(Screen, BitMap, 184)
AT(Screen, LayerInfo, 224) AT(Screen, FirstGadget, 326) AT(Screen, DetailPen, 330)
AT(Screen, BlockPen, 331) AT(Screen, SaveColor0, 332) AT(Screen, BarLayer, 334)
AT(Screen, ExtData, 338) AT(Screen, UserData, 342)

SIZE(Window, 136)
AT(Window, NextWindow, 0) AT(Window, LeftEdge, 4) AT(Window, TopEdge, 6) AT(Window, Width, 8)
AT(Window, Height, 10) AT(Window, MouseY, 12) AT(Window, MouseX, 14) AT(Window, MinWidth, 16)
AT(Window, MinHeight, 18) AT(Window, MaxWidth, 20) AT(Window, MaxHeight, 22)
AT(Window, Flags, 24) AT(Window, MenuStrip, 28) AT(Window, Title, 32)
AT(Window, FirstRequest, 36) AT(Window, DMRequest, 40) AT(Window, ReqCount, 44)
AT(Window, WScreen, 46) AT(Window, RPort, 50) AT(Window, BorderLeft, 54)
AT(Window, BorderTop, 55) AT(Window, BorderRight, 56) AT(Window, BorderBottom, 57)
AT(Window, BorderRPort, 58) AT(Window, FirstGadget, 62) AT(Window, Parent, 66)
AT(Window, Descendant, 70) AT(Window, Pointer, 74) AT(Window, PtrHeight, 78)
AT(Window, PtrWidth, 79) AT(Window, XOffset, 80) AT(Window, YOffset, 81)
AT(Window, IDCMPFlags, 82) AT(Window, UserPort, 86) AT(Window, WindowPort, 90)
AT(Window, MessageKey, 94) AT(Window, DetailPen, 98) AT(Window, BlockPen, 99)
AT(Window, CheckMark, 100) AT(Window, ScreenTitle, 104) AT(Window, GZZMouseX, 108)
AT(Window, GZZMouseY, 110) AT(Window, GZZWidth, 112) AT(Window, GZZHeight, 114)
AT(Window, ExtData, 116) AT(Window, UserData, 120) AT(Window, WLayer, 124)
AT(Window, IFont, 128) AT(Window, MoreFlags, 132)

SIZE(NewWindow, 48)
AT(NewWindow, LeftEdge, 0) AT(NewWindow, TopEdge, 2) AT(NewWindow, Width, 4)
AT(NewWindow, Height, 6) AT(NewWindow, DetailPen, 8) AT(NewWindow, BlockPen, 9)
AT(NewWindow, IDCMPFlags, 10) AT(NewWindow, Flags, 14) AT(NewWindow, FirstGadget, 18)
AT(NewWindow, CheckMark, 22) AT(NewWindow, Title, 26) AT(NewWindow, Screen, 30)
AT(NewWindow, BitMap, 34) AT(NewWindow, MinWidth, 38) AT(NewWindow, MinHeight, 40)
AT(NewWindow, MaxWidth, 42) AT(NewWindow, MaxHeight, 44) AT(NewWindow, Type, 46)

SIZE(IntuiMessage, 52)
AT(IntuiMessage, ExecMessage, 0) AT(IntuiMessage, Class, 20) AT(IntuiMessage, Code, 24)
AT(IntuiMessage, Qualifier, 26) AT(IntuiMessage, IAddress, 28) AT(IntuiMessage, MouseX, 32)
AT(IntuiMessage, MouseY, 34) AT(IntuiMessage, Seconds, 36) AT(IntuiMessage, Micros, 40)
AT(IntuiMessage, IDCMPWindow, 44) AT(IntuiMessage, SpecialLink, 48)

SIZE(EasyStruct, 28)
AT(EasyStruct, es_StructSize, 0) AT(EasyStruct, es_Flags, 4) AT(EasyStruct, es_Title, 8)
AT(EasyStruct, es_TextFormat, 12) AT(EasyStruct, es_GadgetFormat, 16)
AT(EasyStruct, es_Screen, 20) AT(EasyStruct, es_TagList, 24)

SIZE(NewGadget, 30)
AT(NewGadget, ng_LeftEdge, 0) AT(NewGadget, ng_TopEdge, 2) AT(NewGadget, ng_Width, 4)
AT(NewGadget, ng_Height, 6) AT(NewGadget, ng_GadgetText, 8) AT(NewGadget, ng_TextAttr, 12)
AT(NewGadget, ng_GadgetID, 16) AT(NewGadget, ng_Flags, 18) AT(NewGadget, ng_VisualInfo, 22)
AT(NewGadget, ng_UserData, 26)

SIZE(FileRequester, 56)
AT(FileRequester, fr_File, 4) AT(FileRequester, fr_Drawer, 8) AT(FileRequester, fr_LeftEdge, 22)
AT(FileRequester, fr_TopEdge, 24) AT(FileRequester, fr_Width, 26) AT(FileRequester, fr_Height, 28)
AT(FileRequester, fr_NumArgs, 32) AT(FileRequester, fr_ArgList, 36)
AT(FileRequester, fr_UserData, 40) AT(FileRequester, fr_Pattern, 52)
