#include "button_face.h"

#include <wx/msw/private.h>
#include <wx/toplevel.h>

namespace
{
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
        OffsetRect(&label, 1, 1);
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
        InflateRect(&focus, -4, -4);
        SetTextColor(dc, wxColourToRGB(text));
        SetBkColor(dc, wxColourToRGB(face));
        DrawFocusRect(dc, &focus);
    }
    return true;
}
