/* The program's version tag, the text the platform's Version command looks for in the file: the
   name, version.revision and the date as day.month.year, as the build declares them. Nothing
   refers to it, so it is marked used to keep it in the program. */
static const char VersionTag[] __attribute__((used)) =
    "$VER: Brindmark Setup " BRINDMARK_VERSION " (" BRINDMARK_DATE ")";
