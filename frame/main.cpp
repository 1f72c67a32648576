// The program entry.
#include "frame/ProgramEntry.h"

int main(int argc, char** argv) { return RunTavorin(argc, argv); }
