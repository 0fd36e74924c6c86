/* The ends of the constructor and destructor lists that start.c begins: linked last. */
__asm__("\t.section .ctors,\"aw\"\n"
        "\t.long 0\n"
        "\t.section .dtors,\"aw\"\n"
        "\t.long 0\n");
