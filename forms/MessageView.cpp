#include "MessageView.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace cw {

namespace {

// A document that hands out no resource: Qt's own would read any local file a message names
// (a device without end, a FIFO, a private picture).
class NoResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Qt loads a picture straight from its file when the document has none to give, so the
// pictures themselves go, before the document is ever laid out.
void RemovePictures(QTextDocument& doc) {
    QList<std::pair<int, int>> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length()});
        }
    }
    QTextCursor cursor(&doc);
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

MessageView::MessageView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setDocument(new NoResourceDocument(this));
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& target) { emit linkActivated(target.toString()); });
}

void MessageView::setMessage(const QString& message) {
    m_message = message;
    // Parsed in a document that has no layout yet, so that nothing is measured (and no picture
    // looked for) before the pictures are gone.
    auto* doc = new NoResourceDocument(this);
    doc->setDefaultFont(font());
    static const QRegularExpression tag(QStringLiteral("<[A-Za-z!/][^>]*>"));
    if (message.contains(tag))
        doc->setHtml(message);
    else
        doc->setPlainText(message);
    RemovePictures(*doc);
    QTextDocument* old = document();
    setDocument(doc);
    if (old && old->parent() == this)
        old->deleteLater();
}

QVariant MessageView::loadResource(int, const QUrl&) {
    return {};
}

} // namespace cw
