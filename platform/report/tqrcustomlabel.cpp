/*
 * Turns a label's text into placed lines for a band. textToPrint takes the subclass's source text
 * and lets the print hook rewrite it. laidOut then wraps or measures that text, reusing the
 * previous result when nothing has changed. layout places the lines in the context and grows the
 * band for stretched labels. setFont derives the layout font once, so each printing does not
 * rebuild it.
 */
#include "tqrcustomlabel.h"

#include "bandcontext.h"
#include "base/exception.h"
#include "textmeasure.h"

#include <QCoreApplication>

void TQRCustomLabel::setFont(const QFont &font)
{
    m_font = font;
    m_layoutFont = TextMeasure::layoutFont(font);
}

void TQRCustomLabel::setPrintHook(QObject *target, const QMetaMethod &method)
{
    m_hookTarget = target;
    m_hook = method;
}

QString TQRCustomLabel::textToPrint(const TDataSet *record) const
{
    QString text = sourceText(record);
    if (text.isEmpty() || !hasPrintHook())
        return text;
    // The hook receives the label as a non-const sender, so const is cast away here.
    auto *sender = const_cast<TQRCustomLabel *>(this);
    // The text is passed by reference so the hook can change it. A failed call becomes a report
    // error naming the hook and the label.
    if (!m_hook.invoke(m_hookTarget.data(), Qt::DirectConnection, Q_ARG(QObject *, sender), Q_ARG(QString &, text)))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot call the print handler %1 of %2")
                               .arg(QString::fromLatin1(m_hook.name()), objectName()));
    return text;
}

void TQRCustomLabel::layout(BandContext &context) const
{
    const QString text = textToPrint(context.record);
    const TextMeasure &measure = context.measure;

    PlacedText placed;
    placed.name = objectName();
    placed.box = placedBox(context);
    placed.font = m_layoutFont;
    placed.lineHeight = measure.lineHeight(m_font);
    placed.ascent = measure.ascent(m_font);

    const LaidOutText &laid = laidOut(text, measure);
    placed.lines = laid.lines;
    if (m_autoSize) {
        placed.box.width = laid.width;
    } else if (m_autoStretch) {
        // Each line after the first adds one line height; for example, three lines of 5 mm add 10
        // mm.
        const Distance extra = placed.lineHeight * double(placed.lines.size() - 1);
        placed.box.height += extra;
        // The band grows by the largest extra height among its stretched labels, not by their sum.
        if (extra > context.growth)
            context.growth = extra;
    } else {
        // The lines are already limited to the box's height, but the first line may still overflow
        // a low box.
        placed.clip = true;
    }
    context.items.append(std::move(placed));
}

const TQRCustomLabel::LaidOutText &TQRCustomLabel::laidOut(const QString &text, const TextMeasure &measure) const
{
    // The previous result is reused only when the text, font, box and both modes all match; any
    // change lays the text out again.
    if (m_last && m_last->text == text && m_last->font == m_font && m_last->box == box() &&
        m_last->autoSize == m_autoSize && m_last->autoStretch == m_autoStretch)
        return *m_last;
    LaidOutText result{text, m_font, box(), m_autoSize, m_autoStretch, {}, Distance()};
    if (m_autoSize) {
        result.lines = QStringList{text};
        result.width = measure.width(m_font, text);
    } else {
        result.lines = measure.wrap(m_font, text, box().width);
        if (!m_autoStretch) {
            // Only the lines that fit into the box are shown; the first always is,
            // cut to the box when the box is lower than a line.
            const qsizetype fitting = qsizetype(box().height / measure.lineHeight(m_font) + 1e-9);
            // The 1e-9 stops an exact fit, such as 10 mm over 5 mm lines, from rounding down to 1
            // line. A 12 mm box gives 2 lines, and a 3 mm box still gives 1.
            result.lines = result.lines.mid(0, std::max<qsizetype>(1, fitting));
        }
    }
    // The returned reference points into m_last and stays valid only until the next call.
    m_last = std::move(result);
    return *m_last;
}
