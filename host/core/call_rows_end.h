// Ends a file of rows (see host/core/call_rows.h): its includer's kinds of row and the defaults
// are gone again. No include guard: every file of rows includes it again.
#undef HOST_CALL
#undef HOST_CALL_AS
#undef LINEAR_CALL
#undef LOADER_CALL
#undef START_CALL
#undef NO_CALL
