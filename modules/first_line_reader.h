#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Gathers the first line of a byte stream fed in pieces, without its line end
// (LF, CR or CR LF). At most `cap` bytes are kept: a longer line is cut there
// and counts as complete, so nothing a program prints can grow it further.
class FirstLineReader
{
public:
    explicit FirstLineReader(std::size_t cap);

    // Returns true once the first line is complete; later bytes are ignored.
    bool Feed(const char* data, std::size_t size);

    bool Complete() const { return m_complete; }
    bool Truncated() const { return m_truncated; }

    // The first line once the stream has ended: none when nothing at all was
    // printed, otherwise the bytes up to the first line end, or all of them.
    std::optional<std::string> FirstLine() const;

private:
    std::size_t m_cap;
    std::string m_line;
    bool m_sawBytes = false;
    bool m_complete = false;
    bool m_truncated = false;
};
