// Compiled into every program of a sanitizer build, so that a test or the
// helper run on its own behaves as the test command runs it. The toolkit's own
// libraries keep caches until exit, so leaks are not checked; any finding
// ends the program at once.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
