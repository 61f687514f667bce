#include "player/mainwindow/project/dialog_folder.h"

#include <gtest/gtest.h>

namespace kav::mainwindow {
namespace {

// A brand-new operator saves into the Project folder and then opens: the open dialog starts where the
// file was saved, not in the folder the program was started from; a request's own folder wins.
TEST(DialogFolderMemoryTest, DialogsWithoutAFolderStartWhereTheLastFileWasChosen) {
    DialogFolderMemory memory;
    const std::filesystem::path work = "/home/led/Project";
    const FileDialogRequest open;  // no folder of its own
    FileDialogRequest save;
    save.initialFolder = "/home/led/Project";
    save.fileName = "LedPrj-1";

    EXPECT_EQ(memory.StartFolder(open, work), "/home/led/Project") << "before any file was chosen";
    memory.Chosen("/media/usb/shows/lobby.qy");
    EXPECT_EQ(memory.StartFolder(open, work), "/media/usb/shows");
    EXPECT_EQ(memory.StartFolder(save, work), "/home/led/Project");
    memory.Chosen("/home/led/Project/LedPrj-1.qy");
    EXPECT_EQ(memory.StartFolder(open, work), "/home/led/Project");
}

}  // namespace
}  // namespace kav::mainwindow
