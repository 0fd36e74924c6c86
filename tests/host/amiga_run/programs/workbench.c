/* Started from a shell or from the Workbench, prints what the start gave it: its stack, which its
   task bounds, and its shell, or the Workbench's start-up message and its drawer as its current
   drawer. From the Workbench it also reads its own icon's tool types in the drawer the message
   names, as such a program does, and ends as DO= there says: DO=unlock gives back the lock the
   message lends, DO=wander stays in another current drawer; else it ends as it should. */
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/icon.h>
#include <workbench/startup.h>

#include <stdio.h>
#include <string.h>

char *__stdiowin = "CON://///AUTO/CLOSE/WAIT";

struct Library *IconBase = NULL;
struct IconIFace *IIcon = NULL;

static const char *Opens(const char *name) {
    FILE *file = fopen(name, "rb");
    if (file == NULL) {
        return "not found";
    }
    fclose(file);
    return "found";
}

/* The DO= tool type of the icon of name in the drawer lock stands for, or "". */
static const char *EndFromIcon(BPTR drawer, const char *name, char *end, size_t size) {
    end[0] = '\0';
    BPTR lock = IDOS->DupLock(drawer);
    BPTR old = IDOS->SetCurrentDir(lock);
    IconBase = IExec->OpenLibrary("icon.library", 51);
    IIcon = IconBase != NULL ? (struct IconIFace *)IExec->GetInterface(IconBase, "main", 1, NULL)
                             : NULL;
    struct DiskObject *icon = IIcon != NULL ? IIcon->GetDiskObject(name) : NULL;
    if (icon != NULL) {
        const char *value = IIcon->FindToolType(icon->do_ToolTypes, "DO");
        if (value != NULL && strlen(value) < size) {
            memcpy(end, value, strlen(value) + 1);
        }
        IIcon->FreeDiskObject(icon);
    }
    IExec->DropInterface((struct Interface *)IIcon);
    IExec->CloseLibrary(IconBase);
    IDOS->SetCurrentDir(old);
    IDOS->UnLock(lock);
    return end;
}

int main(int argc, char **argv) {
    struct Process *me = (struct Process *)IExec->FindTask(NULL);
    const ULONG lower = (ULONG)me->pr_Task.tc_SPLower;
    const ULONG upper = (ULONG)me->pr_Task.tc_SPUpper;
    const ULONG here = (ULONG)&lower;
    printf("a stack of %lu bytes, %s\n", upper - lower,
           lower <= here && here < upper ? "the one in use" : "not the one in use");
    if (argc != 0) {
        printf("from a shell: pr_CLI %s, %d words\n", me->pr_CLI != 0 ? "set" : "ZERO", argc - 1);
        return 0;
    }

    struct WBStartup *startup = (struct WBStartup *)argv;
    struct WBArg *tool = &startup->sm_ArgList[0];
    printf("from the Workbench: pr_CLI %s, %ld argument, %s\n", me->pr_CLI != 0 ? "set" : "ZERO",
           (long)startup->sm_NumArgs, tool->wa_Name);
    printf("sent to %s, to be replied to %s\n",
           startup->sm_Process == &me->pr_MsgPort ? "the process's port" : "another port",
           startup->sm_Message.mn_ReplyPort != NULL ? "a port" : "none");
    printf("tool window %s\n", startup->sm_ToolWindow != NULL ? startup->sm_ToolWindow : "none");
    printf("current drawer %s, itself %s there\n",
           me->pr_CurrentDir == 0               ? "ZERO"
           : me->pr_CurrentDir == tool->wa_Lock ? "the message's lock"
                                                : "a lock of its own",
           Opens(tool->wa_Name));

    char end[16];
    EndFromIcon(tool->wa_Lock, tool->wa_Name, end, sizeof end);
    printf("ends: %s\n", end[0] != '\0' ? end : "as it should");
    if (strcmp(end, "unlock") == 0) {
        IDOS->UnLock(tool->wa_Lock);
    } else if (strcmp(end, "wander") == 0) {
        IDOS->SetCurrentDir(IDOS->DupLock(tool->wa_Lock));
    }
    return 0;
}
