#pragma once
// The four kinds of job-ticket elements (code list 74) and what the elements window
// shows for each: its title, the caption of its list, the caption of the name and the
// list columns it hides; and how an element is named to the user.
#include <QList>
#include <QString>

namespace ElementKind {

enum Type { Material = 1050, Machine = 1051, Profession = 1052, Personnel = 1053 };

bool isKnown(int type);
QString windowTitle(int type);
QString listCaption(int type);
QString nameCaption(int type);
// An element as questions and messages name it: its name in quotes, a material with its
// nomenclature number before it ("№ 12.1.02-0001 «Рубероид»"), as its own window names it.
QString quotedName(int type, const QString &name, const QString &stuffNumber);
// The same of the element of `key` as stored; by `shownName` alone when it is not found.
QString quotedStoredName(const QString &key, const QString &shownName);
// Columns of the elements list: 0 name, 1 key, 2 kind, 3 nomenclature number, 4 unit,
// 5 profession, 6 qualification.
QList<int> hiddenColumns(int type);

} // namespace ElementKind
