#include "layoutloader.h"

#include "base/boundedfile.h"
#include "base/exception.h"
#include "tqrband.h"
#include "tqrdbtext.h"
#include "tqrimage.h"
#include "tqrlabel.h"
#include "tqrshape.h"
#include "tquickrep.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// A card layout names a few dozen elements in some kilobytes.
constexpr qint64 MaxLayoutFileBytes = 4 << 20;

class LayoutError {
public:
    explicit LayoutError(QString what) : message(std::move(what)) {}
    QString message;
};

QJsonObject object(const QJsonObject &parent, const char *key)
{
    const QJsonValue v = parent.value(QLatin1String(key));
    if (!v.isObject())
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "\"%1\" is missing or not an object").arg(QLatin1String(key)));
    return v.toObject();
}

double number(const QJsonObject &parent, const char *key)
{
    const QJsonValue v = parent.value(QLatin1String(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "\"%1\" is missing or not a number").arg(QLatin1String(key)));
    return v.toDouble();
}

Distance length(const QJsonObject &parent, const char *key)
{
    const double mm = number(parent, key);
    if (mm < 0)
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "\"%1\" is negative").arg(QLatin1String(key)));
    return Distance::mm(mm);
}

bool flag(const QJsonObject &parent, const char *key, bool fallback)
{
    const QJsonValue v = parent.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "\"%1\" is not true or false").arg(QLatin1String(key)));
    return v.toBool();
}

QString text(const QJsonObject &parent, const char *key)
{
    const QJsonValue v = parent.value(QLatin1String(key));
    if (!v.isUndefined() && !v.isString())
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "\"%1\" is not a text").arg(QLatin1String(key)));
    return v.toString();
}

QColor colour(const QJsonObject &parent, const char *key, const QColor &fallback)
{
    const QString name = text(parent, key);
    if (name.isEmpty())
        return fallback;
    QColor c = QColor::fromString(name);
    if (!c.isValid())
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "\"%1\" is not a colour: %2").arg(QLatin1String(key), name));
    return c;
}

// The family is installed, or stands for one that is (Arial drawn as its metric twin).
bool fontKnown(const QString &family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    const QStringList substitutes = QFont::substitutes(family);
    return std::any_of(substitutes.cbegin(), substitutes.cend(),
                       [](const QString &s) { return QFontDatabase::hasFamily(s); });
}

// Where in the file a parse error is, as line and column.
QString placeOf(const QByteArray &bytes, int offset)
{
    const QByteArray before = bytes.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(offset - (before.lastIndexOf('\n') + 1)) + 1;
    return QCoreApplication::translate("LayoutLoader", "line %1, column %2").arg(line).arg(column);
}

QFont font(const QJsonObject &entry, const QFont &fallback)
{
    QFont f(fallback);
    const QString family = text(entry, "family");
    if (!family.isEmpty()) {
        if (!fontKnown(family))
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "unknown font \"%1\"").arg(family));
        f.setFamily(family);
    }
    if (entry.contains(QLatin1String("size"))) {
        const double size = number(entry, "size");
        if (size <= 0)
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "font size %1 is not positive").arg(size));
        f.setPointSizeF(size);
    }
    f.setBold(flag(entry, "bold", false));
    f.setItalic(flag(entry, "italic", false));
    return f;
}

RectMm box(const QJsonObject &element)
{
    const QJsonObject b = object(element, "box");
    return {length(b, "left"), length(b, "top"), length(b, "width"), length(b, "height")};
}

QMetaMethod hook(const QString &name, QObject *target)
{
    if (!target)
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "print handler %1 without an object to call it on").arg(name));
    const QByteArray signature = name.toLatin1() + "(QObject*,QString&)";
    const int index = target->metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        throw LayoutError(
            QCoreApplication::translate("LayoutLoader", "%1 has no print handler %2(QObject *, QString &)")
                .arg(QString::fromLatin1(target->metaObject()->className()), name));
    return target->metaObject()->method(index);
}

TQRPrintable *textElement(const QJsonObject &entry, const QString &kind, const QFont &reportFont, QObject *hookTarget)
{
    TQRCustomLabel *label = nullptr;
    if (kind == QLatin1String("label")) {
        auto *l = new TQRLabel;
        l->setCaption(text(entry, "text"));
        label = l;
    } else {
        auto *f = new TQRDBText;
        f->setDataField(text(entry, "field"));
        label = f;
        if (f->dataField().isEmpty()) {
            delete f;
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "a field element without \"field\""));
        }
    }
    std::unique_ptr<TQRCustomLabel> owner(label);
    label->setFont(entry.contains(QLatin1String("font")) ? font(object(entry, "font"), reportFont) : reportFont);
    label->setAutoSize(flag(entry, "autoSize", true));
    label->setAutoStretch(flag(entry, "stretch", false));
    const QString hookName = text(entry, "onPrint");
    if (!hookName.isEmpty())
        label->setPrintHook(hookTarget, hook(hookName, hookTarget));
    return owner.release();
}

TQRPrintable *shapeElement(const QJsonObject &entry, double penDpi)
{
    auto shape = std::make_unique<TQRShape>();
    const QString kind = text(entry, "shape");
    if (kind == QLatin1String("horizontalLine"))
        shape->setShape(PlacedShape::HorizontalLine);
    else if (kind == QLatin1String("verticalLine"))
        shape->setShape(PlacedShape::VerticalLine);
    else if (kind == QLatin1String("rectangle") || kind.isEmpty())
        shape->setShape(PlacedShape::Rectangle);
    else
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "unknown shape \"%1\"").arg(kind));
    if (entry.contains(QLatin1String("pen"))) {
        const QJsonObject pen = object(entry, "pen");
        shape->setPenColor(colour(pen, "color", Qt::black));
        if (pen.contains(QLatin1String("width")))
            shape->setPenWidth(number(pen, "width"), penDpi);
    } else {
        shape->setPenWidth(1, penDpi);
    }
    shape->setBrushColor(colour(entry, "brush", Qt::white));
    return shape.release();
}

TQRPrintable *element(const QJsonObject &entry, const QFont &reportFont, double penDpi, QObject *hookTarget)
{
    const QString kind = text(entry, "kind");
    std::unique_ptr<TQRPrintable> e;
    if (kind == QLatin1String("label") || kind == QLatin1String("field")) {
        e.reset(textElement(entry, kind, reportFont, hookTarget));
    } else if (kind == QLatin1String("shape")) {
        e.reset(shapeElement(entry, penDpi));
    } else if (kind == QLatin1String("image")) {
        auto image = std::make_unique<TQRImage>();
        image->setStretch(flag(entry, "stretch", false));
        e = std::move(image);
    } else {
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "unknown element kind \"%1\"").arg(kind));
    }
    e->setBox(box(entry));
    e->setEnabled(flag(entry, "enabled", true));
    return e.release();
}

// "element 3 (QRLabel7)": the element's place in the list, counted from 1, and its name.
QString elementPlace(const QJsonValue &v, qsizetype index)
{
    const QString name = v.toObject().value(QLatin1String("name")).toString();
    if (name.isEmpty())
        return QCoreApplication::translate("LayoutLoader", "element %1").arg(index + 1);
    return QCoreApplication::translate("LayoutLoader", "element %1 (%2)").arg(index + 1).arg(name);
}

// One element of the band's list, with a name no element before it has.
TQRPrintable *namedElement(const QJsonValue &v, QSet<QString> &names, const QFont &reportFont, double penDpi,
                           QObject *hookTarget)
{
    if (!v.isObject())
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "an element is not an object"));
    const QString name = text(v.toObject(), "name");
    if (name.isEmpty())
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "an element without a name"));
    if (names.contains(name))
        throw LayoutError(QCoreApplication::translate("LayoutLoader", "two elements named %1").arg(name));
    TQRPrintable *e = element(v.toObject(), reportFont, penDpi, hookTarget);
    e->setObjectName(name);
    names.insert(name);
    return e;
}

} // namespace

void LayoutLoader::load(TQuickRep &report, const QString &path, QObject *hookTarget)
{
    QJsonParseError parseError;
    const QByteArray bytes = readRegularFile(path, MaxLayoutFileBytes);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    try {
        if (parseError.error != QJsonParseError::NoError)
            throw LayoutError(
                QStringLiteral("%1: %2").arg(placeOf(bytes, parseError.offset), parseError.errorString()));
        if (!doc.isObject())
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "the file does not hold one object"));
        const QJsonObject root = doc.object();

        PageSetup setup;
        const QJsonObject page = object(root, "page");
        setup.paperWidth = length(page, "width");
        setup.paperHeight = length(page, "height");
        const QString orientation = text(page, "orientation");
        if (orientation == QLatin1String("landscape"))
            setup.orientation = QPageLayout::Landscape;
        else if (orientation.isEmpty() || orientation == QLatin1String("portrait"))
            setup.orientation = QPageLayout::Portrait;
        else
            throw LayoutError(
                QCoreApplication::translate("LayoutLoader", "unknown orientation \"%1\"").arg(orientation));
        const QJsonObject margins = object(page, "margins");
        setup.marginTop = length(margins, "top");
        setup.marginBottom = length(margins, "bottom");
        setup.marginLeft = length(margins, "left");
        setup.marginRight = length(margins, "right");

        const QFont reportFont = font(object(root, "font"), QFont());
        const double penDpi = root.contains(QLatin1String("penWidthDpi")) ? number(root, "penWidthDpi") : 96.0;
        if (penDpi <= 0)
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "\"penWidthDpi\" is not positive"));

        const QJsonObject bandSpec = object(root, "band");
        const QJsonValue elements = bandSpec.value(QLatin1String("elements"));
        if (!elements.isArray())
            throw LayoutError(QCoreApplication::translate("LayoutLoader", "\"elements\" is missing or not a list"));

        const Distance bandHeight = length(bandSpec, "height");
        const Distance bandWidth = length(bandSpec, "width");
        QList<TQRPrintable *> built;
        QSet<QString> names;
        try {
            const QJsonArray list = elements.toArray();
            for (qsizetype i = 0; i < list.size(); ++i) {
                try {
                    built.append(namedElement(list.at(i), names, reportFont, penDpi, hookTarget));
                } catch (const LayoutError &error) {
                    throw LayoutError(QStringLiteral("%1: %2").arg(elementPlace(list.at(i), i), error.message));
                }
            }
        } catch (...) {
            qDeleteAll(built);
            throw;
        }

        report.setObjectName(text(root, "name"));
        report.setPageSetup(setup);
        report.setFont(reportFont);
        TQRBand *band = report.band();
        band->clear();
        band->setObjectName(text(bandSpec, "name"));
        band->setHeight(bandHeight);
        band->setWidth(bandWidth);
        for (TQRPrintable *e : built)
            band->addElement(e);
    } catch (const LayoutError &error) {
        throw EReportError(
            QCoreApplication::translate("TQuickRep", "The report layout %1 is not valid: %2").arg(path, error.message));
    }
}
