/* The toolkit's file and drawer requesters over asl.library, and the probe that tells whether a
   name exists over dos.library. The editor's Logo button calls AskFilePath; AskDrawerPath and
   PathExists belong to the toolkit's general layer. */
#include "toolkit/requesters.h"

#include "toolkit/library_set.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

/* Shows a file requester and hands it back when the user confirmed; a cancelled or failed
   request is freed here and gives NULL. */
static struct FileRequester *RunFileRequester(const char *title, const char *initialDrawer,
                                              BOOL drawersOnly) {
    struct FileRequester *requester =
        (struct FileRequester *)IAsl->AllocAslRequestTags(ASL_FileRequest, TAG_DONE);
    if (requester == NULL) {
        return NULL;
    }
    if (!IAsl->AslRequestTags(requester, ASLFR_TitleText, title, ASLFR_DrawersOnly, drawersOnly,
                              ASLFR_InitialDrawer, initialDrawer, TAG_DONE)) {
        IAsl->FreeAslRequest(requester);
        return NULL;
    }
    return requester;
}

/* A name ending in ':' is a device, volume or assign, so the file follows it without a '/'; so
   it does a drawer typed with its '/' already at the end, where a second one would name the
   parent drawer. */
static char *JoinDrawerAndFile(const char *drawer, const char *file) {
    size_t drawerLength = strlen(drawer);
    if (drawerLength == 0) {
        return strdup(file);
    }
    size_t size = strlen(file) + drawerLength + 2;
    char *path = (char *)malloc(size);
    if (path == NULL) {
        return NULL;
    }
    if (drawer[drawerLength - 1] == ':' || drawer[drawerLength - 1] == '/') {
        snprintf(path, size, "%s%s", drawer, file);
    } else {
        snprintf(path, size, "%s/%s", drawer, file);
    }
    return path;
}

char *AskFilePath(const char *title, const char *initialDrawer) {
    struct FileRequester *requester = RunFileRequester(title, initialDrawer, FALSE);
    if (requester == NULL) {
        return NULL;
    }
    char *path = JoinDrawerAndFile(requester->fr_Drawer, requester->fr_File);
    IAsl->FreeAslRequest(requester);
    return path;
}

char *AskDrawerPath(const char *title, const char *initialDrawer) {
    struct FileRequester *requester = RunFileRequester(title, initialDrawer, TRUE);
    if (requester == NULL) {
        return NULL;
    }
    char *drawer = strdup(requester->fr_Drawer);
    IAsl->FreeAslRequest(requester);
    return drawer;
}

int32_t PathExists(const char *name) {
    BPTR lock = IDos->Lock(name, ACCESS_READ);
    if (lock == ZERO) {
        return 0;
    }
    IDos->UnLock(lock);
    return 1;
}
