# A stand-in for the platform's compiler, so that the build for AmigaOS (cmake/ppc-amigaos.cmake)
# configures and builds where there is none: ppc-amigaos-gcc and ppc-amigaos-g++ that run the
# build machine's compiler against platform/ in place of the SDK, and link with the platform's
# symbols, which only the platform's start-up code and C library define, left unresolved. What
# it makes runs nowhere; it stands for the program in the build's targets and the release.
#
#   stand_in_compiler(DIR CXX SOURCE_DIR): the two in DIR/bin, the prefix to name the toolchain by
function(stand_in_compiler dir cxx source_dir)
  file(MAKE_DIRECTORY ${dir}/bin)
  foreach(tool gcc g++)
    file(WRITE ${dir}/ppc-amigaos-${tool}
         "#!/bin/sh\nexec '${cxx}' -isystem '${source_dir}/platform' \"$@\" "
         "-Wl,--unresolved-symbols=ignore-all\n")
    file(COPY ${dir}/ppc-amigaos-${tool} DESTINATION ${dir}/bin FILE_PERMISSIONS OWNER_READ
         OWNER_WRITE OWNER_EXECUTE)
  endforeach()
endfunction()
