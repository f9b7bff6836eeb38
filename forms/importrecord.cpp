/*
 * Turns an import record into JSON and back, so that the record saved beside the kept photos can
 * later be read to undo that import; only a document whose root is an object with a "photos" array
 * is accepted on reading.
 */
#include "importrecord.h"

#include "base/exception.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray ImportRecord::toJson() const
{
    QJsonArray list;
    for (const Entry &e : entries) {
        // The digest is stored as hex text, since JSON has no bytes; fromJson decodes it back.
        list.append(QJsonObject{{QStringLiteral("file"), e.file},
                                {QStringLiteral("kept"), e.kept},
                                {QStringLiteral("student"), e.student},
                                {QStringLiteral("document"), e.document},
                                {QStringLiteral("oldId"), e.oldId},
                                {QStringLiteral("newId"), e.newId},
                                {QStringLiteral("sha256"), QString::fromLatin1(e.sha256.toHex())}});
    }
    const QJsonObject root{{QStringLiteral("when"), when.toString(Qt::ISODate)}, {QStringLiteral("photos"), list}};
    return QJsonDocument(root).toJson();
}

ImportRecord ImportRecord::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Only the top level is checked: an entry that is not an object, or lacks a key, still loads,
    // with empty fields.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(QStringLiteral("photos")).isArray())
        throw Exception(QCoreApplication::translate("ImportRecord", "The record of the last photo import is damaged"));
    ImportRecord record;
    const QJsonObject root = document.object();
    // A missing or unreadable time leaves 'when' invalid rather than failing.
    record.when = QDateTime::fromString(root.value(QStringLiteral("when")).toString(), Qt::ISODate);
    for (const QJsonValue &value : root.value(QStringLiteral("photos")).toArray()) {
        const QJsonObject o = value.toObject();
        const auto text = [&o](const char *key) { return o.value(QLatin1String(key)).toString(); };
        // The values follow the declaration order of Entry's fields.
        record.entries.append({text("file"), text("kept"), text("student"), text("document"), text("oldId"),
                               text("newId"), QByteArray::fromHex(text("sha256").toLatin1())});
    }
    return record;
}

QString ImportRecord::fileName()
{
    // A fixed name, so each import's record replaces the one before.
    return QStringLiteral("ultima-importacion.json");
}
