/*
 * Works out what screen readers announce and sets Alt+letter mnemonics. Captions are compared and
 * read in plain form, after WithoutMarker has stripped the mnemonic markers. NameControls first
 * maps each buddy to its label's spoken caption. It then walks the window's own controls and gives
 * each the first non-empty name from its caption, its buddy label, its tooltip or its tab
 * captions, keeping any name or description already set.
 */
#include "Accessibility.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace cw {

namespace {

// Example: "Save && &Close" gives "Save & Close"; a lone "&" at the end is kept.
QString WithoutMarker(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" stands for one "&"
        plain += caption[i];
    }
    return plain;
}

// The web engine gives its page's own accessible tree; its inner widgets are not ours to name.
bool InsideWebView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("QWebEngineView"))
            return true;
    return false;
}

bool IsControl(const QWidget* w) {
    // Buttons count even when they take no Tab focus.
    return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(w);
}

// Example: tabs "&General" and "Colours:" give "General, Colours".
QString TabCaptions(const QTabBar* bar) {
    QStringList captions;
    for (int i = 0; i < bar->count(); ++i)
        captions << SpokenCaption(bar->tabText(i));
    return captions.join(QStringLiteral(", "));
}

} // namespace

QString SpokenCaption(const QString& caption) {
    QString spoken = WithoutMarker(caption).trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    // Trimmed again after the colon is removed, so "Name :" reads "Name".
    return spoken.trimmed();
}

void NameControls(QWidget* window) {
    QHash<const QWidget*, QString> labelled;
    // When two labels share one buddy, the first one found keeps it.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && !labelled.contains(label->buddy()))
            labelled.insert(label->buddy(), SpokenCaption(label->text()));

    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A label reads out its own text; popups and menus are windows of their own.
        if (qobject_cast<QLabel*>(w) || w->window() != window || InsideWebView(w) || !IsControl(w))
            continue;
        const QString hint = w->toolTip();
        QString name;
        if (const auto* button = qobject_cast<QAbstractButton*>(w))
            name = SpokenCaption(button->text());
        if (name.isEmpty())
            name = labelled.value(w);
        if (name.isEmpty())
            name = hint;
        if (name.isEmpty()) {
            if (const auto* bar = qobject_cast<QTabBar*>(w))
                name = TabCaptions(bar);
            else if (const auto* pages = qobject_cast<QTabWidget*>(w))
                name = TabCaptions(pages->tabBar());
        }
        if (w->accessibleName().isEmpty() && !name.isEmpty())
            w->setAccessibleName(name);
        // A hint already used as the name is not repeated as the description.
        if (w->accessibleDescription().isEmpty() && !hint.isEmpty() && hint != w->accessibleName())
            w->setAccessibleDescription(hint);
    }
}

bool MarkMnemonic(QAbstractButton* button, const QString& marked) {
    if (!button || button->text() != WithoutMarker(marked))
        return false;
    button->setText(marked);
    return true;
}

QLabel* MarkMnemonic(QWidget* page, const QString& marked, QWidget* field) {
    const QString caption = WithoutMarker(marked);
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // The comparison is exact: the first label with that plain text is changed, and later ones
        // are not.
        if (label->text() == caption) {
            label->setText(marked);
            label->setBuddy(field);
            return label;
        }
    }
    return nullptr;
}

} // namespace cw
