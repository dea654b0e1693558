#pragma once

#include <chrono>
#include <functional>

// Lets the toolkit run until `condition` holds or `timeout` has passed, and
// says whether it held: no test sleeps a fixed time for something to happen.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
