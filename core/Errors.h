#pragma once

#include <QString>
#include <stdexcept>

namespace cw {

// An error whose message is shown to the user as it stands (the standard error box,
// or stderr of the command-line generator).
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A text that should have been a number or a colour and is not.
class ConversionError : public UserError {
public:
    using UserError::UserError;
};

// A file that could not be opened, read, written or created.
class FileError : public UserError {
public:
    using UserError::UserError;
};

} // namespace cw
