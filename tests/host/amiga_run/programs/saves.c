/* The C library's calls a save makes, on a volume: a file made and flushed while it is held, its
   status read through its descriptor and compared with the name's, its mode changed through the
   descriptor; read back from a place counted from its end; its drawer listed, each entry's name,
   length and kind as newlib's struct dirent has them; and the text calls a save uses. Each result
   is printed. */
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char *Held = "ENV:Brindmark/held.txt";

/* The entries the listing looks for, and what it shows of each: its length and its kind. */
static const char *const Listed[] = {"held.txt", "Sub", "M\xfcll"};
static char Shown[3][40];

static void ShowEntry(const struct dirent *entry) {
    for (unsigned i = 0; i < sizeof Listed / sizeof Listed[0]; i++) {
        if (strcmp(entry->d_name, Listed[i]) == 0) {
            snprintf(Shown[i], sizeof Shown[i], "%u long, %s", (unsigned)entry->d_namlen,
                     entry->d_type == DT_REG   ? "a file"
                     : entry->d_type == DT_DIR ? "a drawer"
                                               : "another kind");
        }
    }
}

int main(void) {
    FILE *file = fopen(Held, "wx");
    if (file == NULL) {
        puts("no file made");
        return 1;
    }
    fputs("Time=On\nStack=30000\n", file);
    printf("flushed %d\n", fflush(file));

    struct stat held;
    struct stat named;
    int descriptor = fileno(file);
    printf("fstat %d: %ld bytes, a file %d\n", fstat(descriptor, &held), (long)held.st_size,
           S_ISREG(held.st_mode) ? 1 : 0);
    printf("the name leads to it %d\n",
           stat(Held, &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino);
    printf("mode changed %d\n", fchmod(descriptor, 0600));
    printf("closed %d\n", fclose(file));
    stat(Held, &named);
    printf("mode %o\n", (unsigned)(named.st_mode & 0777));

    file = fopen(Held, "r");
    char text[32];
    printf("sought %d\n", fseek(file, -6, SEEK_END));
    size_t read = fread(text, 1, sizeof text - 1, file);
    text[read] = '\0';
    fclose(file);
    printf("read from 6 before the end: %s", text);

    DIR *listing = opendir("ENV:Brindmark");
    if (listing == NULL) {
        puts("no listing");
        return 1;
    }
    unsigned entries = 0;
    struct dirent *entry;
    while ((entry = readdir(listing)) != NULL) {
        entries++;
        ShowEntry(entry);
    }
    printf("%u entries, closed %d\n", entries, closedir(listing));
    for (unsigned i = 0; i < sizeof Listed / sizeof Listed[0]; i++) {
        printf("listed %s: %s\n", Listed[i], Shown[i][0] != '\0' ? Shown[i] : "not there");
    }
    errno = 0;
    listing = opendir("ENV:Brindmark/none");
    printf("a missing drawer listed %d, errno %d\n", listing != NULL, errno);

    char moved[] = "abcdef";
    memmove(moved + 1, moved, 4);
    printf("moved %s, compared %d, name at %d, paused %d\n", moved,
           strncmp("Stack=30000", "Stack=", 6), (int)(strrchr(Held, '/') - Held), usleep(1000));
    return 0;
}
