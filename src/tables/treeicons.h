#pragma once
// The three 11 x 11 pictures of the tree column: a minus box for an expanded parent,
// a plus box for a collapsed one and a blank picture that keeps leaf texts aligned.
#include <QIcon>
#include <QImage>

enum class TreeIconKind { Expanded, Collapsed, Blank };

QImage treeIconImage(TreeIconKind kind);
QIcon treeIcon(TreeIconKind kind);
