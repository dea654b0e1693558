#pragma once

#include <chrono>
#include <functional>
#include <string>

// Lets the toolkit run until `condition` holds or `timeout` has passed; no
// test sleeps a fixed time for something to happen. Where the time runs out
// the running test fails with "timed out waiting for <what>", and the result
// is false so that the caller can stop.
bool WaitFor(const std::string& what, const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
