// Windows:
// - the button drawn by its owner: the panel's grey face, a white label,
//   the focus rectangle and the default button's heavier border, in every
//   state, the pointer's "hot" one included;
// - a button's size measured by the ink its label puts down.
// Left to Windows: the button's behaviour (keys, clicks, focus).
#include "gui/platform/win/button_face.h"

#include "gui/button.h"

#include <wx/dc.h>
#include <wx/msw/private.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// How far inside the border the focus rectangle is drawn.
int FocusInset(double scale)
{
    return FocusMarkInset(scale);
}

// A pressed button draws its label this far right and down.
constexpr int kPressedShift = 1;

// Where a text drawn at (0, 0) puts ink: the first and last column and row
// with any lit pixel, which may lie outside its extent (overhangs). Empty
// when nothing is drawn.
struct Ink
{
    RECT extent{};
    RECT lit{};
    bool any = false;
};

Ink InkOf(HDC like, HFONT font, const std::wstring& text)
{
    Ink ink;
    HDC memory = CreateCompatibleDC(like);
    HGDIOBJ oldFont = SelectObject(memory, font);
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &ink.extent, DT_CALCRECT | DT_SINGLELINE);
    const int margin = ink.extent.bottom + 1;
    const int width = ink.extent.right + 2 * margin, height = ink.extent.bottom + 2 * margin;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
    {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, RGB(255, 255, 255));
        RECT at{margin, margin, margin + ink.extent.right, margin + ink.extent.bottom};
        DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE | DT_NOCLIP);
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[y * width + x] & 0xFFFFFF)
                {
                    const LONG left = x - margin, top = y - margin;
                    if (!ink.any)
                        ink.lit = {left, top, left, top};
                    ink.lit = {std::min(ink.lit.left, left), std::min(ink.lit.top, top),
                               std::max(ink.lit.right, left), std::max(ink.lit.bottom, top)};
                    ink.any = true;
                }
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(memory, oldFont);
    DeleteDC(memory);
    return ink;
}

// The smallest length of a button side along which a label of `extent`
// pixels, centred as DrawText centres it, keeps its ink from `first` to
// `last` (relative to the extent's start) strictly inside the focus
// rectangle, also when pressed.
int SideFor(LONG extent, LONG first, LONG last, int inset)
{
    for (int side = 1;; ++side)
    {
        const LONG start = (side - extent) / 2;
        if (start + first >= inset + 1 && start + last + kPressedShift <= side - inset - 2)
            return side;
    }
}
COLORREF Blend(const wxColour& from, const wxColour& to, int percent)
{
    const auto mix = [percent](unsigned char a, unsigned char b) {
        return static_cast<BYTE>(a + (b - a) * percent / 100);
    };
    return RGB(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()));
}

void FillRectangle(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameRectangle(HDC dc, RECT rect, COLORREF colour, int thickness)
{
    HBRUSH brush = CreateSolidBrush(colour);
    for (int i = 0; i < thickness; ++i)
    {
        FrameRect(dc, &rect, brush);
        InflateRect(&rect, -1, -1);
    }
    DeleteObject(brush);
}
}

bool CButtonFace::MSWOnDraw(WXDRAWITEMSTRUCT* item)
{
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(item);
    HDC dc = draw->hDC;
    RECT rect = draw->rcItem;
    const bool pressed = (draw->itemState & ODS_SELECTED) != 0;
    const bool focused = (draw->itemState & ODS_FOCUS) != 0;
    const bool disabled = (draw->itemState & ODS_DISABLED) != 0;
    const auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(this));
    const bool isDefault = top && top->GetDefaultItem() == this;
    const bool hot = IsMouseInWindow() && !disabled;

    const wxColour face = GetBackgroundColour();
    const wxColour text = GetForegroundColour();
    // The face stays the button's own grey in every state, so the white label
    // always reads; the pointer brightens the border, a press moves the label.
    FillRectangle(dc, rect, wxColourToRGB(face));
    FrameRectangle(dc, rect, Blend(face, text, hot || pressed ? 80 : 50), isDefault ? 2 : 1);

    RECT label = rect;
    if (pressed)
        OffsetRect(&label, kPressedShift, kPressedShift);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? Blend(face, text, 45) : wxColourToRGB(text));
    HGDIOBJ oldFont = SelectObject(dc, GetHfontOf(GetFont()));
    const std::wstring caption = GetLabel().ToStdWstring();
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (draw->itemState & ODS_NOACCEL)
        format |= DT_HIDEPREFIX;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &label, format);
    SelectObject(dc, oldFont);

    if (focused && !(draw->itemState & ODS_NOFOCUSRECT))
    {
        RECT focus = rect;
        const double scale = m_layoutScale;
        // The inner side where the inset puts it, the width growing outward.
        const int inset = FocusInset(scale) - (FocusMarkWidth(scale) - 1);
        InflateRect(&focus, -inset, -inset);
        SetTextColor(dc, wxColourToRGB(text));
        SetBkColor(dc, wxColourToRGB(face));
        for (int ring = 0; ring < FocusMarkWidth(scale); ++ring)
        {
            DrawFocusRect(dc, &focus);
            InflateRect(&focus, -1, -1);
        }
    }
    return true;
}

void CButtonFace::SetLayoutScale(double layoutScale)
{
    if (layoutScale == m_layoutScale)
        return;
    m_layoutScale = layoutScale;
    Refresh();
}

wxSize ButtonSizeFor(wxDC& dc, const wxString& label, double scale)
{
    const Ink ink = InkOf(static_cast<HDC>(dc.GetHDC()), GetHfontOf(dc.GetFont()), label.ToStdWstring());
    if (!ink.any)
        return {0, 0};
    const int inset = FocusInset(scale);
    return {SideFor(ink.extent.right, ink.lit.left, ink.lit.right, inset),
            SideFor(ink.extent.bottom, ink.lit.top, ink.lit.bottom, inset)};
}
