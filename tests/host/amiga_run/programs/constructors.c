/* Constructors and destructors: each says when it runs, before main() or after it, and the
   program ends with the status its first argument names, which the destructors do not change. */
#include <stdio.h>

static int mainReturned = 0;
static int constructed = 0;

__attribute__((constructor)) static void ConstructFirst(void) {
    printf("constructor A, main %s\n", mainReturned ? "returned" : "to come");
    ++constructed;
}

__attribute__((constructor)) static void ConstructSecond(void) {
    printf("constructor B, main %s\n", mainReturned ? "returned" : "to come");
    ++constructed;
}

__attribute__((destructor)) static void Destruct(void) {
    printf("destructor, main %s\n", mainReturned ? "returned" : "to come");
}

int main(int argc, char **argv) {
    printf("main after %d constructors\n", constructed);
    mainReturned = 1;
    return argc > 1 && argv[1][0] == '3' ? 3 : 0;
}
