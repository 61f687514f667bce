/* A small host for the test-pattern library: loads it by file name, binds the six exports by name and
 * calls them as the commands on its command line say, printing each result on its own line.
 *   probix_test_host <library> <command> ...
 * Commands: create X Y W H RAW ADAPTER | speed N | color MODE VALUE R G B | line SPACING FAMILIES DELAY
 *           | gradient TYPE KIND | sleep MS | free */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "testpattern/include/probix.h"

/* Carries out its command line from left to right against a library loaded at run time. All six
   exports are bound before the first command, so a missing one ends the run before anything is
   called. Each command reads its arguments by position, prints its result and moves the index past
   them. A failed load, a missing export or number and an unknown command all end the process with
   exit code 2. */
typedef int32_t (*CreateFn)(int32_t, int32_t, int32_t, int32_t, uint8_t, const uint16_t*);
typedef void (*FreeFn)(void);
typedef int32_t (*LineFn)(const ProbixLineRecord*);
typedef int32_t (*SpeedFn)(int32_t);
typedef int32_t (*ColorFn)(int32_t, uint8_t, uint8_t, uint8_t, uint8_t);
typedef void (*GradientFn)(int32_t, uint32_t);

/* Exits on a missing name, so the callers can use the result without a null check. */
static void* Bind(void* library, const char* name) {
    void* entry = dlsym(library, name);
    if (entry == NULL) {
        fprintf(stderr, "missing export %s\n", name);
        exit(2);
    }
    return entry;
}

/* The bounds check comes before argv is read. atoi turns text that is not a number into 0. */
static int Arg(char** argv, int argc, int i) {
    if (i >= argc) {
        fprintf(stderr, "missing argument\n");
        exit(2);
    }
    return atoi(argv[i]);
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    CreateFn create = (CreateFn)Bind(library, "createtestwindow");
    FreeFn release = (FreeFn)Bind(library, "freetestwindow");
    LineFn line = (LineFn)Bind(library, "showlinemode");
    SpeedFn speed = (SpeedFn)Bind(library, "showcolorspeed");
    ColorFn color = (ColorFn)Bind(library, "showcolormode");
    GradientFn gradient = (GradientFn)Bind(library, "showGradientmode");

    /* At the top i stands on a command word. A branch adds its argument count and ++i steps on to
       the next word: create at index 2 takes 3 to 8 and leaves i at 9. */
    for (int i = 2; i < argc; ++i) {
        const char* command = argv[i];
        if (strcmp(command, "create") == 0) {
            uint16_t adapter[64] = {0};
            /* The adapter is read without Arg, so a create that ends the command line may leave it
               out and passes an empty name. */
            const char* name = i + 6 < argc ? argv[i + 6] : "";
            /* Copies at most 63 units, so the zeroed last element still terminates a long name.
               The cast through unsigned char keeps bytes above 127 from being sign-extended. */
            for (size_t k = 0; k + 1 < sizeof adapter / sizeof adapter[0] && name[k] != '\0'; ++k)
                adapter[k] = (uint16_t)(unsigned char)name[k];
            printf("create %d\n",
                   (int)create(Arg(argv, argc, i + 1), Arg(argv, argc, i + 2), Arg(argv, argc, i + 3),
                               Arg(argv, argc, i + 4), (uint8_t)Arg(argv, argc, i + 5), adapter));
            i += 6;
        } else if (strcmp(command, "speed") == 0) {
            printf("speed %d\n", (int)speed(Arg(argv, argc, i + 1)));
            i += 1;
        } else if (strcmp(command, "color") == 0) {
            printf("color %d\n", (int)color(Arg(argv, argc, i + 1), (uint8_t)Arg(argv, argc, i + 2),
                                            (uint8_t)Arg(argv, argc, i + 3), (uint8_t)Arg(argv, argc, i + 4),
                                            (uint8_t)Arg(argv, argc, i + 5)));
            i += 5;
        } else if (strcmp(command, "line") == 0) {
            ProbixLineRecord record;
            /* Clears the fields not set below, which gives a black background and zeroes the two
               colours that a colour count of 1 leaves out. */
            memset(&record, 0, sizeof record);
            /* Red is in the low byte, so this is full red. */
            record.color1 = 0x0000FF;
            record.colorCount = 1;
            record.spacing = Arg(argv, argc, i + 1);
            record.lineWidth = 1;
            record.families = Arg(argv, argc, i + 2);
            record.frameDelay = Arg(argv, argc, i + 3);
            printf("line %d\n", (int)line(&record));
            i += 3;
        } else if (strcmp(command, "gradient") == 0) {
            gradient(Arg(argv, argc, i + 1), (uint32_t)Arg(argv, argc, i + 2));
            printf("gradient\n");
            i += 2;
        } else if (strcmp(command, "sleep") == 0) {
            const int ms = Arg(argv, argc, i + 1);
            /* tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns. */
            struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
            nanosleep(&pause, NULL);
            i += 1;
        } else if (strcmp(command, "free") == 0) {
            release();
            printf("freed\n");
        } else {
            fprintf(stderr, "unknown command %s\n", command);
            return 2;
        }
        /* Output to a pipe is buffered in full, so without this a reader would see nothing until
           the end, and a crash would lose the earlier results. */
        fflush(stdout);
    }
    dlclose(library);
    return 0;
}
