/* A call the host does not provide: with "dos", dos.library's Open; with "newlib", the C
   library's exit, through its slot in newlib.library's interface. Neither comes back. */
#include <proto/dos.h>

#include <stdio.h>
#include <string.h>

/* exit's slot, from amiga-run's table of newlib's calls. */
#define NO_CALL(name, offset) enum { name##Offset = offset };
#include "host/amiga_run/newlib.def"

extern struct Interface *INewlib;

int main(int argc, char **argv) {
    printf("calling\n");
    if (argc > 1 && strcmp(argv[1], "newlib") == 0) {
        void (*end)(int) = *(void (**)(int))((UBYTE *)INewlib + exitOffset);
        end(3);
    } else {
        IDOS->Open("ENV:Brindmark/none", MODE_OLDFILE);
    }
    printf("came back\n");
    return 0;
}
