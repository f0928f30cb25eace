#pragma once

#include <QString>

// The sections write their interpretations as rich text (RTF). The ward shows
// them in rich-text boxes and prints them in reports; both take HTML.
namespace text {

// Whether the text is an RTF document ("{\rtf" at its start).
bool isRtf(const QString &text);

// The RTF document as an HTML fragment: paragraphs and line breaks, bold,
// italic and underline, tabs, escaped and Unicode characters; font, colour
// and style tables and other hidden groups are left out. Text that is not RTF
// is taken as plain text (its line breaks kept). Everything is escaped for
// HTML, so the text of an interpretation can never become markup.
QString rtfToHtml(const QString &rtf);

// The document's plain text, paragraphs as line breaks.
QString rtfToPlainText(const QString &rtf);

} // namespace text
