/*
 * Maps common errno values to translated texts and falls back to the system's strerror text for
 * every other value.
 */
#include "systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QCoreApplication::translate("SystemError", "No space left on device");
    case EDQUOT:
        return QCoreApplication::translate("SystemError", "Disk quota exceeded");
    case ENOENT:
        return QCoreApplication::translate("SystemError", "No such file or directory");
    case EACCES:
    // Both codes give "Permission denied", so the text cannot tell them apart.
    case EPERM:
        return QCoreApplication::translate("SystemError", "Permission denied");
    case EROFS:
        return QCoreApplication::translate("SystemError", "Read-only file system");
    case EISDIR:
        return QCoreApplication::translate("SystemError", "Is a directory");
    case ENOTDIR:
        return QCoreApplication::translate("SystemError", "Not a directory");
    case ELOOP:
        return QCoreApplication::translate("SystemError", "Too many levels of symbolic links");
    case EIO:
        return QCoreApplication::translate("SystemError", "Input/output error");
    case EFBIG:
        return QCoreApplication::translate("SystemError", "File too large");
    default:
        // The system's text is in the locale's encoding, hence fromLocal8Bit; strerror may reuse
        // its buffer, so the text is copied into the QString at once.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}
