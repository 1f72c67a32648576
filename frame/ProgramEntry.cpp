#include "frame/ProgramEntry.h"

int RunTavorin(int, char**) { return 0; }
