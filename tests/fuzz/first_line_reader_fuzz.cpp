// The runner's line reading, fed arbitrary bytes in arbitrary pieces. The
// first byte picks the cap, the second the piece size. The line never holds a
// line end and never more than the cap, and equals the plain reading.
#include "modules/first_line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t cap = 1 + data[0] % 64;
    const std::size_t piece = 1 + data[1] % 17;
    const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    FirstLineReader reader(cap);
    for (std::size_t at = 0; at < stream.size(); at += piece)
        reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));

    const std::optional<std::string> line = reader.FirstLine();
    if (stream.empty())
    {
        if (line)
            std::abort();
        return 0;
    }
    const std::string expected = stream.substr(0, std::min(stream.find_first_of("\r\n"), cap));
    if (!line || *line != expected || line->size() > cap ||
        line->find_first_of("\r\n") != std::string::npos)
        std::abort();
    return 0;
}
