#pragma once

#include <wx/stattext.h>

// White static text that always fits its text. Its texts are set and read
// with the toolkit's SetLabelText/GetLabelText pair, which show them
// literally: an '&' is never taken for a keyboard mnemonic.
class CLabel : public wxStaticText
{
public:
    CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position);
};
