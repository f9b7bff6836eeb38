#pragma once

#include <QPointer>
#include <QWidget>

// Gives the focus back, when it goes out of scope, to the control that had it when it
// was made (or, when that control is gone, to the nearest of its parents still there
// that takes the focus): a message box shown meanwhile never leaves the focus in
// another control or nowhere.
class FocusKeeper {
public:
    FocusKeeper();
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper &) = delete;
    FocusKeeper &operator=(const FocusKeeper &) = delete;

private:
    QList<QPointer<QWidget>> m_chain; // the focused control, then its parents
};
