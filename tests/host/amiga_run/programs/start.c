/* The start-up code of the loader's test programs, in place of the platform's: what a program
   started from the shell or the Workbench is entered at, with r3 the argument string, r4 its
   length and r5 the exec base. It sets up the small-data base, takes exec's interface from the
   base, opens the C library, newlib.library, and enters newlib's start-up with main(), the lists
   of constructors and destructors and the program's __stdiowin. newlib's start-up takes either
   road: it opens dos.library for the program, runs the constructors, calls main() with the
   words of the command line or, from the Workbench, with its start-up message, runs the
   destructors, replies the message, and gives back main()'s result, the program's exit status.
   The start-up code itself does nothing else for a start from the Workbench, as the platform's
   does not. */
#include <exec/execbase.h>
#include <proto/exec.h>

#include <stddef.h>

/* The slot of newlib's start-up in its interface, from amiga-run's table of newlib's calls. */
#define START_CALL(name, offset, ...) enum { NewlibStartOffset = offset };
#include "host/amiga_run/newlib.def"

/* The version of newlib the programs ask for: the first with every call they make. */
enum { NewlibVersion = 52, NewlibRevision = 20 };

struct Library *SysBase = NULL;
struct ExecIFace *IExec = NULL;
struct Library *DOSBase = NULL;
struct DOSIFace *IDOS = NULL;
struct Library *NewlibBase = NULL;
struct Interface *INewlib = NULL;

int main(int argc, char **argv);

/* The description of the console window newlib's start-up opens for the stdio of a program
   started from the Workbench; a program may name its own, as the C library's own variable. */
char *__stdiowin __attribute__((weak)) = NULL;

/* The heads of the constructor and destructor lists: this file's object is linked first and
   end.c's, which ends both lists, last. */
extern void (*ConstructorList[])(void);
extern void (*DestructorList[])(void);

typedef int (*NewlibStart)(ULONG version, const char *arguments, ULONG length,
                           struct Library **dosBase, struct DOSIFace **dos,
                           int (*main)(int, char **), const char *consoleWindow, int unixPaths,
                           int flag, void (**constructors)(void), void (**destructors)(void));

int Start(const char *arguments, ULONG length, struct ExecBase *execBase);

/* The lists' heads, and _start, which keeps its caller's r13 and enters Start with the program's
   small-data base in r13 and its arguments as it got them. */
__asm__("\t.section .ctors,\"aw\"\n"
        "ConstructorList:\n"
        "\t.long 0\n"
        "\t.section .dtors,\"aw\"\n"
        "DestructorList:\n"
        "\t.long 0\n"
        "\t.text\n"
        "\t.globl _start\n"
        "\t.type _start,@function\n"
        "_start:\n"
        "\tstwu 1,-16(1)\n"
        "\tmflr 0\n"
        "\tstw 0,20(1)\n"
        "\tstw 13,8(1)\n"
        "\tlis 13,_SDA_BASE_@ha\n"
        "\taddi 13,13,_SDA_BASE_@l\n"
        "\tbl Start\n"
        "\tlwz 13,8(1)\n"
        "\tlwz 0,20(1)\n"
        "\tmtlr 0\n"
        "\taddi 1,1,16\n"
        "\tblr\n"
        "\t.size _start,.-_start\n");

int Start(const char *arguments, ULONG length, struct ExecBase *execBase) {
    SysBase = &execBase->LibNode;
    IExec = (struct ExecIFace *)execBase->MainInterface;
    IExec->Obtain();
    int status = 20;
    NewlibBase = IExec->OpenLibrary("newlib.library", NewlibVersion);
    if (NewlibBase != NULL) {
        INewlib = IExec->GetInterface(NewlibBase, "main", 1, NULL);
        if (INewlib != NULL) {
            NewlibStart start = *(NewlibStart *)((UBYTE *)INewlib + NewlibStartOffset);
            status = start(NewlibVersion << 16 | NewlibRevision, arguments, length, &DOSBase, &IDOS,
                           main, __stdiowin, 0, 1, ConstructorList, DestructorList);
            IExec->DropInterface(INewlib);
        }
        IExec->CloseLibrary(NewlibBase);
    }
    IExec->Release();
    return status;
}
