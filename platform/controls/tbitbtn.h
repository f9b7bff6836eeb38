#pragma once

#include <QPushButton>

// A command button of the Windows forms: while it has the focus, Enter presses it as
// Space does, whether or not it is the form's default button.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
