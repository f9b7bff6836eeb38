#pragma once

#include "fielddef.h"

#include <QString>
#include <QVariant>

// How a field's value reads as text: one form for the grid, the report and an edit
// buffer, whether the value comes from the table's bytes or from what was typed.
namespace FieldText {

// The text of 'value' (of the kind fielddef.h gives for 'type'); empty for a null. The
// blob kinds read as their label, whatever they hold.
QString of(FieldType type, const QVariant &value);

// What a blob kind reads as: "(Memo)", "(Graphic)", ...
QString blobLabel(FieldType type);

// The kinds whose value is a QByteArray: the blobs and Bytes.
bool holdsBytes(FieldType type);

} // namespace FieldText
