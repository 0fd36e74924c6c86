# Builds the program itself for AmigaOS 4 with the platform's own cross compiler, ppc-amigaos-gcc
# and -g++, against the SDK that compiler carries (its headers are the compiler's own include
# path). The result, build-amigaos/editor/brindmark-setup, is the program; the target release
# puts it into the archive a user unpacks on the platform, with its icons and its document.
#   cmake -S . -B build-amigaos -DCMAKE_TOOLCHAIN_FILE=cmake/ppc-amigaos.cmake
#         [-DPPC_AMIGAOS_PREFIX=/opt/ppc-amigaos] [-DCMAKE_BUILD_TYPE=Release]
#   cmake --build build-amigaos [--target release]
# The compiler is looked for in the prefix's bin/ when one is named (PPC_AMIGAOS_PREFIX, or the
# environment's BRINDMARK_PLATFORM_TOOLCHAIN), else on PATH.
set(CMAKE_SYSTEM_NAME AmigaOS)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
# CMake knows no AmigaOS of its own: cmake/Platform/AmigaOS.cmake tells it what it needs.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

if(NOT PPC_AMIGAOS_PREFIX AND DEFINED ENV{BRINDMARK_PLATFORM_TOOLCHAIN})
  set(PPC_AMIGAOS_PREFIX $ENV{BRINDMARK_PLATFORM_TOOLCHAIN})
endif()
set(PPC_AMIGAOS_PREFIX "${PPC_AMIGAOS_PREFIX}"
    CACHE PATH "The platform's cross toolchain, the folder holding bin/ppc-amigaos-gcc (empty: PATH)")
# CMake's own test builds read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PPC_AMIGAOS_PREFIX)

if(PPC_AMIGAOS_PREFIX)
  set(search PATHS ${PPC_AMIGAOS_PREFIX}/bin NO_DEFAULT_PATH)
else()
  set(search)
endif()
find_program(PPC_AMIGAOS_GCC ppc-amigaos-gcc ${search} REQUIRED)
find_program(PPC_AMIGAOS_GXX ppc-amigaos-g++ ${search} REQUIRED)
unset(search)
set(CMAKE_C_COMPILER ${PPC_AMIGAOS_GCC})
set(CMAKE_CXX_COMPILER ${PPC_AMIGAOS_GXX})

# The program needs no C++ runtime, and a toolchain may come without one: g++'s driver would ask
# for libstdc++ all the same, gcc's links the start-up code and C library only. Its defaults make
# the file the platform's loader takes: static, its relocations kept (-q) for loading anywhere.
set(CMAKE_CXX_LINK_EXECUTABLE
    "${PPC_AMIGAOS_GCC} <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

