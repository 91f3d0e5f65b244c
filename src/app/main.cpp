// The snowfire program: command line, then a windowed or headless run of the
// game's scenes.
#include "app/Program.h"

int main(int argc, char** argv) { return snow::runProgram(argc, argv); }
