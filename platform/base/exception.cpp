/*
 * Builds the exception objects and keeps a UTF-8 copy of the message for what().
 */
#include "exception.h"

Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{}

EFOpenError::EFOpenError(QString message, QString reason, bool missing)
    : Exception(std::move(message)), m_reason(std::move(reason)), m_missing(missing)
{}
