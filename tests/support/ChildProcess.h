#pragma once
// Runs a piece of a test in a forked child process, for behaviour that ends
// the process (exit codes) or must be another copy of the program.
#include <functional>

// The child's exit status, or -1 when it did not exit normally (crash,
// signal) or did not end within timeoutSeconds (it is then killed).
int RunInChild(const std::function<int()>& body, int timeoutSeconds = 30);
