#pragma once

#include <QByteArray>
#include <QString>

// The text of a file that a school writes by hand (the settings file, a card layout), as
// the editor that saved it meant it. A byte-order mark names the encoding: UTF-16
// (Notepad's "Unicode", either byte order) or UTF-8, where a stray byte that is not
// UTF-8 is read as Windows-1252. Without a mark, such files are written in Windows-1252
// (Notepad's "ANSI"), but one saved as UTF-8 must keep its accents too: bytes that are
// valid UTF-8 and not plain ASCII are taken as UTF-8, anything else as Windows-1252. So
// Windows-1252 text whose bytes happen to form UTF-8 ("CafÃ©") reads as UTF-8 ("Café").
QString decodeTextFile(const QByteArray &bytes);
