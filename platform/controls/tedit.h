#pragma once

#include <QLineEdit>

// A single-line edit box whose letters can be forced to one letter case as they are
// typed or pasted; the text never holds the other case, not even for a moment, so
// change handlers see only the converted text.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(CharCase charCase READ charCase WRITE setCharCase)
public:
    enum CharCase { Normal, UpperCase, LowerCase };
    Q_ENUM(CharCase)

    explicit TEdit(QWidget *parent = nullptr);

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase charCase);

private:
    CharCase m_charCase = Normal;
};
