#pragma once

#include "cardfixture.h"
#include "controls/reportpreviewer.h"

// The card fixture with the preview window and printer of its report.
struct PreviewFixture : CardFixture {
    ReportPreviewer previewer{&report};
};
