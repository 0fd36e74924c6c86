/* Two window slots and the polls that take input from them one message at a time. */
#ifndef TOOLKIT_WINDOWS_H
#define TOOLKIT_WINDOWS_H

#include <intuition/intuition.h>

#include <cstdint>

struct WindowSlots {
    struct Window *windows[2];
    int32_t current;
    ULONG signalMask;
};

struct EventRecord {
    ULONG code;
    APTR address;
    struct Window *window;
    int32_t slot;
};

extern WindowSlots WindowTable;
extern EventRecord LastEvent;

void ClearWindows(void);
int32_t OpenWindowInSlot(int32_t slot, int32_t left, int32_t top, int32_t width, int32_t height,
                         int32_t flags);
void CloseWindowSlot(int32_t slot);
void DrainWindowMessages(struct MsgPort *port, struct Window *window);
void DrainAndCloseWindow(struct Window *window);
void SelectWindow(int32_t index);
int32_t CurrentWindowLeft(void);
int32_t CurrentWindowTop(void);
int32_t CurrentWindowWidth(void);
int32_t CurrentWindowHeight(void);
void UpdateSignalMask(void);
ULONG PollEvent(void);
ULONG WaitEvent(void);

#endif
