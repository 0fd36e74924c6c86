/* Crossings one after another: Forbid and Permit through exec's interface, as many pairs as the
   first argument spells in decimal digits (none without one), then the status 0. */
#include <proto/exec.h>

int main(int argc, char **argv) {
    unsigned pairs = 0;
    for (const char *c = argc > 1 ? argv[1] : ""; *c >= '0' && *c <= '9'; ++c) {
        pairs = pairs * 10 + (unsigned)(*c - '0');
    }
    for (unsigned i = 0; i < pairs; ++i) {
        IExec->Forbid();
        IExec->Permit();
    }
    return 0;
}
