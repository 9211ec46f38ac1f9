#include "VersionFrm.h"

#include "Accessibility.h"
#include "MessageView.h"
#include "UserDialogs.h"
#include "core/NumberText.h"
#include "online/BackgroundFetch.h"
#include "online/VersionCheck.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

constexpr int ClientWidth = 434;
constexpr int DesignClientHeight = 504;
constexpr int CloseStripHeight = 42;

// A font by the name the dialog was designed with, falling back to faces with similar metrics
// that Debian ships.
QFont designFont(const QString& family, int pixelSize, const QString& fallback) {
    QFont font;
    font.setFamilies({family, fallback, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

// The framed gradient panel: light blue fading to white, a thin grey-blue frame, slightly
// rounded corners.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, QColor(0xed, 0xf3, 0xfc));
        gradient.setColorAt(1, QColor(0xff, 0xff, 0xff));
        p.setBrush(gradient);
        p.setPen(QPen(QColor(0x8e, 0x9c, 0xad), 1));
        p.drawRoundedRect(r, 3, 3);
    }
};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QWidget* makePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new GradientPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setFont(designFont(QStringLiteral("Segoe UI"), 12, QStringLiteral("Liberation Sans")));
    return panel;
}

// A label sized to its text at its place, never narrower than designed; word-wrapped labels
// keep their width and grow in height as far as the next control allows.
void fitLabel(QLabel* label, int maxHeight = 0) {
    if (label->wordWrap()) {
        const int h = label->heightForWidth(label->width());
        label->resize(label->width(), std::min(std::max(h, label->height()), maxHeight));
        return;
    }
    const QSize hint = label->sizeHint();
    label->resize(std::max(hint.width(), label->width()), std::max(hint.height(), label->height()));
}

} // namespace

TVersionForm::TVersionForm(QWidget* parent) : QDialog(parent), m_outerHeight(HeightWithMessage) {
    setObjectName(QStringLiteral("VersionForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("A New Software Version is Available ..."));
    setFont(designFont(QStringLiteral("Tahoma"), 11, QStringLiteral("Liberation Sans")));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedSize(ClientWidth, DesignClientHeight);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    CloseBtn = new QPushButton(QStringLiteral("Close"), Panel2);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                       style()->standardIcon(QStyle::SP_DialogCloseButton)));
    CloseBtn->resize(75, 30);
    CloseBtn->setProperty("look", QStringLiteral("silver")); // the program's style sheet draws it
    CloseBtn->setAutoDefault(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    W7Panel1 = makePanel(Panel1, "W7Panel1", QRect(8, 11, 417, 65));
    Label1 = makeLabel(W7Panel1, "Label1", QStringLiteral("The Clipwright New Version Alert"),
                       QRect(21, 22, 371, 23));
    QFont titleFont = designFont(QStringLiteral("Arial"), 19, QStringLiteral("Liberation Sans"));
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleFont.setStyleStrategy(QFont::PreferAntialias);
    Label1->setFont(titleFont);
    Label1->setStyleSheet(QStringLiteral("color: black;"));

    W7Panel2 = makePanel(Panel1, "W7Panel2", QRect(8, 87, 417, 177));
    InfoLabel = makeLabel(W7Panel2, "InfoLabel",
                          QStringLiteral("There is a new version update available for download. "
                                         "Click the link below to learn how to download and "
                                         "install the latest version."),
                          QRect(36, 28, 345, 30));
    InfoLabel->setWordWrap(true);
    InfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitLabel(InfoLabel, 76 - 2 - 28);
    InstalledLabel = makeLabel(W7Panel2, "InstalledLabel", QStringLiteral("Installed Version:"),
                               QRect(60, 76, 89, 15));
    AvailableLabel = makeLabel(W7Panel2, "AvailableLabel", QStringLiteral("Available Version: "),
                               QRect(56, 100, 96, 15));
    VersionsLabel =
        makeLabel(W7Panel2, "VersionsLabel",
                  QStringLiteral("Click Here to Close Software and go to the  Download Page"),
                  QRect(40, 138, 341, 13));
    QFont linkFont =
        designFont(QStringLiteral("MS Sans Serif"), 11, QStringLiteral("Liberation Sans"));
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    VersionsLabel->setFont(linkFont);
    VersionsLabel->setStyleSheet(QStringLiteral("QLabel { color: blue; background: transparent; }"
                                                "QLabel:focus { background: #d6e4f7; }"));
    VersionsLabel->setCursor(Qt::PointingHandCursor);
    // Reached with Tab and followed with Enter or the space bar, as a click does.
    VersionsLabel->setFocusPolicy(Qt::StrongFocus);
    VersionsLabel->installEventFilter(this);
    for (QLabel* label : {InstalledLabel, AvailableLabel, VersionsLabel})
        fitLabel(label);

    MessagePanel = makePanel(Panel1, "MessagePanel", QRect(8, 275, 417, 177));
    MessageLabel = new cw::MessageView(MessagePanel);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setGeometry(10, 10, 397, 156);
    MessageLabel->setStyleSheet(QStringLiteral(
        "cw--MessageView { border: 1px solid white; background: transparent; padding: 2px; }"));
    MessageLabel->viewport()->setAutoFillBackground(false);
    // No caption of its own: a screen reader announces it by this name, then reads it.
    MessageLabel->setAccessibleName(QStringLiteral("Message"));

    m_messageFetch = new cw::BackgroundFetch(this);
    connect(m_messageFetch, &cw::BackgroundFetch::finished, this, &TVersionForm::MessageAnswered);
    connect(CloseBtn, &QPushButton::clicked, this, &TVersionForm::CloseBtnClick);
    connect(MessageLabel, &cw::MessageView::linkActivated, this,
            &TVersionForm::MessageLabelLinkClick);

    setTabOrder(CloseBtn, VersionsLabel);
    setTabOrder(VersionsLabel, MessageLabel);
    cw::NameControls(this);

    resizeEvent(nullptr);
}

void TVersionForm::setSoftVersion(const QString& SOFTVERSION) {
    m_softVersion = SOFTVERSION;
}
void TVersionForm::setCheckedVersion(const QString& SOFTCHECKEDVERSION) {
    m_checkedVersion = SOFTCHECKEDVERSION;
}
void TVersionForm::setVersionMessageURL(const QString& url) {
    m_versionMessageURL = url;
}
void TVersionForm::setDownloadURL(const QString& url) {
    m_downloadURL = url;
}
void TVersionForm::setMainCaption(const QString& caption) {
    m_mainCaption = caption;
}
TVersionForm::~TVersionForm() = default;

void TVersionForm::setDialogs(cw::UserDialogs* dialogs) {
    m_dialogs = dialogs;
}

cw::UserDialogs& TVersionForm::dialogs() {
    if (m_dialogs)
        return *m_dialogs;
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<cw::QtUserDialogs>();
    return *m_ownDialogs;
}

void TVersionForm::setMessageAnswer(const QString& answer) {
    m_messageAnswer = answer;
}

void TVersionForm::ShowWhenReady() {
    if (isVisible() || m_messageFetch->isRunning())
        return;
    m_messageFetch->get(cw::VersionRequestURL(m_versionMessageURL));
}

void TVersionForm::MessageAnswered(const QString&, int status, const QString& body) {
    setMessageAnswer(status >= 200 && status <= 299 ? body : QString());
    exec();
    emit Closed();
}

void TVersionForm::setVisible(bool visible) {
    // The height is set before the dialog is placed and drawn, so that it comes up centred at
    // its final size.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TVersionForm::FormShow() {
    InstalledLabel->setText(QStringLiteral("Installed Version: ") + m_softVersion);
    AvailableLabel->setText(QStringLiteral("Available Version: ") + m_checkedVersion);
    fitLabel(InstalledLabel);
    fitLabel(AvailableLabel);
    const QString msg = cw::TrimControl(m_messageAnswer);
    if (!msg.isEmpty())
        VersionMessage(msg, QStringLiteral("show"));
    else
        VersionMessage(QString(), QStringLiteral("hide"));
}

void TVersionForm::VersionMessage(const QString& msg, const QString& dis) {
    if (dis == QLatin1String("show")) {
        MessageLabel->setMessage(msg);
        MessageLabel->setVisible(true);
        MessagePanel->setVisible(true);
        m_outerHeight = HeightWithMessage;
    } else {
        MessageLabel->setVisible(false);
        MessageLabel->repaint();
        // Where the window system draws no title bar, the short window's client area reaches a
        // little into the message panel; hidden, no stray piece of its frame shows.
        MessagePanel->setVisible(false);
        m_outerHeight = HeightWithoutMessage;
    }
    applyOuterHeight();
}

void TVersionForm::VersionsLabelClick() {
    // When nothing opened, the program stays, with everything the user typed.
    if (!dialogs().ShowWebpage(this, m_downloadURL + QStringLiteral("?ver=") + m_softVersion +
                                         QStringLiteral("&title=") + mainCaption()))
        return;
    // Ends the event loops (the modal one included) without closing any window, so the main
    // window's close step, which writes the settings file, does not run.
    QCoreApplication::exit(0);
}

void TVersionForm::CloseBtnClick() {
    close();
}

void TVersionForm::MessageLabelLinkClick(const QString& target) {
    // Web pages and mail only: a message from the network must not open local files, shares or
    // scripts through the desktop.
    const QString scheme = QUrl(target).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        dialogs().ShowWebpage(this, target);
}

bool TVersionForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VersionsLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton &&
            VersionsLabel->rect().contains(e->position().toPoint()))
            VersionsLabelClick();
        return true;
    }
    if (watched == VersionsLabel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            VersionsLabelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TVersionForm::resizeEvent(QResizeEvent* event) {
    // Panel2 is docked to the bottom with the button at its right; Panel1 takes the rest.
    Panel2->setGeometry(0, height() - CloseStripHeight, width(), CloseStripHeight);
    CloseBtn->move(Panel2->width() - 8 - CloseBtn->width(), 4);
    Panel1->setGeometry(0, 0, width(), height() - CloseStripHeight);
    if (event)
        QDialog::resizeEvent(event);
}

void TVersionForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    applyOuterHeight();
}

void TVersionForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    applyOuterHeight();
}

void TVersionForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A window manager's frame becomes known only after the window is first mapped; by the
    // time the window is activated it is.
    if (event->type() == QEvent::ActivationChange)
        applyOuterHeight();
}

void TVersionForm::applyOuterHeight() {
    // Qt sizes the client area; the title bar and borders that a window manager adds are the
    // difference between the frame and the client geometry. Before the dialog has been mapped
    // that difference is not known yet, so the main window's serves as the estimate; resizing
    // after the window manager has placed the dialog would make it jump.
    int decoration = std::max(0, frameGeometry().height() - geometry().height());
    if (decoration == 0 && parentWidget()) {
        const QWidget* owner = parentWidget()->window();
        decoration = std::max(0, owner->frameGeometry().height() - owner->geometry().height());
    }
    const int client = std::max(1, m_outerHeight - decoration);
    if (client != height())
        setFixedSize(ClientWidth, client);
}

QString TVersionForm::mainCaption() const {
    if (!m_mainCaption.isEmpty() || !parentWidget())
        return m_mainCaption;
    return parentWidget()->window()->windowTitle();
}
