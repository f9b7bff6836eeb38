/*
 * Clicks the button on Return or keypad Enter while it has focus, and leaves every other key to
 * the plain push button.
 */
#include "tbitbtn.h"

#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter arrives with the keypad flag, so that flag is masked off. Enter with Shift or
    // Ctrl, and the repeats of a held key, go to the base handler instead.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
