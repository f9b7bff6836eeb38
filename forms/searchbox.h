#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class RecordFinder;
class TTable;

// The search box that Ctrl+F opens over the student grid's edge: what is typed into it
// (part of a name or of an identity document) makes the first student of the view that
// holds it, at or after the current one, the current record. Enter and F3 go on to the
// next one, Shift+F3 back to the previous one, Escape closes the box and gives the focus
// back. When the view holds no such student the box says so, and names the classes of
// the register that do. The filter is never changed.
class SearchBox : public QFrame {
    Q_OBJECT
public:
    SearchBox(TTable *table, QWidget *parent);

    // Shows the box with its text selected and takes the focus, to give it back to the
    // widget that has it now when the box closes.
    void open();
    void close();

    QLineEdit *edit() const { return m_edit; }
    // What the box says of the last search; empty after a match.
    QString status() const;

signals:
    // The box was shown or resized; the owner puts it in its place.
    void resized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Searches from a row of the view in a direction; false when nothing matched.
    void search(int from, int direction);
    void sayNotInView(const QString &text);
    void setStatus(const QString &text);

    TTable *m_table;
    RecordFinder *m_finder;
    QLineEdit *m_edit;
    QLabel *m_status;
    QPointer<QWidget> m_returnFocus;
};
