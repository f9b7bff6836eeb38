#pragma once

#include "textmeasure.h"
#include "tqrprintable.h"

#include <QFont>
#include <QMetaMethod>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;

// A text element: left-justified, in the window-text colour, on an opaque white
// background. Auto-size: the box's width follows the text, which stays on one line.
// Otherwise the text wraps within the box's width; with stretch the element grows
// downwards to hold every line and the band grows with it, without stretch the lines
// beyond the box's height are not shown.
//
// A print hook, when set, is called for every printing whose text is not empty, with
// the element and the text to print; the element prints what the hook leaves.
class TQRCustomLabel : public TQRPrintable {
    Q_OBJECT
public:
    using TQRPrintable::TQRPrintable;

    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool on) { m_autoStretch = on; }

    // The hook is a method of 'target' taking (QObject *sender, QString &text).
    void setPrintHook(QObject *target, const QMetaMethod &method);
    bool hasPrintHook() const { return m_hookTarget && m_hook.isValid(); }

    // The text this element prints for the record (nullptr: no record), after the hook.
    QString textToPrint(const TDataSet *record) const;

    void layout(BandContext &context) const override;

protected:
    // The text before the hook: the design text, or the record's field.
    virtual QString sourceText(const TDataSet *record) const = 0;

private:
    // The lines of a text as this label lays them out, and the width an auto-sized
    // label takes: what they were laid out from, and the result.
    struct LaidOutText {
        QString text;
        QFont font;
        RectMm box;
        bool autoSize = true;
        bool autoStretch = false;
        QStringList lines;
        Distance width;
    };
    const LaidOutText &laidOut(const QString &text, const TextMeasure &measure) const;

    QFont m_font;
    QFont m_layoutFont = TextMeasure::layoutFont(QFont()); // the font as drawn, shared by every printing
    bool m_autoSize = true;
    bool m_autoStretch = false;
    QPointer<QObject> m_hookTarget;
    QMetaMethod m_hook;
    // Most labels print the same text on every card (captions, the school's texts): the
    // last one laid out is used again, its lines shared rather than broken anew and
    // stored once more for each card of a preview.
    mutable std::optional<LaidOutText> m_last;
};
