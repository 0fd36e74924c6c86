/* dos.library's Printf, its arguments on the stack, and VPrintf, from an array, among the C
   library's printf: everything in the order it was written. */
#include <proto/dos.h>

#include <stdio.h>

int main(void) {
    printf("C library first\n");
    LONG printed =
        IDOS->Printf("%ld|%5ld|%-4s|%lx|%s|%08lx\n", 42L, -7L, "ab", 255L, "end", 0xbeefL);
    ULONG words[] = {3, (ULONG) "three", 'x'};
    LONG vprinted = IDOS->VPrintf("%ld %s %lc\n", words);
    printf("C library last: %ld and %ld characters\n", (long)printed, (long)vprinted);
    return 0;
}
