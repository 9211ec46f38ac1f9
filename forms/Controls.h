#pragma once

#include "core/PlayerSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Editor controls whose behaviour Qt's stock widgets do not give as they are.
namespace cw {

// Digits only from the user (typed, pasted, dropped or committed by an input method; a paste
// with any other character is ignored whole), any text from code. A validator alone is not
// enough: Qt stops filtering once code has put a text that fails it.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    static bool AllDigits(const QString& text);

    // Inserts the clipboard's text when it is made of digits only.
    void PasteDigits();

signals:
    // A key that was pressed in this edit was released, also one that changed nothing. The
    // release of a key pressed elsewhere (the Tab that brought the focus here, the Enter that
    // closed a message box) is not one.
    void KeyUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<int> m_pressedKeys;
};

// The preset list: closed it shows the name of the row, open it shows all three columns.
// A pick by the user emits activated(); setCurrentIndex from code emits no activated().
class PresetList : public QComboBox {
    Q_OBJECT
public:
    explicit PresetList(QWidget* parent = nullptr);
    void showPopup() override;
};

// A button that shows a colour and opens a palette to choose another.
class ColorPicker : public QToolButton {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);

    TColor color() const { return m_color; }
    // Shows the colour; emits nothing.
    void setColor(TColor color);

signals:
    void colorPicked(cw::TColor color);

protected:
    // The palette from the keyboard: arrows between the swatches, Enter picks.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pick(TColor color);
    TColor m_color = DefaultTopColor;
    QList<QToolButton*> m_swatches;
};

// A picture that reacts to a click.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The colour of a colour value (a scheme colour is resolved first), and back.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

} // namespace cw
