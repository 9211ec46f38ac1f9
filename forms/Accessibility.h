#pragma once

#include <QString>

class QLabel;
class QAbstractButton;
class QWidget;

// What a screen reader announces, and the Alt+letter keys of captions.
namespace cw {

// A caption as it is read out: without its mnemonic marker and without a closing colon.
QString SpokenCaption(const QString& caption);

// Gives every control of window that has none an accessible name and description: the name
// from its caption, else from the label that names it (its buddy), else from its hint; the
// description from its hint when the hint is not already the name. Controls added later get
// theirs when this runs again; names set by hand are kept.
void NameControls(QWidget* window);

// Marks a caption's Alt+letter key: marked is the caption with "&" before the letter. The
// caption is changed only when it reads as marked without the "&", so that a caption changed
// elsewhere is never replaced. Returns whether the mark was set.
bool MarkMnemonic(QAbstractButton* button, const QString& marked);

// The same for the label on page that reads as marked; the label's Alt+letter then moves the
// keyboard focus to field. Returns the label, or nullptr when page has no such label.
QLabel* MarkMnemonic(QWidget* page, const QString& marked, QWidget* field);

} // namespace cw
