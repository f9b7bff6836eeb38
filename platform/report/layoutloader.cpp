/*
 * Reads a JSON card layout, checks every key and value, and fills a report with its page set-up,
 * default font, one band and that band's elements. Node wraps each JSON object with the key path
 * that leads to it, so each refusal throws a LayoutError naming the full key. elements() puts the
 * element's place in front of that message, and load() turns any LayoutError into an EReportError
 * naming the file. load() reads and checks the whole file before it touches the report, so a
 * refused file leaves the report as it was. Font families are looked up in the font database
 * through a process-wide cache.
 */
#include "layoutloader.h"

#include "barcodeelement.h"
#include "base/boundedfile.h"
#include "base/exception.h"
#include "base/textfile.h"
#include "data/tdataset.h"
#include "photoelement.h"
#include "reporttrace.h"
#include "tqrband.h"
#include "tqrdbtext.h"
#include "tqrimage.h"
#include "tqrlabel.h"
#include "tqrshape.h"
#include "tquickrep.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// A card layout names a few dozen elements in some kilobytes.
constexpr qint64 MaxLayoutFileBytes = 4 << 20;

// The signature of a print handler's arguments: (QObject *sender, QString &text).
const char *const HookArguments = "(QObject*,QString&)";

// Thrown only inside this loader. elements() catches it to add the element's place, and load()
// catches it to wrap it in an EReportError.
class LayoutError {
public:
    explicit LayoutError(QString what) : message(std::move(what)) {}
    QString message;
};

// An object of the layout file with the keys that lead to it from the top of the file
// or of an element ("page.margins", "box"), so that every refusal names its key in full.
class Node {
public:
    // The path is empty at the top of the file and for each element, so keys inside an element
    // read "box.height" and elements() adds which element it is.
    Node(QJsonObject json, QString path) : m_json(std::move(json)), m_path(std::move(path)) {}

    // "box.height" for "height" in the box.
    QString key(const char *name) const
    {
        return m_path.isEmpty() ? QString(QLatin1String(name))
                                : QString(m_path + QLatin1Char('.') + QLatin1String(name));
    }
    QJsonValue value(const char *name) const { return m_json.value(QLatin1String(name)); }
    bool has(const char *name) const { return m_json.contains(QLatin1String(name)); }

    // Never returns. Callers rely on this: element() uses its pointer after the refusing branch,
    // and hook() reads method(index) after the index < 0 branch.
    [[noreturn]] void refuse(const char *name, const QString &problem) const
    {
        throw LayoutError(QStringLiteral("\"%1\": %2").arg(key(name), problem));
    }

    // A misspelt key would otherwise leave its setting at the default without a word.
    void onlyKeys(std::initializer_list<const char *> known) const
    {
        // Stops at the first unknown key in the object's order. For example, "box.depth" gives:
        // unknown key; the keys here are left, top, width, height.
        for (auto it = m_json.constBegin(); it != m_json.constEnd(); ++it) {
            const bool isKnown =
                std::any_of(known.begin(), known.end(), [&](const char *k) { return it.key() == QLatin1String(k); });
            if (isKnown)
                continue;
            QStringList names;
            for (const char *k : known)
                names << QLatin1String(k);
            const QString place = m_path.isEmpty() ? it.key() : m_path + QLatin1Char('.') + it.key();
            throw LayoutError(
                QStringLiteral("\"%1\": %2")
                    .arg(place,
                         LayoutLoader::tr("unknown key; the keys here are %1").arg(names.join(QStringLiteral(", ")))));
        }
    }

    Node object(const char *name) const
    {
        const QJsonValue v = value(name);
        // A missing key, null, an array or a scalar are all refused.
        if (!v.isObject())
            refuse(name, LayoutLoader::tr("missing or not an object"));
        return Node(v.toObject(), key(name));
    }

    double number(const char *name) const
    {
        const QJsonValue v = value(name);
        // A JSON integer passes too, since QJsonValue holds every JSON number as a double. A
        // missing key is refused in the same way as a wrong type.
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            refuse(name, LayoutLoader::tr("missing or not a number"));
        return v.toDouble();
    }

    // A number of millimetres, or of other units where no length can be negative.
    double nonNegative(const char *name) const
    {
        // Zero passes here, unlike in positive().
        const double n = number(name);
        if (n < 0)
            refuse(name, LayoutLoader::tr("negative"));
        return n;
    }

    double positive(const char *name) const
    {
        const double n = number(name);
        if (n <= 0)
            refuse(name, LayoutLoader::tr("must be more than 0"));
        return n;
    }

    // Distance::mm of a non-negative number, so a box's left or width may be 0.
    Distance length(const char *name) const { return Distance::mm(nonNegative(name)); }

    bool flag(const char *name, bool fallback) const
    {
        const QJsonValue v = value(name);
        // Only a missing key gives the fallback. An explicit null, like a number or a text, is
        // refused.
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            refuse(name, LayoutLoader::tr("not true or false"));
        return v.toBool();
    }

    QString text(const char *name) const
    {
        const QJsonValue v = value(name);
        // A missing key yields an empty string, so callers treat an empty text and an absent one
        // alike.
        if (!v.isUndefined() && !v.isString())
            refuse(name, LayoutLoader::tr("not a text"));
        return v.toString();
    }

    QColor colour(const char *name, const QColor &fallback) const
    {
        const QString written = text(name);
        // Both absent and empty give the fallback. Any other text must be a form that
        // QColor::fromString accepts, such as a colour name or a #-form.
        if (written.isEmpty())
            return fallback;
        QColor c = QColor::fromString(written);
        if (!c.isValid())
            refuse(name, LayoutLoader::tr("not a colour: %1").arg(written));
        return c;
    }

private:
    QJsonObject m_json;
    QString m_path;
};

// The family is installed, or stands for one that is (Arial drawn as its metric twin).
bool fontInstalled(const QString &family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    // A family that is not installed is still accepted when one of the substitutes Qt has for it
    // is installed.
    const QStringList substitutes = QFont::substitutes(family);
    return std::any_of(substitutes.cbegin(), substitutes.cend(),
                       [](const QString &s) { return QFontDatabase::hasFamily(s); });
}

// fontInstalled(), asked of the font database once for each family found while it
// holds the same fonts: every element of a card names one of a few families, and each
// question goes through fontconfig's substitutions. A family not found is asked again
// (a substitution may have been set since).
bool fontKnown(const QString &family)
{
    // Shared by every load in the process. It holds only families that were found, so a missing
    // family is looked up again on every call.
    static QSet<QString> known;
    // Connects once, at the first call. When no QGuiApplication exists at that moment, the cache
    // is never cleared.
    static const bool forgetsOnChange = [] {
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { known.clear(); });
        return true;
    }();
    Q_UNUSED(forgetsOnChange);
    if (known.contains(family))
        return true;
    if (!fontInstalled(family))
        return false;
    known.insert(family);
    return true;
}

// Where in the text a parse error is, as line and column (in characters).
QString placeOf(const QByteArray &utf8, int offset)
{
    const QByteArray before = utf8.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
    return LayoutLoader::tr("line %1, column %2").arg(line).arg(column);
}

QFont font(const Node &entry, const QFont &fallback)
{
    entry.onlyKeys({"family", "size", "bold", "italic"});
    // Family and size default to the fallback's. Bold and italic do not: when absent they are set
    // off, even if the fallback is bold.
    QFont f(fallback);
    const QString family = entry.text("family");
    if (!family.isEmpty()) {
        if (!fontKnown(family))
            entry.refuse("family", LayoutLoader::tr("unknown font \"%1\"").arg(family));
        f.setFamily(family);
    }
    // The size is set only when the key is present, and then it must be above 0 points.
    if (entry.has("size"))
        f.setPointSizeF(entry.positive("size"));
    f.setBold(entry.flag("bold", false));
    f.setItalic(entry.flag("italic", false));
    return f;
}

// A box of no height would print nothing, or stack what follows it on top of it.
RectMm box(const Node &element)
{
    const Node b = element.object("box");
    b.onlyKeys({"left", "top", "width", "height"});
    // Left, top and width may be 0; height must be above 0.
    return {b.length("left"), b.length("top"), b.length("width"), Distance::mm(b.positive("height"))};
}

// The print handlers of the target, in the order it declares them.
QStringList hooksOf(const QObject &target)
{
    QStringList names;
    // methodCount and method() include the methods of the target's base classes, so inherited
    // handlers are listed too.
    const QMetaObject *meta = target.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // A signature looks like "fillName(QObject*,QString&)", so matching on its end picks every
        // method with the hook's arguments, whatever its name.
        if (method.methodSignature().endsWith(HookArguments))
            names << QString::fromLatin1(method.name());
    }
    return names;
}

QMetaMethod hook(const Node &entry, QObject *target)
{
    const QString name = entry.text("onPrint");
    // Reached only when an onPrint name was given, so a missing target is refused only for
    // elements that ask for a handler.
    if (!target)
        entry.refuse("onPrint", LayoutLoader::tr("no object to call the print handler %1 on").arg(name));
    // The name and HookArguments together form a full signature in the normalized form that
    // indexOfMethod looks up.
    const QByteArray signature = name.toLatin1() + HookArguments;
    const int index = target->metaObject()->indexOfMethod(signature.constData());
    if (index < 0) {
        const QStringList known = hooksOf(*target);
        entry.refuse("onPrint", known.isEmpty()
                                    ? LayoutLoader::tr("unknown print handler %1; there are none").arg(name)
                                    : LayoutLoader::tr("unknown print handler %1; the print handlers are %2")
                                          .arg(name, known.join(QStringLiteral(", "))));
    }
    return target->metaObject()->method(index);
}

// The field a field element prints, which the report's data set must have.
QString fieldName(const Node &entry, const TDataSet *data)
{
    const QString field = entry.text("field");
    if (field.isEmpty())
        entry.refuse("field", LayoutLoader::tr("missing"));
    // Without a data set, any non-empty field name passes; it is checked only when the report has
    // one.
    if (data && !data->hasField(field)) {
        entry.refuse("field", data->objectName().isEmpty()
                                  ? LayoutLoader::tr("the report's data has no field %1").arg(field)
                                  : LayoutLoader::tr("%1 has no field %2").arg(data->objectName(), field));
    }
    return field;
}

// Settings read once from the top of the file and passed to every element builder. reportFont is
// where each text element's font starts, penDpi turns pen widths into lengths, and hookTarget and
// data may be null.
struct Context {
    QFont reportFont;
    double penDpi = 96;
    QObject *hookTarget = nullptr;
    const TDataSet *data = nullptr;
};

std::unique_ptr<TQRPrintable> textElement(const Node &entry, const QString &kind, const Context &context)
{
    std::unique_ptr<TQRCustomLabel> label;
    // element() calls this only for "label" or "field", so the else branch builds a field. Only a
    // label takes "text" and only a field takes "field".
    if (kind == QLatin1String("label")) {
        entry.onlyKeys({"name", "kind", "box", "enabled", "text", "font", "autoSize", "stretch", "onPrint"});
        auto l = std::make_unique<TQRLabel>();
        l->setCaption(entry.text("text"));
        label = std::move(l);
    } else {
        entry.onlyKeys({"name", "kind", "box", "enabled", "field", "font", "autoSize", "stretch", "onPrint"});
        auto f = std::make_unique<TQRDBText>();
        f->setDataField(fieldName(entry, context.data));
        label = std::move(f);
    }
    label->setFont(entry.has("font") ? font(entry.object("font"), context.reportFont) : context.reportFont);
    // autoSize is on unless the file turns it off; stretch is off unless turned on.
    label->setAutoSize(entry.flag("autoSize", true));
    label->setAutoStretch(entry.flag("stretch", false));
    // An absent or empty onPrint sets no handler and does not look up hook().
    if (!entry.text("onPrint").isEmpty())
        label->setPrintHook(context.hookTarget, hook(entry, context.hookTarget));
    return label;
}

std::unique_ptr<TQRPrintable> shapeElement(const Node &entry, const Context &context)
{
    entry.onlyKeys({"name", "kind", "box", "enabled", "shape", "pen", "brush"});
    auto shape = std::make_unique<TQRShape>();
    const QString kind = entry.text("shape");
    if (kind == QLatin1String("horizontalLine"))
        shape->setShape(PlacedShape::HorizontalLine);
    else if (kind == QLatin1String("verticalLine"))
        shape->setShape(PlacedShape::VerticalLine);
    else if (kind == QLatin1String("rectangle") || kind.isEmpty())
        shape->setShape(PlacedShape::Rectangle);
    else
        entry.refuse("shape", LayoutLoader::tr("unknown shape \"%1\"").arg(kind));
    // A pen without a width sets only its colour. Without a pen object the width is 1 pixel at
    // penDpi.
    if (entry.has("pen")) {
        const Node pen = entry.object("pen");
        pen.onlyKeys({"color", "width"});
        shape->setPenColor(pen.colour("color", Qt::black));
        if (pen.has("width"))
            shape->setPenWidth(pen.nonNegative("width"), context.penDpi);
    } else {
        shape->setPenWidth(1, context.penDpi);
    }
    // Absent or empty gives a white brush.
    shape->setBrushColor(entry.colour("brush", Qt::white));
    return shape;
}

std::unique_ptr<TQRPrintable> photoElement(const Node &entry, const Context &context)
{
    entry.onlyKeys({"name", "kind", "box", "enabled", "field"});
    auto photo = std::make_unique<PhotoElement>();
    photo->setDataField(fieldName(entry, context.data));
    return photo;
}

std::unique_ptr<TQRPrintable> barcodeElement(const Node &entry, const Context &context)
{
    entry.onlyKeys({"name", "kind", "box", "enabled", "symbology", "field"});
    auto code = std::make_unique<BarcodeElement>();
    const QString symbology = entry.text("symbology");
    // A symbology must be given; there is no default.
    if (symbology == QLatin1String("qr"))
        code->setSymbology(BarcodeElement::QrCode);
    else if (symbology == QLatin1String("code128"))
        code->setSymbology(BarcodeElement::Code128);
    else
        entry.refuse("symbology",
                     symbology.isEmpty()
                         ? LayoutLoader::tr("missing; it is qr or code128")
                         : LayoutLoader::tr("unknown symbology \"%1\"; it is qr or code128").arg(symbology));
    code->setDataField(fieldName(entry, context.data));
    return code;
}

std::unique_ptr<TQRPrintable> element(const Node &entry, const Context &context)
{
    // A missing kind reads as "" and is refused below as an unknown element kind "".
    const QString kind = entry.text("kind");
    std::unique_ptr<TQRPrintable> e;
    if (kind == QLatin1String("label") || kind == QLatin1String("field")) {
        e = textElement(entry, kind, context);
    } else if (kind == QLatin1String("shape")) {
        e = shapeElement(entry, context);
    } else if (kind == QLatin1String("image")) {
        // Images need no builder of their own: besides the common keys they take only "stretch".
        entry.onlyKeys({"name", "kind", "box", "enabled", "stretch"});
        auto image = std::make_unique<TQRImage>();
        image->setStretch(entry.flag("stretch", false));
        e = std::move(image);
    } else if (kind == QLatin1String("photo")) {
        e = photoElement(entry, context);
    } else if (kind == QLatin1String("barcode")) {
        e = barcodeElement(entry, context);
    } else {
        entry.refuse("kind", LayoutLoader::tr("unknown element kind \"%1\"").arg(kind));
    }
    // Read after the kind's own checks, so an unknown key is reported before a bad box.
    e->setBox(box(entry));
    e->setEnabled(entry.flag("enabled", true));
    return e;
}

// "element 3 (QRLabel7)": the element's place in the list, counted from 1, and its name.
QString elementPlace(const QJsonValue &v, qsizetype index)
{
    // Read straight from the JSON rather than through Node, since this element may be the one
    // refused for its name. A name that is not a text gives just "element 3".
    const QString name = v.toObject().value(QLatin1String("name")).toString();
    if (name.isEmpty())
        return LayoutLoader::tr("element %1").arg(index + 1);
    return LayoutLoader::tr("element %1 (%2)").arg(index + 1).arg(name);
}

// The elements of the band, in drawing order, each with a name no other has.
std::vector<std::unique_ptr<TQRPrintable>> elements(const Node &band, const Context &context)
{
    const QJsonValue list = band.value("elements");
    if (!list.isArray())
        band.refuse("elements", LayoutLoader::tr("missing or not a list"));
    const QJsonArray entries = list.toArray();
    std::vector<std::unique_ptr<TQRPrintable>> built;
    // Remembers the first index of each name, so a duplicate can name the element it clashes with.
    QHash<QString, qsizetype> places; // name -> index
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Refused outside the try, so this message carries "band.elements" rather than an element
        // place.
        if (!entries.at(i).isObject())
            band.refuse("elements", LayoutLoader::tr("element %1 is not an object").arg(i + 1));
        try {
            const Node entry(entries.at(i).toObject(), QString());
            const QString name = entry.text("name");
            if (name.isEmpty())
                entry.refuse("name", LayoutLoader::tr("missing"));
            if (places.contains(name))
                entry.refuse("name", LayoutLoader::tr("element %1 has the same name").arg(places.value(name) + 1));
            std::unique_ptr<TQRPrintable> e = element(entry, context);
            e->setObjectName(name);
            built.push_back(std::move(e));
            places.insert(name, i);
        } catch (const LayoutError &error) {
            // For example: element 3 (QRLabel7): "box.height": must be more than 0.
            throw LayoutError(QStringLiteral("%1: %2").arg(elementPlace(entries.at(i), i), error.message));
        }
    }
    return built;
}

PageSetup pageSetup(const Node &root)
{
    const Node page = root.object("page");
    page.onlyKeys({"paper", "width", "height", "orientation", "margins"});
    PageSetup setup;
    // The paper's name is there for the reader; its width and height are what counts.
    page.text("paper");
    setup.paperWidth = Distance::mm(page.positive("width"));
    setup.paperHeight = Distance::mm(page.positive("height"));
    const QString orientation = page.text("orientation");
    // A missing orientation gives portrait.
    if (orientation == QLatin1String("landscape"))
        setup.orientation = QPageLayout::Landscape;
    else if (orientation.isEmpty() || orientation == QLatin1String("portrait"))
        setup.orientation = QPageLayout::Portrait;
    else
        page.refuse("orientation",
                    LayoutLoader::tr("unknown orientation \"%1\"; it is portrait or landscape").arg(orientation));
    // The margins object and all four keys in it are required, each one 0 or more.
    const Node margins = page.object("margins");
    margins.onlyKeys({"top", "bottom", "left", "right"});
    setup.marginTop = margins.length("top");
    setup.marginBottom = margins.length("bottom");
    setup.marginLeft = margins.length("left");
    setup.marginRight = margins.length("right");
    return setup;
}

// The band's height: more than nothing, or every card would print on the one before,
// and no more than the page holds between its margins.
Distance bandHeight(const Node &band, const PageSetup &setup)
{
    const Distance height = Distance::mm(band.positive("height"));
    // Worked example: a page 297 mm high with margins of 10 and 10 leaves 277 mm, so a band of 280
    // mm is refused.
    const Distance room = setup.pageHeight() - setup.marginTop - setup.marginBottom;
    if (height > room)
        band.refuse("height", LayoutLoader::tr("%1 mm does not fit between the page's top and bottom margins (%2 mm)")
                                  .arg(height.mm())
                                  .arg(room.mm()));
    return height;
}

} // namespace

void LayoutLoader::load(TQuickRep &report, const QString &path, QObject *hookTarget)
{
    // Outside the try, so whatever reading throws passes out of load() unchanged. The text is
    // encoded again as UTF-8 so that parse offsets refer to these bytes.
    const QByteArray utf8 = decodeTextFile(readRegularFile(path, MaxLayoutFileBytes)).toUtf8();
    try {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(utf8, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw LayoutError(QStringLiteral("%1: %2").arg(placeOf(utf8, parseError.offset), parseError.errorString()));
        if (!doc.isObject())
            throw LayoutError(LayoutLoader::tr("the file does not hold one object"));
        const Node root(doc.object(), QString());
        root.onlyKeys({"name", "page", "font", "penWidthDpi", "band"});

        // The page is read first, since bandHeight() checks the band against its margins.
        const PageSetup setup = pageSetup(root);
        Context context;
        // A top-level font object is required; unset parts of it come from a default QFont.
        context.reportFont = font(root.object("font"), QFont());
        // The pen width DPI defaults to 96 when the key is absent.
        context.penDpi = root.has("penWidthDpi") ? root.positive("penWidthDpi") : 96.0;
        context.hookTarget = hookTarget;
        // With no data set on the report, field names go unchecked.
        context.data = report.dataSet();

        const Node bandSpec = root.object("band");
        bandSpec.onlyKeys({"name", "height", "width", "elements"});
        const Distance height = bandHeight(bandSpec, setup);
        const Distance width = bandSpec.length("width");
        const QString reportName = root.text("name");
        const QString bandName = bandSpec.text("name");
        std::vector<std::unique_ptr<TQRPrintable>> built = elements(bandSpec, context);

        // No LayoutError can arise past this point, so the report changes only after the whole
        // file has been accepted.
        report.setObjectName(reportName);
        report.setPageSetup(setup);
        report.setFont(context.reportFont);
        TQRBand *band = report.band();
        // Removes the band's earlier elements before the new ones are added.
        band->clear();
        band->setObjectName(bandName);
        band->setHeight(height);
        band->setWidth(width);
        for (std::unique_ptr<TQRPrintable> &e : built)
            band->addElement(e.release());
        qCInfo(reportTrace).noquote() << "card layout read from" << path;
    } catch (const LayoutError &error) {
        qCInfo(reportTrace).noquote() << "card layout" << path << "refused:" << error.message;
        // The message names the file, then the element and the key from error.message.
        throw EReportError(
            QCoreApplication::translate("TQuickRep", "The report layout %1 is not valid: %2").arg(path, error.message));
    }
}
