// Starts the application, makes the three forms and runs the event loop.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Makes the application and its three forms. args[0] is the program file's full path.
// Returns the exit code of an early exit, or nothing when the program is ready to run.
std::optional<int> StartTavorin(const std::vector<std::string>& args);
// Runs the event loop until the main window closes.
void RunTavorin();
// Frees the application with its forms.
void FinishTavorin();

// The whole run, as main() does it; returns the exit code.
int RunTavorin(int argc, char** argv);
