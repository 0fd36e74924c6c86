/* The error codes dos.library's IoErr() answers. */
#ifndef DOS_ERRORS_H
#define DOS_ERRORS_H

#define ERROR_OBJECT_NOT_FOUND 205
#define ERROR_OBJECT_WRONG_TYPE 212

#endif
