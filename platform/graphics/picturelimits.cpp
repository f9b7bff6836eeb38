/*
 * Enforces the pixel limit and turns computed lengths into bounded pixel counts.
 */
#include "picturelimits.h"

#include "base/exception.h"

#include <QCoreApplication>
#include <climits>
#include <cmath>

void checkPictureSize(qint64 width, qint64 height)
{
    // A non-positive side passes unchecked.
    if (width > 0 && height > 0 && width * height > MaxPicturePixels)
        throw EInvalidGraphic(
            QCoreApplication::translate("TPicture", "Picture is too large (%1 x %2 pixels)").arg(width).arg(height));
}

int toPixels(double length)
{
    // NaN, zero and negatives give 0; huge values INT_MAX.
    if (!(length > 0))
        return 0;
    if (length >= double(INT_MAX))
        return INT_MAX;
    return int(std::lround(length));
}
