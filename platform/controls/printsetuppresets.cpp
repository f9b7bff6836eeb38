/*
 * Presets the printer set-up's Properties window the first time each one shows. An
 * application-wide event filter watches for a QPrintPropertiesDialog child of the dialog being
 * shown. It records that window so it is preset only once, then picks, from the QPrinter as it
 * stands, the paper name and the driver's colour text matching the colour mode.
 */
#include "printsetuppresets.h"

#include "printerdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPrinter>

namespace {

// Picks the item with that text, where the box has one.
void pick(QComboBox *box, const QString &text)
{
    // A null box or an empty text gives -1, so nothing is picked; the index is set only when it
    // changes.
    const int index = box && !text.isEmpty() ? box->findText(text) : -1;
    if (index >= 0 && index != box->currentIndex())
        box->setCurrentIndex(index);
}

} // namespace

PrintSetUpPresets::PrintSetUpPresets(QDialog &dialog, QPrinter &printer) : m_dialog(dialog), m_printer(printer)
{
    // The Properties are a window of their own, made when first needed: they are seen
    // as they show.
    qApp->installEventFilter(this);
}

PrintSetUpPresets::~PrintSetUpPresets()
{
    qApp->removeEventFilter(this);
}

bool PrintSetUpPresets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->parent() == &m_dialog &&
        watched->inherits("QPrintPropertiesDialog") && !m_preset.contains(watched)) {
        m_preset.insert(watched);
        m_shown = true;
        preset(*static_cast<QWidget *>(watched));
    }
    // The event always passes on; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

void PrintSetUpPresets::preset(QWidget &properties) const
{
    pick(properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo")), m_printer.pageLayout().pageSize().name());
    const PrinterDriver::ColourChoices colour = PrinterDriver::colourChoices(m_printer.printerName());
    // Both texts are needed, because the colour box is recognised by holding both.
    if (colour.colourText.isEmpty() || colour.greyText.isEmpty())
        return;
    const QString wanted = m_printer.colorMode() == QPrinter::GrayScale ? colour.greyText : colour.colourText;
    const QList<QComboBox *> boxes = properties.findChildren<QComboBox *>();
    for (QComboBox *box : boxes) {
        // Any combo box listing both texts is taken as the colour option.
        if (box->findText(colour.colourText) >= 0 && box->findText(colour.greyText) >= 0)
            pick(box, wanted);
    }
}
