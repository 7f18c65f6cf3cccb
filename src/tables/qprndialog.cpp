/*
 * Builds the print dialog in code and runs it once per request: getPrintOptions creates it, init
 * presets and hides rows, exec waits for a button, and readOptions copies the fields into the
 * caller's record. The output buttons meet in chooseAction, which notes the action and closes the
 * dialog only when the required fields and the number ranges pass; otherwise it stays open for
 * correction. The chosen output travels from the button to the record in the member `action`,
 * which counts only if the dialog was accepted.
 */
#include "qprndialog.h"

#include "guifunctions.h"
#include "keyfilter.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qsellineedit.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QFont &font)
{
    QPushButton *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then click one of them; here key handling is left to the event filter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, Qt::Alignment alignment,
                  const QFont &font)
{
    QLabel *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(alignment);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

QSelLineEdit *makeNumberEdit(QWidget *parent, const char *name, int bottom, int top, const QString &necessary)
{
    QSelLineEdit *edit = new QSelLineEdit(parent, 0);
    edit->setObjectName(QLatin1String(name));
    // The edit owns the validator and deletes it. The validator limits what can be typed, but an
    // empty field can still stand, so the values are checked again before the dialog closes.
    edit->setValidator(new QIntValidator(bottom, top, edit));
    // Carries the prompt that belongs to a required field; init blanks it where the form type is
    // optional.
    edit->setProperty("necessary", necessary);
    return edit;
}

} // namespace

// All rows are built whatever the caller wants to show; init only hides some, so the other methods
// can use every field without testing for it.
QPrnDialog::QPrnDialog(QWidget *parent)
    : QDialog(parent), action(ActionNone)
{
    setObjectName(QStringLiteral("QPrnDialog"));
    resize(400, 200);

    QFont bold = font();
    // 75 is bold on Qt's scale of 0 to 99; init uses 50, the normal weight, for an optional form
    // type.
    bold.setWeight(75);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);

    // Created without a parent, because verticalLayout_2 takes it over in addLayout.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);

    lblCopies = makeLabel(this, "lblCopies", tr("Кол-во копий"), Qt::AlignRight | Qt::AlignVCenter, bold);
    // Zero copies pass the validator and are turned down later by checkRanges, with a message of
    // its own.
    edCopies = makeNumberEdit(this, "edCopies", 0, 9999, tr("Введите количество копий"));
    lblStartPage = makeLabel(this, "lblStartPage", tr("Страница с"), Qt::AlignRight | Qt::AlignVCenter, bold);
    edStartPage = makeNumberEdit(this, "edStartPage", 1, 32767, tr("Введите начальную страницу"));
    lblEndPage = makeLabel(this, "lblEndPage", tr("по"), Qt::AlignCenter, bold);
    edEndPage = makeNumberEdit(this, "edEndPage", 1, 32767, tr("Введите конечную страницу"));
    lblFormTypes = makeLabel(this, "lblFormTypes", tr("Тип формы"), Qt::AlignRight | Qt::AlignVCenter, bold);
    cmbFormTypes = new QPopComboBox(this, true);
    cmbFormTypes->setObjectName(QStringLiteral("cmbFormTypes"));
    cmbFormTypes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbFormTypes->setProperty("necessary", tr("Введите тип формы"));
    lstOptions = new QPopListWidget(QPopListWidget::Checkable, this);

    // Four columns, label and field twice over; the form type spans the last three and the option
    // list all four. Only the field columns stretch with the window.
    gridLayout->addWidget(lblCopies, 0, 0);
    gridLayout->addWidget(edCopies, 0, 1);
    gridLayout->addWidget(lblStartPage, 1, 0);
    gridLayout->addWidget(edStartPage, 1, 1);
    gridLayout->addWidget(lblEndPage, 1, 2);
    gridLayout->addWidget(edEndPage, 1, 3);
    gridLayout->addWidget(lblFormTypes, 2, 0);
    gridLayout->addWidget(cmbFormTypes, 2, 1, 1, 3);
    gridLayout->addWidget(lstOptions, 3, 0, 1, 4);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(2, 0);
    gridLayout->setColumnStretch(3, 1);
    verticalLayout_2->addLayout(gridLayout);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pbPrint = makeButton(this, "pbPrint", tr("Печать"), bold);
    pbPreview = makeButton(this, "pbPreview", tr("Просмотр"), bold);
    pbXlPrint = makeButton(this, "pbXlPrint", tr("XL Печать"), bold);
    pbXlPreview = makeButton(this, "pbXlPreview", tr("XL Просмотр"), bold);
    pbCancel = makeButton(this, "pbCancel", tr("Отмена"), bold);
    for (QPushButton *button : {pbPrint, pbPreview, pbXlPrint, pbXlPreview, pbCancel})
        horizontalLayout->addWidget(button);
    verticalLayout_2->addLayout(horizontalLayout);

    // These connections name the slots as text that is resolved at run time, so a renamed slot
    // still compiles here but no longer gets its click.
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));
    connect(pbPreview, SIGNAL(clicked()), this, SLOT(pbPreview_clicked()));
    connect(pbXlPrint, SIGNAL(clicked()), this, SLOT(pbXlPrint_clicked()));
    connect(pbXlPreview, SIGNAL(clicked()), this, SLOT(pbXlPreview_clicked()));
    connect(pbCancel, SIGNAL(clicked()), this, SLOT(pbCancel_clicked()));

    // Gives the list its standard options at once; init fills it again with the caller's extras.
    fillOptionsList(QStringList());
    pbPrint->setFocus();
    // Comes last so that the child widgets already exist when the filter is installed.
    installFilterRecursive(this, this);
}

QPrnDialog::~QPrnDialog() = default;

void QPrnDialog::fillOptionsList(QStringList extraOptions)
{
    QStringList list;
    // Texts and keys alternate, two to a row, so extras must come in pairs as well. The keys are
    // single bits that are combined into one number, so an extra needs a bit that none of these
    // five uses. OptionNoOpenPdf is not among them and appears only if a caller passes it as an
    // extra.
    list << tr("Отчет без горизонтальных разрывов на страницы") << QString::number(OptionNoPageBreaks)
         << tr("Сохранять отчет в формате Excel (xlsx)") << QString::number(OptionSaveXlsx)
         << tr("Печать числовых значений в формате числа") << QString::number(OptionNumbersAsNumbers)
         << tr("Переносить данные в колонках, если не помещаются") << QString::number(OptionWrapText)
         << tr("Сохранять отчет в формате PDF") << QString::number(OptionSavePdf);
    list << extraOptions;
    lstOptions->populateFromList(list, 2, QStringList());
}

// Rows are hidden here but never shown again, so a second call with more show flags would not
// bring them back. Use a new dialog for each request, as getPrintOptions does.
void QPrnDialog::init(QString title, int showFlags, QStringList formTypes, QStringList extraOptions,
                      int markedOptions, PrintOptions *options)
{
    setWindowTitle(title);
    cmbFormTypes->populate(formTypes, 2);
    fillOptionsList(extraOptions);
    // Has to follow the filling, as the marks refer to rows of the list. They come from
    // markedOptions, not from the record: 18, which is 2 + 16, marks the XLSX and PDF options.
    lstOptions->setCheckedFlags(markedOptions);

    // A hidden field keeps its value and is still read at the end, so the caller gets back the
    // preset number of copies.
    if (!(showFlags & ShowCopies)) {
        lblCopies->hide();
        edCopies->hide();
    }
    if (!(showFlags & ShowPages)) {
        lblStartPage->hide();
        edStartPage->hide();
        lblEndPage->hide();
        edEndPage->hide();
    }
    if (!(showFlags & ShowFormType)) {
        lblFormTypes->hide();
        cmbFormTypes->hide();
    } else if (showFlags & FormTypeOptional) {
        QFont normal = lblFormTypes->font();
        normal.setWeight(50);
        lblFormTypes->setFont(normal);
        // Without its prompt the form type no longer counts as required; the lighter label shows
        // this to the user.
        cmbFormTypes->setProperty("necessary", QString());
    }
    if (!(showFlags & ShowOptions))
        lstOptions->hide();

    if (options) {
        edCopies->setText(QString::number(options->copies));
        edStartPage->setText(QString::number(options->fromPage));
        edEndPage->setText(QString::number(options->toPage));
        // A form type named in the record is selected and ends the method here, so that
        // selectSingle below does not touch the selection.
        if (options->formType > 0) {
            cmbFormTypes->select(QString::number(options->formType));
            return;
        }
    } else {
        // The same values as the defaults of PrintOptions, for callers without a record.
        edCopies->setText(QStringLiteral("1"));
        edStartPage->setText(QStringLiteral("1"));
        edEndPage->setText(QStringLiteral("32767"));
    }
    cmbFormTypes->selectSingle();
}

void QPrnDialog::readOptions(int result, PrintOptions *options)
{
    if (!options)
        return;
    // Cancelling resets the whole record, presets included: a caller who came in with 3 copies
    // leaves with 1 and ActionNone.
    if (result != QDialog::Accepted) {
        options->reset();
        return;
    }
    options->action = action;
    options->copies = edCopies->text().toInt();
    options->fromPage = edStartPage->text().toInt();
    options->toPage = edEndPage->text().toInt();
    // Without a chosen type the code is no number and toInt gives 0, which stands for none.
    options->formType = cmbFormTypes->currentCode().toInt();
    options->options = lstOptions->checkedFlags();
    // A sheet name set before the call is lost even on acceptance, so a caller who needs one sets
    // it afterwards.
    options->sheet = QString();
}

bool QPrnDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so a key the filter has dealt with does not reach the
    // widget too.
    if (enterKeyFilter(watched, event) != KeyNotHandled)
        return true;
    return QDialog::eventFilter(watched, event);
}

// The shown number fields must make sense: at least one copy, and a first page that
// is not after the last one.
bool QPrnDialog::checkRanges()
{
    // isVisible leaves out rows that init hid, and is also false while the dialog itself is not
    // shown, so the check works only with the dialog open. Empty text reads as 0 and is refused.
    if (edCopies->isVisible() && edCopies->text().toInt() < 1) {
        // The focus moves before the message appears, so the user returns to the field in
        // question.
        edCopies->setFocus();
        WindowMessage::warning(this, tr("Неверное значение"), tr("Количество копий должно быть не меньше 1"));
        return false;
    }
    // Equal pages pass: 5 to 5 asks for one page, 7 to 5 is refused. The start field's visibility
    // speaks for both, as init hides them together.
    if (edStartPage->isVisible() && edStartPage->text().toInt() > edEndPage->text().toInt()) {
        edStartPage->setFocus();
        WindowMessage::warning(this, tr("Неверное значение"),
                               tr("Начальная страница не может быть больше конечной"));
        return false;
    }
    return true;
}

void QPrnDialog::chooseAction(int chosen)
{
    // Noted before the checks, so a refused press leaves its value behind. The next press writes
    // over it, and readOptions copies it only after accept.
    action = chosen;
    // The ranges are looked at only once the required fields have passed.
    if (checkNecessaryFields(this) && checkRanges())
        accept();
}

void QPrnDialog::pbPrint_clicked()
{
    chooseAction(ActionPrint);
}

void QPrnDialog::pbPreview_clicked()
{
    chooseAction(ActionPreview);
}

void QPrnDialog::pbXlPrint_clicked()
{
    chooseAction(ActionExcelPrint);
}

void QPrnDialog::pbXlPreview_clicked()
{
    chooseAction(ActionExcelShow);
}

// reject gives exec the result 0, on which readOptions resets the record.
void QPrnDialog::pbCancel_clicked()
{
    action = ActionNone;
    reject();
}

int getPrintOptions(QWidget *parent, QString title, int showFlags, QStringList formTypes,
                    QStringList extraOptions, int markedOptions, PrintOptions *options)
{
    // Lives on the stack, so the fields must be read before this function returns; exec keeps its
    // own event loop running until the dialog closes.
    QPrnDialog dialog(parent);
    dialog.init(title, showFlags, formTypes, extraOptions, markedOptions, options);
    const int result = dialog.exec();
    dialog.readOptions(result, options);
    return result;
}
