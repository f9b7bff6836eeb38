#pragma once

#include "tableheader.h"

#include <QString>
#include <QVariant>

class BlobFile;
class CodePage;

// Field values to and from their bytes in a record. Blank fields are all zero bytes.
namespace paradox {

bool isNull(const TableField &field, const char *record);

// The value of the field in the record (see Record for the types); blob values are read
// from 'blobs'. A blank field gives an invalid QVariant.
QVariant decodeValue(const TableField &field, const char *record, const CodePage &codePage, const BlobFile &blobs);

// What the grid and the report show for the field; needs no blob file.
QString displayText(const TableField &field, const char *record, const CodePage &codePage);

// Writes 'value' into the field's bytes of 'record'. Throws EDatabaseError (or
// EConvertError for a character the code page cannot hold) when the field cannot take
// the value; the record is then unchanged. Blob fields only take a null value here.
void encodeValue(const TableField &field, const QVariant &value, const CodePage &codePage, char *record);

// Stored bytes of whole numbers and doubles, as the filter compares them.
void encodeInteger(char *out, int size, qint64 value);
void encodeDouble(char *out, double value);
double decodeDouble(const char *in);

} // namespace paradox
