#include "app/font_warmup.h"

// Windows has its fonts ready; there is nothing to warm up.
struct CFontWarmup::Impl
{
};

CFontWarmup::CFontWarmup() = default;
CFontWarmup::~CFontWarmup() = default;

void CFontWarmup::Finish() {}
