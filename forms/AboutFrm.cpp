/*
 * Builds the modal About box at fixed pixel positions and sends every link and button to the
 * shared dialogs object. The constructor creates a framed panel with the picture, the version
 * label, two rich-text credit labels and three buttons. It then fixes the tab order and connects
 * the signals. Each showing runs FormShow, which fills in the version from the paths object and
 * centres the box on its parent. Before the window manager has reported the frame, OuterSize
 * estimates the framed size. keyPressEvent swallows Enter unless a push button has the focus.
 */
#include "AboutFrm.h"

#include "Accessibility.h"
#include "Controls.h"
#include "Look.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Shown in the first credit label, which opens no links itself. Each anchor here therefore reaches
// LinkClick, which opens only addresses containing "://" or "mailto:".
const QString Credits =
    QStringLiteral("Clipwright is a product of <b>Forgewell</b>.<br>"
                   "Designed and developed by Mara Lindqvist.<br><br>"
                   "<a href=\"https://forgewell.example\">forgewell.example</a><br>"
                   "<a href=\"https://forgewell.example/apps/\">More Forgewell apps</a><br>"
                   "<a href=\"https://forgewell.example/apps/slidecaster/\">Slidecaster</a><br>"
                   "<a href=\"https://forgewell.example/apps/framestack/\">Framestack</a><br>"
                   "<a href=\"https://maralindqvist.example\">maralindqvist.example</a>");

const QString IconCredits =
    QStringLiteral("Icons Licensed for Commercial-use Free found at:<br><br>"
                   "<a href=\"https://forgewell.example/icons/\">forgewell.example/icons</a>");

} // namespace

TAboutForm::TAboutForm(const cw::AppPaths& paths, cw::UserDialogs& dialogs, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_paths(paths), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    setFixedSize(421, 548);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("AboutPanel"));
    panel->setGeometry(8, 8, 402, 530);

    Image1 = new cw::ClickableLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 1, 400, 306);
    // The picture is requested in device pixels. At a ratio of 1.5, Picture looks for a 600x459
    // drawing and renders the SVG when there is none.
    Image1->setPixmap(cw::Picture("about", QSize(400, 306), devicePixelRatioF()));
    Image1->setCursor(Qt::PointingHandCursor);

    VersionLabel = new QLabel(panel);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    // Only placed here; FormShow sets its text and size at each showing, through adjustSize.
    VersionLabel->move(19, 324);

    // Builds a word-wrapped rich-text label at a fixed rectangle. With external links off, a click
    // or Enter on a link emits linkActivated instead of opening it.
    auto htmlLabel = [this, panel](const char* name, const QString& html, QRect place) {
        auto* label = new QLabel(html, panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setOpenExternalLinks(false);
        // Tab reaches each link and Enter opens it, as a click does.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setGeometry(place);
        connect(label, &QLabel::linkActivated, this, &TAboutForm::LinkClick);
        return label;
    };
    HTMLabel1 = htmlLabel("HTMLabel1", Credits, QRect(19, 354, 225, 125));
    HTMLabel2 = htmlLabel("HTMLabel2", IconCredits, QRect(249, 354, 121, 83));

    auto button = [panel](const char* name, const QString& caption, const char* icon, int x) {
        auto* b = new QPushButton(cw::Icon(icon), caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("look", QStringLiteral("silver"));
        b->setGeometry(x, 478, 100, 35);
        b->setIconSize(QSize(16, 16));
        b->setDefault(false);
        return b;
    };
    ResourcesBtn = button("ResourcesBtn", QStringLiteral("Forgewell"), "forgewell", 19);
    HelpBtn = button("HelpBtn", QStringLiteral("Help"), "help", 153);
    CloseBtn = button("CloseBtn", QStringLiteral("Close"), "close", 285);
    setTabOrder(ResourcesBtn, HelpBtn);
    setTabOrder(HelpBtn, CloseBtn);
    setTabOrder(CloseBtn, HTMLabel1);
    setTabOrder(HTMLabel1, HTMLabel2);
    // Must come after every control is created, because it names only the children present when it
    // runs. The buttons take their captions as names.
    cw::NameControls(this);

    connect(Image1, &cw::ClickableLabel::clicked, this, &TAboutForm::Image1Click);
    connect(ResourcesBtn, &QPushButton::clicked, this, &TAboutForm::ResourcesBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TAboutForm::HelpBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TAboutForm::CloseBtnClick);
}

// Example: a main frame at (100, 50) of 801x600 and a 421x548 box give x = 100 + (400 - 210) = 290
// and y = 50 + (300 - 274) = 76.
QPoint TAboutForm::CentredOn(const QRect& mainFrame, const QSize& boxSize) {
    return {mainFrame.left() + (mainFrame.width() / 2 - boxSize.width() / 2),
            mainFrame.top() + (mainFrame.height() / 2 - boxSize.height() / 2)};
}

// Runs at every showing, so a version changed in the paths object appears the next time. A box
// with no parent is left where it is.
void TAboutForm::FormShow() {
    VersionLabel->setText(QStringLiteral("Version: ") + m_paths.SOFTVERSION);
    VersionLabel->adjustSize();
    if (QWidget* main = parentWidget())
        move(CentredOn(main->frameGeometry(), OuterSize()));
}

void TAboutForm::showEvent(QShowEvent* event) {
    FormShow();
    // Later showings keep the button the user last had focused.
    if (!m_shownBefore) {
        m_shownBefore = true;
        ResourcesBtn->setFocus();
    }
    QDialog::showEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button in focus and no other: a dialog would press the button that had
    // the focus last, also while a credit link has it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        event->accept();
        return;
    }
    // Escape and all other keys go on to QDialog, which closes the box on Escape.
    QDialog::keyPressEvent(event);
}

// Once the box is mapped, frameGeometry includes the frame and differs from size(); equal sizes
// mean the frame is not yet known. Example: a main window framed at 810x630 around an 800x600
// client adds 10x30, giving 431x578 for the 421x548 box.
QSize TAboutForm::OuterSize() const {
    const QSize outer = frameGeometry().size();
    if (outer != size() || !parentWidget())
        return outer;
    // The window manager's title bar and borders are known only once the box has been mapped;
    // until then the main window's, drawn by the same window manager, stand for them.
    const QWidget* main = parentWidget()->window();
    return size() + (main->frameGeometry().size() - main->geometry().size());
}

void TAboutForm::Image1Click() {
    m_dialogs.ShowWebpage(this, m_paths.ForgewellURL);
}
void TAboutForm::ResourcesBtnClick() {
    m_dialogs.ShowWebpage(this, m_paths.ForgewellURL);
}
void TAboutForm::HelpBtnClick() {
    m_dialogs.ShowWebpage(this, m_paths.HelpURL);
}
void TAboutForm::CloseBtnClick() {
    accept();
}

void TAboutForm::LinkClick(const QString& link) {
    // The test is a substring match anywhere in the link. Anything else, such as a bare fragment,
    // is ignored without notice.
    if (link.contains(QLatin1String("://")) || link.contains(QLatin1String("mailto:")))
        m_dialogs.ShowWebpage(this, link);
}
