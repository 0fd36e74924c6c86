/* The C library of the loader's test programs: for each call amiga-run serves of newlib.library,
   from its table of them, a stub that loads the call's offset in newlib's interface into r12 and
   jumps to NewlibCall, which goes on at the function the interface holds there. Each stub is a
   section of its own, so that a program links only the stubs it calls. */
#define NEWLIB_STUB(name, offset)                                                                  \
    __asm__("\t.section .text." #name ",\"ax\",@progbits\n"                                        \
            "\t.globl " #name "\n"                                                                 \
            "\t.type " #name ",@function\n" #name ":\n"                                            \
            "\tli 12," #offset "\n"                                                                \
            "\tb NewlibCall\n"                                                                     \
            "\t.size " #name ",.-" #name "\n");
#define HOST_CALL(name, offset, function) NEWLIB_STUB(name, offset)
#define LOADER_CALL(name, offset, ...) NEWLIB_STUB(name, offset)
#include "host/amiga_run/newlib.def"

__asm__("\t.section .text.NewlibCall,\"ax\",@progbits\n"
        "\t.globl NewlibCall\n"
        "\t.type NewlibCall,@function\n"
        "NewlibCall:\n"
        "\tlis 11,INewlib@ha\n"
        "\tlwz 11,INewlib@l(11)\n"
        "\tlwzx 11,11,12\n"
        "\tmtctr 11\n"
        "\tbctr\n"
        "\t.size NewlibCall,.-NewlibCall\n");
