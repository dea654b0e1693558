#include "modules/first_line_reader.h"

#include <algorithm>

FirstLineReader::FirstLineReader(std::size_t cap) : m_cap(cap) {}

bool FirstLineReader::Feed(const char* data, std::size_t size)
{
    if (m_complete || size == 0)
        return m_complete;
    m_sawBytes = true;

    const char* end = data + size;
    const char* lineEnd = std::find_if(data, end, [](char c) { return c == '\n' || c == '\r'; });
    const std::size_t room = m_cap - m_line.size();
    const std::size_t taken = std::min<std::size_t>(lineEnd - data, room);
    m_line.append(data, taken);

    if (lineEnd != end && static_cast<std::size_t>(lineEnd - data) <= room)
        m_complete = true;
    else if (m_line.size() == m_cap)
        m_complete = m_truncated = true;
    return m_complete;
}

std::optional<std::string> FirstLineReader::FirstLine() const
{
    if (!m_sawBytes)
        return std::nullopt;
    return m_line;
}
