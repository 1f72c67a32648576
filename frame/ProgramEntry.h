// Starts the application, makes the three forms and runs the event loop.
#pragma once

// Returns the exit code: 0 after the event loop, or that of an early exit.
int RunTavorin(int argc, char** argv);
