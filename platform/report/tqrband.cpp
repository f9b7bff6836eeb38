/*
 * Keeps a band's elements in the order they are drawn, with the band as their Qt parent.
 */
#include "tqrband.h"

#include "tqrprintable.h"

TQRBand::TQRBand(QObject *parent) : QObject(parent)
{}

void TQRBand::addElement(TQRPrintable *element)
{
    element->setParent(this);
    m_elements.append(element);
}

void TQRBand::clear()
{
    qDeleteAll(m_elements);
    m_elements.clear();
}
