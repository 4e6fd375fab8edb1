// Texts of the report model: the language texts it needs for its defaults, and the bounded
// copy every text field of the model goes through.
#pragma once

#include <cstddef>
#include <cstdint>

// The text of a TextId in the language in force. Until the text tables install their
// source, the program's English texts of the ids the report model uses are given ("" for
// any other id).
const char* ReportText(int32_t textId);
using ReportTextSource = const char* (*)(int32_t textId);
// Installs the source of ReportText; null restores the English fallback.
void SetReportTextSource(ReportTextSource source);

// Copies at most maxLen bytes of text into to (which holds maxLen + 1) and terminates it.
// A cut never leaves the lead byte of a double-byte character without its trail byte.
// A null text copies as "".
void CopyReportText(char* to, size_t maxLen, const char* text);
// The same cut on a text in place.
void CutReportText(char* text, size_t maxLen);
