// realmwave: command line, back end choice and the frame loop (see app/command_line.h, app/game.h).
#include "app/command_line.h"

int main(int argc, char** argv) {
    return rw::RunCommandLine(argc, argv);
}
