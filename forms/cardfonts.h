#pragma once

// Makes the fonts the card layouts name available: Arial and Times New Roman are drawn
// with their metric twins Liberation Sans and Liberation Serif, and Tahoma is registered
// from the Wine font folder, which fontconfig does not list (its bold is the regular face
// emboldened).
// Returns false when a font file could not be registered (the text then falls back to
// another font). Needs the GUI application object.
bool registerCardFonts();
