#pragma once

#include <string>

#include <wx/string.h>

// The whole-line forms of what the streaming version-line scanner does piece
// by piece: the oracle the scanner's tests and fuzz targets hold it to. The
// helper itself never holds a whole line.

// The whole of a module's output as the bytes its line is read from: a UTF-8
// byte-order mark dropped; after a UTF-16 one (FF FE, FE FF) the units as
// UTF-8, a lone surrogate as U+FFFD and an odd last byte dropped.
std::string ModuleOutputAsUtf8(const std::string& output);

// UTF-8 validity of the whole of `bytes`.
bool IsValidUtf8(const std::string& bytes);

// The module's bytes as text: UTF-8 when they are valid UTF-8, otherwise
// ISO-8859-1, as the toolkit's own decoding falls back. NUL bytes, which no
// label can show, become U+FFFD.
wxString DecodeModuleLine(const std::string& bytes);
