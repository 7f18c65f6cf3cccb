#pragma once
// The narrow period edits of the journal panels' filter rows: the year edit and the month
// combo kept small, the year edit never so narrow that a four-digit year is cut.
class PanelPeriodEdit;

// The year edit at most 40 pixels wide, or the width of four digits when its font needs
// more, and never narrower than four digits; the month combo at most 80 pixels, or the
// width of the longest month name when its font needs more (narrower where the row
// needs the width).
void limitPeriodEditWidths(PanelPeriodEdit *period);
