#include "programforms.h"

#include "main.h"
#include "reporte.h"

ProgramForms::ProgramForms()
{
    m_main = std::make_unique<TFrmMain>();
    FrmMain = m_main.get();
    m_reporte = std::make_unique<TFrmReporte>();
    FrmReporte = m_reporte.get();
}

ProgramForms::~ProgramForms()
{
    m_reporte.reset();
    m_main.reset();
}
