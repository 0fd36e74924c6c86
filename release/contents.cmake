# What the release archive holds, for the release's build (release/CMakeLists.txt) and its test
# (tests/platform/): the drawer with its icon beside it, and in the drawer the program and its
# document, each with its icon. The platform names a program without a suffix.
set(BRINDMARK_RELEASE_DRAWER BrindmarkSetup)
set(BRINDMARK_RELEASE_PROGRAM BrindmarkSetup)
set(BRINDMARK_RELEASE_DOCUMENT ReadMe)

# The icons' settings, as host/icon/make_icon.cpp takes them.
# The program's own code needs less than 1 KB of stack: its deepest chain of calls, from main()
# through RunEditor and LoadSettings, takes 304 bytes of frames in the platform compiler's Release
# build (-fcallgraph-info=su), and nothing recurses. The rest of its stack is the C library's and
# the system libraries', which run on the caller's stack: Intuition's and GadTools' drawing and the
# file requester above all, which nothing here can measure. 64 KB gives them twice the 32 KB
# dos.library gives any process at least.
set(BRINDMARK_PROGRAM_STACK 65536)
# The places of the two icons in the drawer's window, their labels below them clear of each
# other and of the window's edges, and that window's place and size (left, top, width, height).
set(BRINDMARK_PROGRAM_AT 40,12)
set(BRINDMARK_DOCUMENT_AT 170,12)
set(BRINDMARK_DRAWER_WINDOW 80,40,250,90)
# What opens the document: the platform's viewer of text and pictures.
set(BRINDMARK_DOCUMENT_TOOL SYS:Utilities/MultiView)
