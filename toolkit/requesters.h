/* The file and drawer requesters and the probe for a name. The editor's Logo button asks for a
   file; the drawer requester and the probe serve the toolkit's other callers. */
#ifndef TOOLKIT_REQUESTERS_H
#define TOOLKIT_REQUESTERS_H

#include <cstdint>

/* The full path of the chosen file as a heap text the caller frees, or NULL. */
char *AskFilePath(const char *title, const char *initialDrawer);
/* A heap copy of the chosen drawer, or NULL. */
char *AskDrawerPath(const char *title, const char *initialDrawer);
/* 1 when the name can be locked for reading. */
int32_t PathExists(const char *name);

#endif
