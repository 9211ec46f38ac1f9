#pragma once

#include <QTextBrowser>

namespace cw {

// Shows a short message that came from the network: HTML is rendered, a plain text is shown as
// it stands, a long one scrolls. Nothing the message names is ever loaded, neither files nor
// network addresses: pictures are left out, style sheets and backgrounds are not fetched. A
// click on a link emits linkActivated with its target; nothing is opened here.
class MessageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MessageView(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    // The message as given.
    QString message() const { return m_message; }

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void linkActivated(const QString& target);

private:
    QString m_message;
};

} // namespace cw
