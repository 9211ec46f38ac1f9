/*
 * Implements editor controls on top of stock Qt widgets. NumericEdit runs user text from every
 * input route through AllDigits and tracks the keys pressed inside it, so that KeyUp fires only
 * for their releases. PresetList fills a three-column model from the player size presets and shows
 * it in a tree-view popup. ColorPicker keeps one colour value and shows it as a swatch icon. It
 * opens a menu of swatch buttons, and its event filter moves the keyboard focus over m_swatches.
 */
#include "Controls.h"

#include "helpers/ColorText.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QWidgetAction>

namespace cw {

// ---------------------------------------------------------------- NumericEdit

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
}

// Only ASCII 0 to 9 pass, and an empty string passes too: "12a" fails, "" succeeds.
bool NumericEdit::AllDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

void NumericEdit::PasteDigits() {
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    // One stray character refuses the whole text: "1 200" inserts nothing because of the space.
    if (!text.isEmpty() && AllDigits(text))
        insert(text);
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    // A held key repeats its presses, so it is listed once; one removeOne on release then clears
    // it.
    if (!m_pressedKeys.contains(event->key()))
        m_pressedKeys.append(event->key());
    // Caught before the character test, so the paste shortcut never reaches QLineEdit's own
    // unfiltered paste.
    if (event->matches(QKeySequence::Paste)) {
        PasteDigits();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl alone makes a command, whose text Qt never inserts. With Alt, AltGr or Meta held Qt
    // would insert the letter, so a non-digit is refused then as well; it goes on to the
    // window, where it may be a shortcut.
    const bool alt = mods & (Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier);
    const bool command = (mods & Qt::ControlModifier) && !alt;
    if (printable && !command && !AllDigits(text)) {
        if (alt)
            event->ignore();
        else
            event->accept(); // refused: a sign, a letter, a point
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumericEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!m_pressedKeys.removeOne(event->key()))
        return;
    emit KeyUp();
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    // A key held while the focus leaves is released elsewhere.
    m_pressedKeys.clear();
    QLineEdit::focusOutEvent(event);
}

void NumericEdit::inputMethodEvent(QInputMethodEvent* event) {
    // An event with an empty commit string, such as a preedit update, passes through.
    if (!AllDigits(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void NumericEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The standard menu's paste action is found by its object name. All its existing
        // connections are dropped so that only PasteDigits runs.
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &NumericEdit::PasteDigits);
        }
    }
    menu->exec(event->globalPos());
    // exec blocks until the menu closes, so the menu can be deleted right after.
    delete menu;
}

// The middle button pastes the X11 selection unfiltered; it does nothing here.
void NumericEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void NumericEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- PresetList

PresetList::PresetList(QWidget* parent) : QComboBox(parent) {
    // One row per preset, with name, ratio and size in three columns; the combo box is the model's
    // parent.
    auto* model = new QStandardItemModel(PlayerSizePresetCount, 3, this);
    for (int row = 0; row < PlayerSizePresetCount; ++row) {
        const PlayerSizePreset& p = PlayerSizePresets[row];
        model->setItem(row, 0, new QStandardItem(QString::fromUtf8(p.name)));
        model->setItem(row, 1, new QStandardItem(QString::fromUtf8(p.ratio)));
        model->setItem(row, 2, new QStandardItem(QString::fromUtf8(p.size)));
    }
    setModel(model);
    // A tree view shows all three columns in the popup, while setModelColumn(0) keeps only the
    // name in the closed box.
    auto* view = new QTreeView(this);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->setUniformRowHeights(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(view);
    view->setColumnWidth(0, 80);
    view->setColumnWidth(1, 60);
    view->setColumnWidth(2, 100);
    view->setMinimumWidth(250);
    setModelColumn(0);
}

void PresetList::showPopup() {
    QComboBox::showPopup();
    // The popup is a frame around the view; give the frame the list's open size.
    if (QWidget* popup = view()->window(); popup && popup != window()) {
        popup->resize(250, 200);
        const QPoint below = mapToGlobal(QPoint(0, height()));
        popup->move(below);
    }
}

// ---------------------------------------------------------------- ColorPicker

QColor ToQColor(TColor color) {
    // A negative value is a scheme colour whose low byte indexes SchemeColor. The resolved value
    // is then split with red in the low byte: 0x0080FF gives red 255, green 128, blue 0.
    if (color < 0)
        color = SchemeColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    // Alpha is dropped and the result is never negative, so it never reads as a scheme colour.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {

QIcon Swatch(const QColor& color, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    // Subtracting one from the width and height keeps the one-pixel outline inside the pixmap.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

// A palette of plain colours: greys, then hues in three strengths.
const QRgb PaletteColors[] = {
    0x000000, 0x404040, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF, 0x202020,
    0x800000, 0xFF0000, 0xFF8080, 0x804000, 0xFF8000, 0xFFC080, 0x808000, 0xFFFF00,
    0x008000, 0x00C000, 0x80FF80, 0x008080, 0x00FFFF, 0x80FFFF, 0x000080, 0x0000FF,
    0x8080FF, 0x400080, 0x8000FF, 0xC080FF, 0x800040, 0xFF0080, 0xFF80C0, 0x604020,
};

} // namespace

ColorPicker::ColorPicker(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(30, 14));

    auto* menu = new QMenu(this);
    auto* grid = new QWidget(menu);
    grid->setObjectName(QStringLiteral("ColorPalette"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    int i = 0;
    for (QRgb rgb : PaletteColors) {
        auto* swatch = new QToolButton(grid);
        const QColor c = QColor::fromRgb(rgb);
        swatch->setIcon(Swatch(c, QSize(16, 16)));
        swatch->setIconSize(QSize(16, 16));
        swatch->setAutoRaise(true);
        // The tooltip text also serves as the accessible name and as the key that finds the
        // current colour's swatch when the palette opens.
        swatch->setToolTip(ColorToHtml(FromQColor(c)));
        swatch->setAccessibleName(swatch->toolTip());
        swatch->setFocusPolicy(Qt::StrongFocus);
        connect(swatch, &QToolButton::clicked, this, [this, menu, c] {
            // The menu closes before Pick, so colorPicked is emitted after the palette is gone.
            menu->close();
            Pick(FromQColor(c));
        });
        // Eight per row: the fourteenth swatch, i = 13, goes to row 1, column 5.
        layout->addWidget(swatch, i / 8, i % 8);
        ++i;
    }
    // From the keyboard: the palette opens with the focus on the colour shown (else on the
    // first swatch); the arrows move from swatch to swatch, Space or Enter picks one.
    const QList<QToolButton*> swatches = grid->findChildren<QToolButton*>();
    m_swatches = swatches;
    connect(menu, &QMenu::aboutToShow, this, [this, swatches] {
        QToolButton* current = swatches.first();
        for (QToolButton* swatch : swatches)
            if (swatch->toolTip() == ColorToHtml(m_color))
                current = swatch;
        // Focus is set on the next turn of the event loop, after the menu has shown. With no match
        // the first swatch gets the focus; with several matches the last one wins.
        QTimer::singleShot(0, current, [current] { current->setFocus(Qt::TabFocusReason); });
    });
    for (QToolButton* swatch : swatches)
        swatch->installEventFilter(this);
    auto* gridAction = new QWidgetAction(menu);
    gridAction->setDefaultWidget(grid);
    menu->addAction(gridAction);
    menu->addSeparator();
    menu->addAction(QStringLiteral("More colors..."), this, [this] {
        // Owned by the window, not by this button: the style sheet's rules for the controls of
        // the work panel would otherwise reach the standard dialog's labels.
        const QColor c = QColorDialog::getColor(ToQColor(m_color), window());
        if (c.isValid())
            Pick(FromQColor(c));
    });
    setMenu(menu);
    // Sets the start colour without emitting colorPicked.
    setColor(DefaultTopColor);
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event) {
    const qsizetype at = m_swatches.indexOf(static_cast<QToolButton*>(watched));
    if (at < 0 || event->type() != QEvent::KeyPress)
        return QToolButton::eventFilter(watched, event);
    const int columns = 8;
    qsizetype next = at;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_swatches[at]->click(); return true;
    case Qt::Key_Left: next = at - 1; break;
    case Qt::Key_Right: next = at + 1; break;
    case Qt::Key_Up: next = at - columns; break;
    case Qt::Key_Down:
        // Example: Down from swatch 25 gives 33, past the last index 31, so the key goes on to the
        // menu.
        next = at + columns;
        // Below the last row the menu goes on to its next entry.
        if (next >= m_swatches.size())
            return false;
        break;
    // Space and all other keys are left to the tool button, which clicks on Space.
    default: return QToolButton::eventFilter(watched, event);
    }
    // Left from the first swatch gives -1, and Up from the top row goes negative. Both leave the
    // focus where it is but still consume the key.
    if (next >= 0 && next < m_swatches.size())
        m_swatches[next]->setFocus(Qt::TabFocusReason);
    return true;
}

void ColorPicker::setColor(TColor color) {
    m_color = color;
    setIcon(Swatch(ToQColor(color), iconSize()));
    // The button itself carries no tooltip.
    setToolTip(QString());
}

void ColorPicker::Pick(TColor color) {
    setColor(color);
    emit colorPicked(color);
}

// ---------------------------------------------------------------- ClickableLabel

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the label counts, so dragging off before releasing cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace cw
