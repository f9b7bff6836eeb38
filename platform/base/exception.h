#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one base class of every failure the program reports to the operator.
// The message is the text shown in the error box (before the full-stop rule).
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a valid number ("'%s' is not a valid integer value").
class EConvertError : public Exception {
    using Exception::Exception;
};
// A table that cannot be opened, read or written; a key violation; a locked record.
class EDatabaseError : public Exception {
    using Exception::Exception;
};
// A file that cannot be opened ("Cannot open file %s"). Where it is known, reason() says
// why in the program's language ("it is not a regular file", "Permission denied"), and
// missing() tells a name that leads to nothing at all from a file that is there but
// cannot be read.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(QString message, QString reason = {}, bool missing = false);
    const QString &reason() const noexcept { return m_reason; }
    bool missing() const noexcept { return m_missing; }

private:
    QString m_reason;
    bool m_missing;
};
// A picture that cannot be loaded: unknown extension or a file of the wrong kind.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};
// A JPEG decoder failure ("JPEG error #%d").
class EJPEG : public EInvalidGraphic {
    using EInvalidGraphic::EInvalidGraphic;
};
// A failure of the report engine or the printer.
class EReportError : public Exception {
    using Exception::Exception;
};
