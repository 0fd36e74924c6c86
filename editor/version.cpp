/* The program's version tag, the text the platform's Version command looks for in the file: the
   name, version.revision and the date as day.month.year, as the build declares them. Nothing
   refers to it, so it is marked used to keep it in the program, and has a plain C name that a
   link dropping unused sections can be told to keep. */

/* The build always gives both, from the top of CMakeLists.txt; a compile of the file on its own,
   such as a check of the code against the platform's headers, gets placeholders. */
#ifndef BRINDMARK_VERSION
#define BRINDMARK_VERSION "0.0"
#endif
#ifndef BRINDMARK_DATE
#define BRINDMARK_DATE "1.1.1970"
#endif

extern "C" const char VersionTag[] __attribute__((used)) =
    "$VER: Brindmark Setup " BRINDMARK_VERSION " (" BRINDMARK_DATE ")";
