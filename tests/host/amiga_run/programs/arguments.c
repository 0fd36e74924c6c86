/* The start-up and the exit status: prints each word of argv as main() gets it, one a line, and
   ends with the status its first argument spells in decimal digits (0 without one). */
#include <stdio.h>

int main(int argc, char **argv) {
    for (int i = 0; i < argc; ++i) {
        printf("%d [%s]\n", i, argv[i]);
    }
    int status = 0;
    for (const char *c = argc > 1 ? argv[1] : ""; *c >= '0' && *c <= '9'; ++c) {
        status = status * 10 + (*c - '0');
    }
    return status;
}
