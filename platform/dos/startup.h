/* What a program tells the C library's start-up code. */
#ifndef DOS_STARTUP_H
#define DOS_STARTUP_H

/* The console window the start-up code opens for standard input and output when the program is
   started without a console (from the Workbench): a CON: description the program defines. */
extern "C" const char __stdiowin[];

#endif
