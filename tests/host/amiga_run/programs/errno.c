/* errno and strerror as the platform's C library gives them: the values and texts of newlib,
   whatever the host's are, and an errno the program set itself kept across calls that succeed. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

static void Show(const char *what) {
    int error = errno;
    printf("%s: %d %s\n", what, error, strerror(error));
}

int main(void) {
    char name[300];
    memset(name, 'n', sizeof name - 1);
    name[sizeof name - 1] = '\0';
    errno = 0;
    fopen(name, "r");
    Show("a name too long");

    fopen("ENV:Brindmark/none", "r");
    Show("no such file");

    fopen("ENV:Brindmark", "w");
    Show("a drawer");

    errno = EAGAIN;
    size_t length = strlen("kept");
    Show(length == 4 ? "set by the program" : "strlen failed");

    printf("an unknown value: [%s]\n", strerror(12345));
    return 0;
}
