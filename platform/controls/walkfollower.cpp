/*
 * Catches up a held WalkFollower before re-enabling its widget's painting.
 */
#include "walkfollower.h"

#include <QWidget>

void letRepaint(QWidget *widget)
{
    if (auto *walker = dynamic_cast<WalkFollower *>(widget))
        walker->catchUp();
    widget->setUpdatesEnabled(true);
}
