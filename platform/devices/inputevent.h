/* Input events: the codes and qualifiers that come with mouse buttons and keys. */
#ifndef DEVICES_INPUTEVENT_H
#define DEVICES_INPUTEVENT_H

#define IECODE_UP_PREFIX 0x80

/* Qualifier bits */
#define IEQUALIFIER_LSHIFT 0x0001
#define IEQUALIFIER_RSHIFT 0x0002
#define IEQUALIFIER_RCOMMAND 0x0080

#endif
