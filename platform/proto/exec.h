#ifndef PROTO_EXEC_H
#define PROTO_EXEC_H

#include <interfaces/exec.h>

/* Provided by the start-up code before the program's entry point runs. */
extern struct Library *SysBase;
extern struct ExecIFace *IExec;

#endif
