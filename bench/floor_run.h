#pragma once

#include <string>

// One run of the module as plainly as the platform runs a program: its
// output read to the end through a pipe, then the run waited for. Returns
// the output (empty where the run could not start).
std::string RunModuleOnce(const std::string& program);
