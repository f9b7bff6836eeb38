/*
 * Gives the element name of a placed item, whatever its kind.
 */
#include "pagemodel.h"

QString placedItemName(const PlacedItem &item)
{
    return std::visit([](const auto &i) { return i.name; }, item);
}
