# Builds for 32-bit big-endian PowerPC, the editor's own CPU, with Debian's cross compiler, and
# runs what the build runs (the tests, test discovery) under qemu's user-mode emulator.
#   cmake -S . -B build-ppc -DCMAKE_TOOLCHAIN_FILE=cmake/powerpc-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)

set(BRINDMARK_TARGET_ROOT /usr/powerpc-linux-gnu)
set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)

find_program(BRINDMARK_QEMU_PPC qemu-ppc REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRINDMARK_QEMU_PPC} -L ${BRINDMARK_TARGET_ROOT})

# Libraries and packages come from the target's root only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH ${BRINDMARK_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
