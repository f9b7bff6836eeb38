#pragma once

#include <QString>

// What a print queue's driver file (PPD) offers, read through the CUPS client library.
namespace PrinterDriver {

// The choices of the driver's colour option (ColorModel) for colour and for grey, with
// the texts that the printer set-up shows for them: the driver's default where it is of
// that kind, else its first choice of that kind. Empty where the queue has no driver
// file, no such option or no choice of that kind.
struct ColourChoices {
    QString colour, colourText;
    QString grey, greyText;
};
ColourChoices colourChoices(const QString &queue);

// A ColorModel choice that prints grey (Gray, Grayscale, Mono, Black and the like).
bool isGreyChoice(const QString &choice);

} // namespace PrinterDriver
