/*
 * Polls every 10 ms for visible message boxes; each one's title, icon, text, button texts and
 * format are recorded and emitted through closed, then the button whose text equals the answer is
 * clicked, or the box is rejected when none matches.
 */
#include "boxcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

BoxCloser::BoxCloser(QObject *parent) : QObject(parent)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BoxCloser::closeVisibleBoxes);
    timer->start(10);
}

QStringList BoxCloser::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result << box.text;
    return result;
}

void BoxCloser::closeVisibleBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->isVisible())
            continue;
        Box seen{box->windowTitle(), int(box->icon()), box->text(), {}, box->textFormat()};
        QAbstractButton *answer = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            // The mnemonic '&' is dropped, so a button shown as "&OK" matches the answer OK.
            const QString text = b->text().remove(QLatin1Char('&'));
            seen.buttons << text;
            if (text == m_answer)
                answer = b;
        }
        m_boxes.append(seen);
        emit closed(seen);
        if (answer)
            answer->click();
        else
            box->reject();
    }
}
