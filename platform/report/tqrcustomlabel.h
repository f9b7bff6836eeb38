#pragma once

#include "textmeasure.h"
#include "tqrprintable.h"

#include <QFont>
#include <QMetaMethod>
#include <QPointer>
#include <QString>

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
    QFont m_font;
    QFont m_layoutFont = TextMeasure::layoutFont(QFont()); // the font as drawn, shared by every printing
    bool m_autoSize = true;
    bool m_autoStretch = false;
    QPointer<QObject> m_hookTarget;
    QMetaMethod m_hook;
};
