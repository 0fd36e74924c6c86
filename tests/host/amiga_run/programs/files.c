/* The C library's file calls on a volume: a file written, its size read with stat, read back,
   renamed, its mode changed and removed, each result printed. */
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static const char *Written = "ENV:Brindmark/written.txt";
static const char *Moved = "ENV:Brindmark/moved.txt";

int main(void) {
    FILE *file = fopen(Written, "w");
    if (file == NULL) {
        puts("no file written");
        return 1;
    }
    fputs("line one\n", file);
    fprintf(file, "line %d of %s\n", 2, "two");
    printf("written: error %d, closed %d\n", ferror(file), fclose(file));

    struct stat status;
    printf("stat %d: %ld bytes, a file %d\n", stat(Written, &status), (long)status.st_size,
           S_ISREG(status.st_mode) ? 1 : 0);

    file = fopen(Written, "r");
    char text[64];
    size_t read = fread(text, 1, sizeof text - 1, file);
    text[read] = '\0';
    fclose(file);
    printf("read %u: %s", (unsigned)read, text);
    printf("first line %u long\n", (unsigned)(strchr(text, '\n') - text));

    printf("renamed %d, old name opens %d\n", rename(Written, Moved),
           fopen(Written, "r") != NULL ? 1 : 0);
    printf("mode changed %d\n", chmod(Moved, 0644));
    printf("removed %d, stat after %d\n", remove(Moved), stat(Moved, &status));
    return 0;
}
