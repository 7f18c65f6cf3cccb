#pragma once
// The frame of a two-tab work panel of a dock (a document head and its lines): the
// panel's own "Ok" row taken out of its layout, a grid in its place whose second column
// stretches, and in it a tab widget that takes no focus itself.
class QAbstractBasePanel;
class QGridLayout;
class QTabWidget;

struct WorkTabs
{
    QGridLayout *grid = nullptr;
    QTabWidget *tabs = nullptr;
};

WorkTabs createWorkTabs(QAbstractBasePanel *panel);
