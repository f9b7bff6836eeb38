#include "programforms.h"

#include "main.h"
#include "reporte.h"

#include "report/tquickrep.h"

ProgramForms::ProgramForms(TFrmMain::Use use)
{
    m_main = std::make_unique<TFrmMain>(nullptr, use);
    FrmMain = m_main.get();
    m_reporte = std::make_unique<TFrmReporte>();
    FrmReporte = m_reporte.get();
    // No export may write over a file that the program reads.
    FrmReporte->QuickRep1->setProtectedFiles([] { return FrmMain->filesRead() + FrmReporte->filesRead(); });
}

ProgramForms::~ProgramForms()
{
    m_reporte.reset();
    m_main.reset();
}
