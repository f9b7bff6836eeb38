#pragma once

#include "main.h"

#include <memory>

class TFrmReporte;

// The program's two forms, created in their fixed order: the first form created is the
// application's main window, and the report form's elements are bound to its table.
// They are released in the reverse order. Creating them throws what their
// constructors throw (the table, the first photo, the crest, the signature). A main
// window used without being shown loads no photo (TFrmMain::Use).
class ProgramForms {
public:
    explicit ProgramForms(TFrmMain::Use use = TFrmMain::Use::Window);
    ~ProgramForms();
    ProgramForms(const ProgramForms &) = delete;
    ProgramForms &operator=(const ProgramForms &) = delete;

private:
    std::unique_ptr<TFrmMain> m_main;
    std::unique_ptr<TFrmReporte> m_reporte;
};
