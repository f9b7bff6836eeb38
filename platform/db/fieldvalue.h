#pragma once

#include "data/fielddef.h"

#include <QString>
#include <QVariant>

// Conversions between what code or an operator assigns to a field and the value the
// field holds (the QVariant kinds listed in fielddef.h). Every refusal is an
// EConvertError naming the value and the field.
namespace FieldValue {

// A text typed or assigned; an empty text is a null value.
QVariant fromText(const FieldDef &def, const QString &text);
// A whole number; for an Alpha field its decimal text.
QVariant fromInteger(const FieldDef &def, qint64 value);
// Any value: texts go through fromText, whole numbers through fromInteger, the rest
// must already be of the field's kind. An invalid QVariant is a null value.
QVariant fromVariant(const FieldDef &def, const QVariant &value);

// The text of a value held in an edit buffer, as the field shows it; empty for a null.
QString toText(const FieldDef &def, const QVariant &value);

} // namespace FieldValue
