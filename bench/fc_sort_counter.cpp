// Counts fontconfig's font sorts in a program it is preloaded into
// (LD_PRELOAD), and writes the count to the file QUILLMARK_SORT_COUNT_FILE
// names when the program exits. A sort is most of what a new text size costs;
// a change that adds sorts shows here before it shows in the start-up figures.
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
std::atomic<int> gSorts{0};

struct CountWriter
{
    ~CountWriter()
    {
        if (const char* path = std::getenv("QUILLMARK_SORT_COUNT_FILE"))
            if (std::FILE* out = std::fopen(path, "w"))
            {
                std::fprintf(out, "%d\n", gSorts.load());
                std::fclose(out);
            }
    }
} gWriter;

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** csp,
                                 FcResult* result)
{
    ++gSorts;
    static const auto next = Next<FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*)>("FcFontSort");
    return next(config, pattern, trim, csp, result);
}

extern "C" FcFontSet* FcFontSetSort(FcConfig* config, FcFontSet** sets, int nsets, FcPattern* pattern,
                                    FcBool trim, FcCharSet** csp, FcResult* result)
{
    ++gSorts;
    static const auto next =
        Next<FcFontSet* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcBool, FcCharSet**, FcResult*)>(
            "FcFontSetSort");
    return next(config, sets, nsets, pattern, trim, csp, result);
}
