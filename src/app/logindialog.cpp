/*
 * Builds the login form in code, fills it from the comma-separated texts of the settings and hands
 * the confirmed choice back in a LoginData. getLogin drives the steps in order: construct,
 * fillFields, exec, readResult. While the dialog runs, a click on Ok goes to operateFields, which
 * accepts only when checkLoginFields passes. The option bits given at construction decide which
 * widgets show and whether an empty password is taken. m_comments runs parallel to the entries of
 * cmbBase, so a change of selection finds its comment by index.
 */
#include "logindialog.h"

#include "keyfilter.h"
#include "logindata.h"
#include "qsellineedit.h"
#include "shellmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Joins name and comment in fillFields and cuts them apart again in readResult, so both must use
// the same text.
const QString databaseSeparator = QStringLiteral(" - ");

QLabel *boldCentredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QLoginDialog::QLoginDialog(QWidget *parent, int options)
    : QDialog(parent), m_options(options)
{
    setupForm();
    // Comes after setupForm because the widgets it is to reach must exist by then; eventFilter
    // receives their events.
    installFilterRecursive(this, this);
}

void QLoginDialog::setupForm()
{
    setObjectName(QStringLiteral("QLoginDialog"));
    setContextMenuPolicy(Qt::NoContextMenu);
    const bool hideDatabase = m_options & HideDatabase;
    resize(300, hideDatabase ? 120 : 180);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSizeConstraint(QLayout::SetMaximumSize);
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(1, 1, 1, 1);

    lblBase = boldCentredLabel(QStringLiteral("База"), this);
    lblBase->setObjectName(QStringLiteral("lblBase"));
    lblComment = boldCentredLabel(QString(), this);
    lblComment->setObjectName(QStringLiteral("lblComment"));
    cmbBase = new QComboBox(this);
    cmbBase->setObjectName(QStringLiteral("cmbBase"));
    cmbBase->setEditable(false);
    lblUser = boldCentredLabel(QStringLiteral("Пользователь"), this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    cmbUser = new QComboBox(this);
    cmbUser->setObjectName(QStringLiteral("cmbUser"));
    cmbUser->setEditable(true);
    lblPass = boldCentredLabel(QStringLiteral("Пароль"), this);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    edPass = new QSelLineEdit(this, 0);
    edPass->setObjectName(QStringLiteral("edPass"));
    edPass->setEchoMode(QLineEdit::Password);

    for (QLabel *label : {lblBase, lblComment, lblUser})
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QComboBox *combo : {cmbBase, cmbUser})
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblBase->setBuddy(cmbBase);
    lblUser->setBuddy(cmbUser);
    lblPass->setBuddy(edPass);

    verticalLayout->addWidget(lblBase);
    verticalLayout->addWidget(lblComment);
    verticalLayout->addWidget(cmbBase);
    verticalLayout->addWidget(lblUser);
    verticalLayout->addWidget(cmbUser);
    verticalLayout->addWidget(lblPass);
    verticalLayout->addWidget(edPass);
    verticalLayout_2->addLayout(verticalLayout);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Without this option chkSavePassword stays null, and readResult tests for that.
    if (m_options & ShowSavePassword) {
        chkSavePassword = new QCheckBox(QStringLiteral("Сохранить пароль"), this);
        chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
        horizontalLayout->addWidget(chkSavePassword);
    } else {
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    pbOk = new QPushButton(QStringLiteral("Ok"), this);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    // Keeps Ok from becoming the default button by itself; Enter goes through enterKeyFilter in
    // eventFilter.
    pbOk->setAutoDefault(false);
    horizontalLayout->addWidget(pbOk);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout);

    // The widgets are hidden, not left out: fillFields still fills cmbBase, and readResult still
    // returns its current entry.
    if (hideDatabase) {
        lblBase->hide();
        lblComment->hide();
        cmbBase->hide();
    }

    connect(cmbBase, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &QLoginDialog::cmbBase_selected);
    connect(pbOk, &QPushButton::clicked, this, &QLoginDialog::operateFields);
    pbOk->setFocus();
}

// The record is written on both outcomes: after a return of 0 it holds empty texts and false
// flags, not what the caller had in it.
int QLoginDialog::getLogin(QWidget *parent, const QString &databases, const QString &users, const QString &passwords,
                           const QString &comments, LoginData &login, const QString &title, int options)
{
    QLoginDialog dialog(parent, options);
    dialog.fillFields(databases, users, passwords, comments, title);
    const int result = dialog.exec();
    dialog.readResult(result, login);
    return (result == 1 || result == 2) ? 1 : 0;
}

// Databases and comments are paired by position after the split, which drops empty parts.
// Databases "main,test" with the comment "Work" give the entries "main - Work" and "test".
void QLoginDialog::fillFields(const QString &databases, const QString &users, const QString &passwords,
                              const QString &comments, const QString &title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Подключение к базе") : title);
    m_comments = comments.split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_databases = databases.split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_users = users.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QStringList items;
    for (int i = 0; i < m_databases.size(); ++i) {
        if (i < m_comments.size())
            items.append(m_databases.at(i) + databaseSeparator + m_comments.at(i));
        else
            items.append(m_databases.at(i));
    }
    cmbBase->clear();
    cmbBase->addItems(items);
    cmbBase->setCurrentIndex(items.isEmpty() ? -1 : 0);
    // Called directly because currentIndexChanged comes only on a change: with no databases the
    // index can stay at -1, and the label would keep its old comment.
    cmbBase_selected(cmbBase->currentIndex());

    cmbUser->clear();
    cmbUser->addItems(m_users);
    if (!m_users.isEmpty())
        cmbUser->setCurrentText(m_users.first());

    // Taken whole as one password; unlike the other texts it is not split at commas.
    edPass->setText(passwords);

    // The focus goes to the first field still to be typed, or to Ok when user and password are
    // both filled in.
    if (cmbUser->currentText().isEmpty())
        cmbUser->setFocus();
    else if (edPass->text().isEmpty())
        focusPassword();
    else
        pbOk->setFocus();
}

void QLoginDialog::focusPassword()
{
    edPass->setFocus();  // selects the whole text
}

// Stops at the first field that fails, tells it in a box and puts the focus there. A database is
// missing when nothing is selected in cmbBase; it is not asked for when the database widgets are
// hidden.
bool QLoginDialog::checkLoginFields()
{
    if (!(m_options & HideDatabase) && cmbBase->currentIndex() < 0) {
        showShellMessage(QMessageBox::Critical, this, ShellTexts::errorTitle(), QStringLiteral("Введите имя базы"));
        cmbBase->setFocus();
        return false;
    }
    if (cmbUser->currentText().isEmpty()) {
        showShellMessage(QMessageBox::Critical, this, ShellTexts::errorTitle(), QStringLiteral("Введите имя пользователя"));
        cmbUser->setFocus();
        return false;
    }
    if (edPass->text().isEmpty() && !(m_options & EmptyPasswordAllowed)) {
        showShellMessage(QMessageBox::Critical, this, ShellTexts::errorTitle(), QStringLiteral("Введите пароль"));
        focusPassword();
        return false;
    }
    return true;
}

void QLoginDialog::readResult(int result, LoginData &login) const
{
    if (result == 1 || result == 2) {
        const QString item = cmbBase->currentText();
        // In "main - Work" the separator is found at 4, so "main" is taken; an entry without a
        // separator is taken as it stands.
        const int cut = item.indexOf(databaseSeparator);
        login.databaseName = cut < 0 ? item : item.left(cut);
        login.userName = cmbUser->currentText();
        login.password = edPass->text();
        login.skipUserLookup = result == 2;
        login.savePassword = chkSavePassword && chkSavePassword->isChecked();
        return;
    }
    login.databaseName.clear();
    login.userName.clear();
    login.password.clear();
    login.skipUserLookup = false;
    login.savePassword = false;
}

void QLoginDialog::operateFields()
{
    // Every confirmation is an ordinary one: no key combination skips the user lookup.
    if (checkLoginFields())
        accept();
}

// An index of -1 (nothing selected) or one past the end of a shorter comment list empties the
// label.
void QLoginDialog::cmbBase_selected(int index)
{
    lblComment->setText(index >= 0 && index < m_comments.size() ? m_comments.at(index) : QString());
}

bool QLoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Any result other than KeyNotHandled ends the event here, so the watched widget does not get
    // it.
    if (enterKeyFilter(watched, event) != KeyNotHandled)
        return true;
    return QDialog::eventFilter(watched, event);
}
