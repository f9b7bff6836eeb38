#pragma once

// tolvex --check and --repair in the current folder: the student register, its index and
// its journal looked at (and, with 'repair', mended), one finding a line on standard
// output. Returns the exit code: 0 when the register is sound afterwards, 1 when not.
// Needs an application object (no window is shown).
int runTableMaintenance(bool repair);
