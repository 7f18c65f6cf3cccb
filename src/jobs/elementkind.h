#pragma once
// The four kinds of job-ticket elements (code list 74) and what the elements window
// shows for each: its title, the caption of its list, the caption of the name and the
// list columns it hides.
#include <QList>
#include <QString>

namespace ElementKind {

enum Type { Material = 1050, Machine = 1051, Profession = 1052, Personnel = 1053 };

bool isKnown(int type);
QString windowTitle(int type);
QString listCaption(int type);
QString nameCaption(int type);
// Columns of the elements list: 0 name, 1 key, 2 kind, 3 nomenclature number, 4 unit,
// 5 profession, 6 qualification.
QList<int> hiddenColumns(int type);

} // namespace ElementKind
