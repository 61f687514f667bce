/*
 * Loads libtunora.so as a host program written in C does, through the boundary header alone.
 *
 *   kav_tunora_c_test <library> <controller simulator> unload
 *       loads and unloads the library without starting it: nothing is created, nothing is freed.
 *   kav_tunora_c_test <library> <controller simulator> exports
 *       starts the simulator on a pseudo-terminal listed as the only serial port, starts the library
 *       with three host callbacks and checks the exports' results, the configuration file and the
 *       host's buffers; then takes the simulator away and checks the open failure.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tunora.h"

extern char** environ;

static int checks;
static int failures;

#define CHECK(condition)                                                                  \
    do {                                                                                  \
        ++checks;                                                                         \
        if (!(condition)) {                                                               \
            ++failures;                                                                   \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
        }                                                                                 \
    } while (0)

/* ---- the host's callbacks ---- */
static int connectStates[16];
static int connectStateCount;
static int frameRates;

static int32_t LinkUse(int32_t phase, int32_t flag, int32_t mode, const char16_t* adapter, int32_t length) {
    (void)flag;
    (void)mode;
    (void)adapter;
    (void)length;
    return phase;
}

static void ConnectState(int32_t state) {
    if (connectStateCount < 16) connectStates[connectStateCount] = state;
    ++connectStateCount;
}

static void FrameRate(int32_t rate) {
    (void)rate;
    ++frameRates;
}

/* ---- the exports, bound by name ---- */
#define ENTRY(name) __typeof__(&name) name
struct Api {
    ENTRY(SyncApp);
    ENTRY(InitResource);
    ENTRY(GetTxcInfo);
    ENTRY(Add_TimerBright);
    ENTRY(Clear_TimerBright);
    ENTRY(Get_TimerBright_Count);
    ENTRY(Get_SelectTimerBright);
    ENTRY(Add_TimerSwitch);
    ENTRY(Clear_TimerSwitch);
    ENTRY(Get_TimerSwitch_Count);
    ENTRY(Set_Manual_BrightLevel);
    ENTRY(Get_Manual_BrightLevel);
    ENTRY(Set_Auto_BrightLevels);
    ENTRY(Get_Auto_BrightLevels);
    ENTRY(Send_Brightness);
    ENTRY(Send_Current_BrightLevel);
    ENTRY(Send_SearchController);
    ENTRY(Send_Txc_SearchController);
    ENTRY(Send_Nic_SearchController);
    ENTRY(Send_SwitchStatus);
    ENTRY(Send_ScreenLock);
    ENTRY(SetTxcOutputOffset);
    ENTRY(Show_Temperature);
};

static int Bind(void* library, struct Api* api) {
    int missing = 0;
#define BIND(name)                                            \
    do {                                                      \
        *(void**)(&api->name) = dlsym(library, #name);        \
        if (api->name == NULL) {                              \
            fprintf(stderr, "export %s is missing\n", #name); \
            ++missing;                                        \
        }                                                     \
    } while (0)
    BIND(SyncApp);
    BIND(InitResource);
    BIND(GetTxcInfo);
    BIND(Add_TimerBright);
    BIND(Clear_TimerBright);
    BIND(Get_TimerBright_Count);
    BIND(Get_SelectTimerBright);
    BIND(Add_TimerSwitch);
    BIND(Clear_TimerSwitch);
    BIND(Get_TimerSwitch_Count);
    BIND(Set_Manual_BrightLevel);
    BIND(Get_Manual_BrightLevel);
    BIND(Set_Auto_BrightLevels);
    BIND(Get_Auto_BrightLevels);
    BIND(Send_Brightness);
    BIND(Send_Current_BrightLevel);
    BIND(Send_SearchController);
    BIND(Send_Txc_SearchController);
    BIND(Send_Nic_SearchController);
    BIND(Send_SwitchStatus);
    BIND(Send_ScreenLock);
    BIND(SetTxcOutputOffset);
    BIND(Show_Temperature);
#undef BIND
    return missing == 0;
}

/* ---- folders and files ---- */
static char root[256];
static char home[300];
static char tree[300];

static int RemoveEntry(const char* path, const struct stat* info, int flag, struct FTW* walk) {
    (void)info;
    (void)flag;
    (void)walk;
    return remove(path);
}

static int MakeFolders(void) {
    strcpy(root, "/tmp/tunora-c-XXXXXX");
    if (mkdtemp(root) == NULL) return 0;
    snprintf(home, sizeof home, "%s/home", root);
    snprintf(tree, sizeof tree, "%s/tree", root);
    if (mkdir(home, 0700) != 0) return 0;
    setenv("KAVRINOVA_HOME", home, 1);
    setenv("KAVRINOVA_DEVICE_TREE", tree, 1);
    return 1;
}

static int Exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

/* The whole configuration file, zero-terminated; an empty text when it cannot be read. */
static char fileText[1 << 20];
static const char* ReadScreenList(void) {
    char path[400];
    snprintf(path, sizeof path, "%s/Config/ScreenList.sc", home);
    fileText[0] = '\0';
    FILE* file = fopen(path, "rb");
    if (file == NULL) return fileText;
    const size_t n = fread(fileText, 1, sizeof fileText - 1, file);
    fileText[n] = '\0';
    fclose(file);
    return fileText;
}

/* ---- the simulator ---- */
static pid_t simulator;
static FILE* simulatorOut;

/* Starts it and waits for it to report the serial port it made (a blocking read of its output). */
static int StartSimulator(const char* program) {
    int out[2];
    if (pipe(out) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const argv[] = {(char*)program, "--device-tree", tree, NULL};
    const int spawned = posix_spawn(&simulator, program, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) return 0;
    simulatorOut = fdopen(out[0], "r");
    char line[512];
    while (simulatorOut != NULL && fgets(line, sizeof line, simulatorOut) != NULL) {
        if (strncmp(line, "port ", 5) == 0) return 1;
    }
    return 0;
}

static void StopSimulator(void) {
    if (simulator <= 0) return;
    kill(simulator, SIGTERM);
    waitpid(simulator, NULL, 0);
    simulator = 0;
    if (simulatorOut != NULL) fclose(simulatorOut);
    simulatorOut = NULL;
}

/* ---- the checks ---- */
static void CheckUnloadWithoutStart(const char* libraryPath) {
    void* library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return;
    }
    struct Api api;
    CHECK(Bind(library, &api));
    api.SyncApp(1234);
    int32_t level = 7;
    CHECK(api.Get_Manual_BrightLevel(&level) == TUNORA_REFUSED);
    CHECK(level == 7);
    CHECK(api.Add_TimerBright(8, 0, 10) == TUNORA_REFUSED);
    CHECK(dlclose(library) == 0);
    char config[400];
    snprintf(config, sizeof config, "%s/Config", home);
    CHECK(!Exists(config));
}

static void CheckExports(const char* libraryPath, const char* simulatorPath) {
    CHECK(StartSimulator(simulatorPath));
    void* library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL);
    struct Api api;
    if (library == NULL || !Bind(library, &api)) {
        CHECK(0);
        return;
    }
    api.SyncApp(4711);
    api.InitResource(&LinkUse, NULL, NULL, &ConnectState, &FrameRate);

    /* The link description: the simulator's port is the one serial port there is. */
    int32_t mode = -1, portLength = -1, adapterLength = -1;
    char port[512];
    char16_t adapter[64];
    CHECK(api.GetTxcInfo(&mode, port, sizeof port, &portLength, adapter, 64, &adapterLength) == TUNORA_DONE);
    CHECK(mode == TUNORA_MODE_SEND_CARD);
    char expectedPort[400];
    snprintf(expectedPort, sizeof expectedPort, "%s/dev/ttySIM0", tree);
    CHECK(portLength == (int32_t)strlen(expectedPort) &&
          memcmp(port, expectedPort, strlen(expectedPort)) == 0);
    char small[3] = {'x', 'y', 'z'};
    CHECK(api.GetTxcInfo(&mode, small, 3, &portLength, adapter, 64, &adapterLength) == TUNORA_REFUSED);
    CHECK(portLength == 0 && memcmp(small, "xyz", 3) == 0);
    CHECK(api.GetTxcInfo(NULL, port, sizeof port, &portLength, adapter, 64, &adapterLength) ==
          TUNORA_REFUSED);

    /* The timer lists rewrite the configuration file at once. */
    CHECK(api.Add_TimerSwitch(8, 0, 20, 0) == TUNORA_DONE);
    CHECK(api.Add_TimerSwitch(8, 0, 20, 0) == TUNORA_EXISTS);
    CHECK(strstr(ReadScreenList(), "\"ON_Hour\"") != NULL);
    CHECK(api.Add_TimerBright(8, 15, 100) == TUNORA_REFUSED);
    CHECK(api.Add_TimerBright(8, 30, 100) == TUNORA_DONE);
    CHECK(api.Get_TimerBright_Count() == 1);
    CHECK(strstr(ReadScreenList(), "\"Hour\"") != NULL);
    CHECK(api.Clear_TimerSwitch() == TUNORA_DONE);
    CHECK(api.Get_TimerSwitch_Count() == 0);
    CHECK(strstr(ReadScreenList(), "\"ON_Hour\"") == NULL);
    int32_t hour = -1, minute = -1, level = -1;
    CHECK(api.Get_SelectTimerBright(0, &hour, &minute, &level) == TUNORA_DONE);
    CHECK(hour == 8 && minute == 30 && level == 100);
    CHECK(api.Get_SelectTimerBright(1, &hour, &minute, &level) == TUNORA_REFUSED);
    CHECK(api.Clear_TimerBright() == TUNORA_DONE);

    CHECK(api.Set_Manual_BrightLevel(20) == TUNORA_DONE);
    CHECK(api.Get_Manual_BrightLevel(&level) == TUNORA_DONE && level == 16);
    CHECK(api.Set_Auto_BrightLevels("5,6,7") == TUNORA_DONE);
    char levels[8];
    int32_t levelsLength = -1;
    CHECK(api.Get_Auto_BrightLevels(levels, sizeof levels, &levelsLength) == TUNORA_DONE);
    CHECK(levelsLength == 5 && memcmp(levels, "5,6,7", 5) == 0);
    CHECK(api.Get_Auto_BrightLevels(levels, 4, &levelsLength) == TUNORA_REFUSED && levelsLength == 0);

    /* Sensors: nothing was read yet, so no text. */
    char celsius[8], fahrenheit[8];
    int32_t celsiusLength = -1, fahrenheitLength = -1;
    CHECK(api.Show_Temperature(0, celsius, 8, &celsiusLength, fahrenheit, 8, &fahrenheitLength) == 0);
    CHECK(celsiusLength == 0 && fahrenheitLength == 0);

    /* Sends over the simulator's port: the search finds its sending device on the configured port,
     * and the screen sends reach it. */
    CHECK(api.SetTxcOutputOffset(3, 4) == TUNORA_DONE);
    int32_t vsm = -1;
    mode = -1;
    CHECK(api.Send_SearchController(NULL, 0, &mode, &vsm) == TUNORA_DONE);
    CHECK(mode == TUNORA_MODE_SEND_CARD);
    CHECK(api.Send_Txc_SearchController(1, &vsm) == TUNORA_DONE);
    CHECK(api.Send_Nic_SearchController(1) == TUNORA_NOT_FOUND);
    CHECK(api.Send_Brightness() == 0);
    CHECK(api.Send_Current_BrightLevel(16) == 0);
    CHECK(api.Send_ScreenLock(1) == 0);
    CHECK(api.Send_ScreenLock(0) == 0);
    /* Off only: switching on powers the multi-function cards' outputs up one after another with real
     * pauses, which the multi-function-card tests cover with the injected clock. */
    CHECK(api.Send_SwitchStatus(0) == 0);
    /* Finding the device tells the host the link is up; nothing reported it down. */
    const int reportedWhileUp = connectStateCount;
    CHECK(reportedWhileUp > 0 && reportedWhileUp < 16);
    for (int i = 0; i < reportedWhileUp && i < 16; ++i)
        CHECK(connectStates[i] == 1);

    /* Without the simulator the port cannot be opened: the host hears that the link failed. */
    StopSimulator();
    CHECK(api.Send_Current_BrightLevel(16) == TUNORA_OPEN_FAILED);
    CHECK(connectStateCount == reportedWhileUp + 1 && connectStates[reportedWhileUp] == 0);
    CHECK(frameRates == 0);

    CHECK(dlclose(library) == 0);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s <library> <simulator> unload|exports\n", argv[0]);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    if (!MakeFolders()) {
        perror("temporary folder");
        return 2;
    }
    if (strcmp(argv[3], "unload") == 0) {
        CheckUnloadWithoutStart(argv[1]);
    } else {
        CheckExports(argv[1], argv[2]);
    }
    StopSimulator();
    nftw(root, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
