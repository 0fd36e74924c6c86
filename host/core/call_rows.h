// The kinds of row of a library's table of calls (host/<library>.def,
// host/amiga_run/<library>.def): each row is one call of the library's main interface, by its
// name and its offset in that interface on the platform, in the order of the offsets, one row a
// line:
//
//   HOST_CALL(name, offset, function)
//       the host's call: the interface's member `name` is `function`
//   HOST_CALL_AS(name, offset, function, own)
//       the host's call, which amiga-run serves with `own`, a call of its own that hands over
//       what the host's call cannot take as the program passes it (an interface, its arguments)
//   LINEAR_CALL(name, offset, member)
//       the platform's variadic form of the tag-list call `member`: its tags lie on the caller's
//       stack, where the platform's compiler puts them (amiga-run only)
//   LOADER_CALL(name, offset, own)
//       a call amiga-run serves with `own` alone; the host's interface has no such member
//   START_CALL(name, offset, own)
//       newlib.library's start-up, which the program's own start-up code enters (amiga-run only)
//   NO_CALL(name, offset)
//       a call of the platform this host does not provide, named so that a program that makes
//       it is told which call it made
//
// `own`, always the last column, may hold commas (a template's arguments): the macros take it
// as their variadic arguments.
//
// Each file of rows includes this first and host/core/call_rows_end.h last. Whoever includes a
// file of rows defines the kinds it reads; the others read as nothing, and HOST_CALL_AS as
// HOST_CALL. scripts/check-loader-calls.py reads the files too and holds them to the SDK. No
// include guard: every file of rows includes it again.

#ifndef HOST_CALL
#define HOST_CALL(name, offset, function)
#endif
#ifndef HOST_CALL_AS
#define HOST_CALL_AS(name, offset, function, ...) HOST_CALL(name, offset, function)
#endif
#ifndef LINEAR_CALL
#define LINEAR_CALL(name, offset, member)
#endif
#ifndef LOADER_CALL
#define LOADER_CALL(name, offset, ...)
#endif
#ifndef START_CALL
#define START_CALL(name, offset, ...)
#endif
#ifndef NO_CALL
#define NO_CALL(name, offset)
#endif
