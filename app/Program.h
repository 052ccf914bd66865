// The whole program behind main(): reads the command line, then runs headless or in a window.
// Returns the process's exit code. Other programs built on the game's runner (the demo) call it
// after registering their own classes.
#pragma once

namespace app {

int RunProgram(int argc, char** argv);

}  // namespace app
