#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QDialog;
class QPrinter;
class QWidget;

// Makes the printer set-up's Properties show what the job will ask for. On a queue with a
// driver file Qt fills their paper and the driver's colour option from the driver's
// defaults (A4 and grey, say), not from the printer: when the Properties show, their paper
// is set to the printer's (the report's) paper and the colour option to the printer's
// colour mode, so that what the operator sees and leaves alone is what prints, and what
// they choose there is a choice.
class PrintSetUpPresets : public QObject {
    Q_OBJECT
public:
    // Watches the Properties of 'dialog' while this object lives.
    PrintSetUpPresets(QDialog &dialog, QPrinter &printer);
    ~PrintSetUpPresets() override;

    // The Properties were shown at least once.
    bool propertiesShown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preset(QWidget &properties) const;

    QDialog &m_dialog;
    QPrinter &m_printer;
    QSet<QObject *> m_preset; // each Properties once: the dialog makes new ones for another printer
    bool m_shown = false;
};
