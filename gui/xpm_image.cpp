#include "gui/xpm_image.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Rgb
{
    unsigned char r, g, b;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRRRGGGGBBBB": the high byte of each channel.
bool ParseHexColour(const std::string& text, Rgb& colour)
{
    if (text.size() != 7 && text.size() != 13)
        return false;
    const std::size_t digits = text.size() - 1;
    if (text[0] != '#')
        return false;
    const std::size_t perChannel = digits / 3;
    unsigned char channels[3];
    for (std::size_t channel = 0; channel < 3; ++channel)
    {
        const char* start = text.data() + 1 + channel * perChannel;
        const int high = HexDigit(start[0]);
        const int low = HexDigit(start[1]);
        if (high < 0 || low < 0)
            return false;
        channels[channel] = static_cast<unsigned char>(high * 16 + low);
    }
    colour = {channels[0], channels[1], channels[2]};
    return true;
}

bool IsTransparent(const std::string& value)
{
    return wxString(value).IsSameAs("None", false);
}

// The value of a colour line "<code> c <value>", the one form the toolkit reads.
bool ColourValue(const char* line, std::size_t charsPerPixel, std::string& value)
{
    if (std::strlen(line) < charsPerPixel)
        return false;
    std::string rest(line + charsPerPixel);
    const std::size_t key = rest.find_first_not_of(" \t");
    if (key == std::string::npos || rest[key] != 'c' || key + 1 >= rest.size() ||
        (rest[key + 1] != ' ' && rest[key + 1] != '\t'))
        return false;
    const std::size_t begin = rest.find_first_not_of(" \t", key + 1);
    const std::size_t end = rest.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    value = rest.substr(begin, end - begin + 1);
    return true;
}

// A colour for the transparent pixels that no opaque pixel uses.
Rgb UnusedColour(const std::vector<Rgb>& palette)
{
    for (unsigned value = 0x000001; value < 0xFFFFFF; value += 0x010203)
    {
        const Rgb candidate{static_cast<unsigned char>(value >> 16),
                            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
        bool used = false;
        for (const Rgb& c : palette)
            used = used || (c.r == candidate.r && c.g == candidate.g && c.b == candidate.b);
        if (!used)
            return candidate;
    }
    return {0, 0, 0};
}

unsigned Key(const unsigned char* code, std::size_t charsPerPixel)
{
    return charsPerPixel == 1 ? code[0] : (static_cast<unsigned>(code[0]) << 8) | code[1];
}
}

wxImage DecodeXpm(const char* const* xpm)
{
    int width = 0, height = 0, colourCount = 0, charsPerPixel = 0;
    if (!xpm || !xpm[0] ||
        std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colourCount, &charsPerPixel) != 4 ||
        width <= 0 || height <= 0 || colourCount <= 0 || charsPerPixel < 1 || charsPerPixel > 2 ||
        colourCount > (1 << (8 * charsPerPixel)))
        return wxImage();

    constexpr std::uint32_t kUnset = 0xFFFFFFFF;
    std::vector<std::uint32_t> lookup(std::size_t(1) << (8 * charsPerPixel), kUnset);
    std::vector<Rgb> palette;
    std::vector<std::size_t> transparent;
    for (int i = 0; i < colourCount; ++i)
    {
        const char* line = xpm[1 + i];
        std::string value;
        if (!line || !ColourValue(line, static_cast<std::size_t>(charsPerPixel), value))
            return wxImage();
        Rgb colour{0, 0, 0};
        const bool isTransparent = IsTransparent(value);
        if (!isTransparent && !ParseHexColour(value, colour))
            return wxImage();
        lookup[Key(reinterpret_cast<const unsigned char*>(line), static_cast<std::size_t>(charsPerPixel))] =
            static_cast<std::uint32_t>(palette.size());
        if (isTransparent)
            transparent.push_back(palette.size());
        palette.push_back(colour);
    }

    // Every transparent entry gets the same colour, one no opaque entry uses.
    const Rgb maskColour = transparent.empty() ? Rgb{0, 0, 0} : UnusedColour(palette);
    for (std::size_t index : transparent)
        palette[index] = maskColour;

    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * charsPerPixel;
    for (int y = 0; y < height; ++y)
    {
        const auto* row = reinterpret_cast<const unsigned char*>(xpm[1 + colourCount + y]);
        if (!row || std::strlen(reinterpret_cast<const char*>(row)) < rowBytes)
            return wxImage();
        for (int x = 0; x < width; ++x, row += charsPerPixel, out += 3)
        {
            const std::uint32_t index = lookup[Key(row, static_cast<std::size_t>(charsPerPixel))];
            if (index == kUnset)
                return wxImage();
            const Rgb& c = palette[index];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }
    if (!transparent.empty())
        image.SetMaskColour(maskColour.r, maskColour.g, maskColour.b);
    return image;
}
