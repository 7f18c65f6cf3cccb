#pragma once
// A scroll area that looks like the plain layout it replaces: no frame and no focus of its
// own, the contents resized to the area wherever there is room (so it scrolls only where
// the contents cannot be made smaller), and the background of the window it stands in.
class QScrollArea;
class QWidget;

// Makes `area` such an area around `contents`, which it takes.
void makePlainScrollArea(QScrollArea *area, QWidget *contents);
