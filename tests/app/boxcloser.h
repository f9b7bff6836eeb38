#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Closes every message box that a test makes the program show, pressing the button
// with the given text, and records what each box said.
class BoxCloser : public QObject {
    Q_OBJECT
public:
    struct Box {
        QString title;
        int icon = 0;
        QString text;
        QStringList buttons;
        Qt::TextFormat format = Qt::AutoText;
    };

    explicit BoxCloser(QObject *parent = nullptr);

    void setAnswer(const QString &buttonText) { m_answer = buttonText; }
    const QList<Box> &boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

signals:
    void closed(const BoxCloser::Box &box);

private:
    void closeVisibleBoxes();
    QString m_answer = QStringLiteral("OK");
    QList<Box> m_boxes;
};
