// Makes amiga-run's rows of the table of calls CALL_TABLE, the file of rows of an interface whose
// host interface is IFACE (both defined by the includer, and undefined here again): each row
// becomes a CallRow, served as its kind says (host/core/call_rows.h), and a row whose name is
// nullptr ends the table. No include guard: it is included once for each table.
#define HOST_CALL(name, offset, function) HOST_LOADER_ROW(offset, #name, Method<&IFACE::name>)
#define HOST_CALL_AS(name, offset, function, ...) HOST_LOADER_ROW(offset, #name, __VA_ARGS__)
#define LINEAR_CALL(name, offset, member) HOST_LOADER_ROW(offset, #name, Linear<&IFACE::member>)
#define LOADER_CALL(name, offset, ...) HOST_LOADER_ROW(offset, #name, __VA_ARGS__)
#define NO_CALL(name, offset) {offset, #name, nullptr, nullptr},
#include CALL_TABLE
{0, nullptr, nullptr, nullptr},
#undef CALL_TABLE
#undef IFACE
