#pragma once

class QWidget;

// A control that follows a long walk through the table: while the walk holds its painting
// (BusyNotice) it may let the record it shows fall behind, and it catches up when asked,
// before it can paint or be read again.
class WalkFollower {
public:
    virtual ~WalkFollower() = default;
    virtual void catchUp() = 0;
};

// Lets a held control paint again, a WalkFollower caught up first.
void letRepaint(QWidget *widget);
