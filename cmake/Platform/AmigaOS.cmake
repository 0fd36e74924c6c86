# AmigaOS 4 as CMake sees it: programs and static libraries; a program's file has no suffix.
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(CMAKE_EXECUTABLE_SUFFIX "")
