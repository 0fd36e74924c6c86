/* The main interface of exec.library, its calls in the platform's order. */
#ifndef INTERFACES_EXEC_H
#define INTERFACES_EXEC_H

#include <exec/exectags.h>
#include <exec/interfaces.h>
#include <exec/lists.h>
#include <exec/ports.h>
#include <exec/tasks.h>
#include <utility/tagitem.h>

struct ExecIFace {
    struct InterfaceData Data;

    void (*AddHead)(struct List *list, struct Node *node);
    void (*AddTail)(struct List *list, struct Node *node);
    /* Task switching. */
    void (*Forbid)(void);
    void (*Permit)(void);
    struct Node *(*RemHead)(struct List *list);
    void (*Remove)(struct Node *node);

    /* Signals of the running task. */
    struct Task *(*FindTask)(CONST_STRPTR name);
    BYTE (*AllocSignal)(BYTE signalNum); /* -1 asks for any free bit; -1 back when none is free */
    void (*FreeSignal)(BYTE signalNum);
    ULONG (*SetSignal)(ULONG newSignals, ULONG signalMask);
    void (*Signal)(struct Task *task, ULONG signals);
    /* Sleeps until one of the signals arrives; takes and returns them. */
    ULONG (*Wait)(ULONG signalSet);

    /* Message ports. */
    struct MsgPort *(*CreateMsgPort)(void);
    void (*DeleteMsgPort)(struct MsgPort *port);
    struct Message *(*GetMsg)(struct MsgPort *port);
    void (*PutMsg)(struct MsgPort *port, struct Message *message);
    void (*ReplyMsg)(struct Message *message);
    /* Sleeps until a message is in the port; gives the first without taking it. */
    struct Message *(*WaitPort)(struct MsgPort *port);

    /* Libraries: a base only when the library exists at this version or newer. */
    struct Library *(*OpenLibrary)(CONST_STRPTR name, ULONG version);
    APTR (*CloseLibrary)(struct Library *library);
    struct Interface *(*GetInterface)(struct Library *library, CONST_STRPTR name, ULONG version,
                                      const struct TagItem *tags);
    void (*DropInterface)(struct Interface *iface);

    /* System objects: ASOT_PORT frees a message port as DeleteMsgPort does. */
    void (*FreeSysObject)(ULONG type, APTR object);
    void (*NewList)(struct List *list);
};

#endif
