#pragma once

#include <wx/stattext.h>

// White static text that always fits its text. Texts are shown literally:
// an '&' is never taken for a keyboard mnemonic.
class CLabel : public wxStaticText
{
public:
    CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position);

    void SetText(const wxString& text);
};
