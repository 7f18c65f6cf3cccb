#pragma once
// The width of the desktop available to windows; panels choose a compact layout below
// 1200 pixels. Its height, for the windows that fit their forms to it.

// The available width of the primary screen, or the width set by
// setAvailableDesktopWidth.
int availableDesktopWidth();
// Fixes the width that availableDesktopWidth gives (tests); 0 or less: the screen's again.
void setAvailableDesktopWidth(int width);
// The available height of the primary screen.
int availableDesktopHeight();
