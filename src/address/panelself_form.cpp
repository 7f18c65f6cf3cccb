// The form of the organisations book: twelve rows of the base's grid over eleven
// columns, the list of organisations below.
#include "panelself.h"

#include "appglobals.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "textlimits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// A label of the form; the captions of the narrow columns keep at least 50 pixels, and
// every caption its whole text, however the columns beside it stretch.
QLabel *formLabel(QWidget *parent, const QString &text, bool bold = false, bool wide = false)
{
    QLabel *label = RefBookForm::label(parent, QString(), text, bold);
    // The size hint is read once, with text and weight already set, so the minimum fits the
    // caption as built: a hint of 32 pixels becomes 50 with `wide`, a hint of 90 stays 90.
    label->setMinimumWidth(qMax(wide ? 50 : 0, label->sizeHint().width()));
    return label;
}

// A field of the column of Firms: at most `maxLength` characters, and no more than the
// column holds.
QSelLineEdit *textField(QWidget *parent, const QString &name, const char *column, int maxLength,
                        bool digitsOnly = false, const QString &necessary = QString())
{
    QSelLineEdit *edit = RefBookForm::lineEdit(parent, name, necessary);
    if (digitsOnly) {
        // One to twenty digits: a first digit and up to nineteen more. This cap works beside
        // maxLength, so a digits-only field given 50, such as the OGRN, still takes no more than
        // 20 typed digits. The edit is the validator's parent and deletes it.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]\\d{0,19}")), edit));
    }
    TextLimits::limitToColumn(edit, QStringLiteral("Firms"), QLatin1String(column), maxLength);
    return edit;
}

QPopComboBox *listCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(name);
    combo->setEditable(true);
    return combo;
}

} // namespace

// Places the inputs row by row, then sets the tab order and fills the two combos. The grid, the
// name field and the OK button are inherited and must exist before this runs.
void PanelSelf::setupForm()
{
    QGridLayout *grid = gridLayout;
    TextLimits::limitToColumn(edName, QStringLiteral("Firms"), QStringLiteral("Firm_Name"), 250);
    grid->addWidget(edName, 0, 1, 1, 4);
    grid->addWidget(formLabel(this, tr("Тип"), true, true), 0, 5);
    cmbType = listCombo(this, QStringLiteral("cmbType"));
    // The property holds the prompt itself rather than a flag. The address gets one the same way;
    // the short name and the INN hand theirs to textField.
    cmbType->setProperty("necessary", tr("Выберите тип организации"));
    grid->addWidget(cmbType, 0, 6, 1, 3);
    chkArchive = new QCheckBox(tr("Архив"), this);
    chkArchive->setObjectName(QStringLiteral("chkArchive"));
    // Keeps the box out of the tab order, and a click on it leaves the focus in the field being
    // edited.
    chkArchive->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(chkArchive, 0, 10);

    grid->addWidget(formLabel(this, tr("Адрес"), true, true), 1, 0);
    // Firms keeps the address's codes, house numbers and flat: no room, no postal index.
    adrAddress = new QFIASAddressLineEdit(this, QFIASAddressLineEdit::ButtonTakesFocus
                                                    | QFIASAddressLineEdit::NoRoomOrIndex);
    adrAddress->setProperty("necessary", tr("Введите адрес"));
    adrAddress->setDefaultAddress(defaultAddressGuid);
    grid->addWidget(adrAddress, 1, 1, 1, 7);

    grid->addWidget(formLabel(this, tr("Сокр. название"), true), 2, 0);
    edShortName = textField(this, QStringLiteral("edShortName"), "Firm_Name_Short", 250, false, tr("Введите сокращенное название"));
    grid->addWidget(edShortName, 2, 1);
    grid->addWidget(formLabel(this, tr("ОКОПФ"), false, true), 2, 2);
    cmbOkopf = listCombo(this, QStringLiteral("cmbOkopf"));
    grid->addWidget(cmbOkopf, 2, 3, 1, 6);
    rbCustomer = new QRadioButton(tr("Заказчик"), this);
    rbCustomer->setObjectName(QStringLiteral("rbCustomer"));
    grid->addWidget(rbCustomer, 2, 10);

    grid->addWidget(formLabel(this, tr("ИНН"), true), 3, 0);
    // An INN has 10 digits for a legal entity and 12 for a person, so 12 is only the upper bound
    // and a shorter number is not stopped here.
    edInn = textField(this, QStringLiteral("edInn"), "INN", 12, true, tr("Введите ИНН"));
    grid->addWidget(edInn, 3, 1);
    grid->addWidget(formLabel(this, tr("Банк"), false, true), 3, 2);
    edBank = textField(this, QStringLiteral("edBank"), "Bank_Name", 250);
    grid->addWidget(edBank, 3, 3, 1, 6);
    rbContractor = new QRadioButton(tr("Подрядчик"), this);
    rbContractor->setObjectName(QStringLiteral("rbContractor"));
    grid->addWidget(rbContractor, 3, 10);
    // A button group is exclusive by default: a click moves the check and cannot clear it. Taking
    // a mark back therefore needs a third button in the same group, added below.
    markGroup = new QButtonGroup(this);
    markGroup->addButton(rbCustomer);
    markGroup->addButton(rbContractor);

    grid->addWidget(formLabel(this, tr("КПП")), 4, 0);
    edKpp = textField(this, QStringLiteral("edKpp"), "KPP", 9, true);
    grid->addWidget(edKpp, 4, 1);
    grid->addWidget(formLabel(this, tr("Расчетный счет"), false, true), 4, 2);
    edAccount = textField(this, QStringLiteral("edAccount"), "Bank_Number", 20, true);
    grid->addWidget(edAccount, 4, 3, 1, 6);
    // The mark is taken back by choosing "Без отметки".
    rbNoMark = new QRadioButton(tr("Без отметки"), this);
    rbNoMark->setObjectName(QStringLiteral("rbNoMark"));
    grid->addWidget(rbNoMark, 4, 10);
    markGroup->addButton(rbNoMark);
    rbNoMark->setChecked(true);

    grid->addWidget(formLabel(this, tr("Телефон")), 5, 0);
    edPhone = textField(this, QStringLiteral("edPhone"), "Phone", 50);
    grid->addWidget(edPhone, 5, 1);
    grid->addWidget(formLabel(this, tr("Корр. счет"), false, true), 5, 2);
    edCorrAccount = textField(this, QStringLiteral("edCorrAccount"), "Korr_Number", 20, true);
    grid->addWidget(edCorrAccount, 5, 3, 1, 6);

    grid->addWidget(formLabel(this, tr("ОГРН")), 6, 0);
    edOgrn = textField(this, QStringLiteral("edOgrn"), "OGRN", 50, true);
    grid->addWidget(edOgrn, 6, 1);
    grid->addWidget(formLabel(this, tr("БИК"), false, true), 6, 2);
    edBik = textField(this, QStringLiteral("edBik"), "BIK", 9, true);
    grid->addWidget(edBik, 6, 3, 1, 2);

    // The loops write the members through these pointers. Entry i of each array belongs to
    // signatory i + 1: the second has its caption in column 2 and its field in columns 3 and 4,
    // the third its caption in column 5 and its field in columns 6 to 10.
    QSelLineEdit **posts[] = {&edPost1, &edPost2, &edPost3};
    QSelLineEdit **persons[] = {&edPerson1, &edPerson2, &edPerson3};
    const int columns[] = {0, 2, 5};
    const int spans[] = {1, 2, 5};
    // The third signatory is stored in the columns named fourth, so a column name cannot be
    // derived from the number in the caption.
    const char *const postColumns[] = {"First_Post", "Second_Post", "fourth_Post"};
    const char *const personColumns[] = {"First_Name", "Second_Name", "fourth_Name"};
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        grid->addWidget(formLabel(this, tr("Должность %1").arg(number)), 7, columns[i]);
        *posts[i] = textField(this, QStringLiteral("edPost") + number, postColumns[i], 50);
        grid->addWidget(*posts[i], 7, columns[i] + 1, 1, spans[i]);
    }
    // One row lower in the same columns, so a name stands under its post. Since the posts are all
    // created before the persons, the default tab order would run along the row; the setTabOrder
    // calls below pair them instead.
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        grid->addWidget(formLabel(this, tr("ФИО %1").arg(number)), 8, columns[i]);
        *persons[i] = textField(this, QStringLiteral("edPerson") + number, personColumns[i], 50);
        grid->addWidget(*persons[i], 8, columns[i] + 1, 1, spans[i]);
    }

    grid->addWidget(formLabel(this, tr("E-Mail")), 9, 0);
    edEmail = textField(this, QStringLiteral("edEmail"), "EMail", 50);
    grid->addWidget(edEmail, 9, 1);
    grid->addWidget(formLabel(this, tr("Сайт"), false, true), 9, 2);
    edSite = textField(this, QStringLiteral("edSite"), "Site", 1000);
    grid->addWidget(edSite, 9, 3, 1, 8);

    grid->addWidget(formLabel(this, tr("Факс"), false, true), 10, 0);
    edFax = textField(this, QStringLiteral("edFax"), "Fax", 1000);
    grid->addWidget(edFax, 10, 1);
    grid->addWidget(formLabel(this, tr("ОКТМО")), 10, 2);
    edOktmo = textField(this, QStringLiteral("edOktmo"), "OKTMO", 50, true);
    grid->addWidget(edOktmo, 10, 3, 1, 2);
    grid->addWidget(formLabel(this, tr("КБК")), 10, 5);
    edKbk = textField(this, QStringLiteral("edKbk"), "KBK", 50, true);
    grid->addWidget(edKbk, 10, 6, 1, 5);

    QLabel *commentLabel = formLabel(this, tr("Комментарий"), false, true);
    commentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(commentLabel, 11, 0);
    teComment = new QPlainTextEdit(this);
    teComment->setObjectName(QStringLiteral("teComment"));
    // A plain text edit expands by default and could take height from the list of organisations.
    teComment->setMaximumHeight(50);
    TextLimits::limitToColumn(teComment, QStringLiteral("Firms"), QStringLiteral("Firm_Comment"), 1000);
    // Enter and Tab move on, as in every other field.
    teComment->setTabChangesFocus(true);
    grid->addWidget(teComment, 11, 1, 1, 10);

    // One stretch for each column, 19 in all. The short name's column weighs 4, while the bank
    // fields over columns 3 to 8 weigh 1 + 3 + 2 + 1 + 1 + 1 = 9 and so get about twice as much of
    // the spare width.
    RefBookForm::setColumnStretches(grid, {2, 4, 2, 1, 3, 2, 1, 1, 1, 1, 1});

    // The address field takes the focus through its button: the tab order names the button.
    setTabOrder(edName, adrAddress->focusProxy() ? adrAddress->focusProxy() : adrAddress);
    // Each call starts from the widget the previous one placed, which keeps the chain whole: post
    // 1, person 1, post 2, person 2, post 3, person 3.
    setTabOrder(edPost1, edPerson1);
    setTabOrder(edPerson1, edPost2);
    setTabOrder(edPost2, edPerson2);
    setTabOrder(edPerson2, edPost3);
    setTabOrder(edPost3, edPerson3);
    setTabOrder(teComment, pbOk);

    // Both values go in with one arg call, so nothing in the first can be taken for the
    // placeholder of the second. ORDER BY 1 sorts by the name, the first selected column.
    cmbType->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists WHERE "
                                     "Internal_List_Type_Key = %1 ORDER BY 1")
                          .arg(QStringLiteral("57"), tablePrefix));
    cmbOkopf->populate(
        QStringLiteral("SELECT Okopf_Char_Code || ' ' || Okopf_Name, Okopf_Code FROM %1Okopf ORDER BY 1").arg(tablePrefix));
}

// Titles, widths and alignments are indexed by column and have five entries each, which must
// follow the order of the list query's columns. A column added to the query needs an entry in all
// three.
void PanelSelf::setupTable()
{
    tblReference->columnTitles = QStringList{QString(), QString(), tr("Наименование"), tr("ИНН"), tr("Телефон")};
    tblReference->columnWidths = QList<int>{5, 5, 200, 100, 100};
    // Hidden columns keep their numbers, so the name is column 2 and the phone column 4 in the
    // lines that follow.
    tblReference->hiddenColumns = QList<int>{0, 1};
    tblReference->fillColumn = 2;
    // A phone number stands whole, its extension too («доб. 5»).
    tblReference->setColumnTextLines(4, 1);
    tblReference->setColumnAlignments({int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                                       int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                                       int(Qt::AlignLeft | Qt::AlignVCenter)});
}
