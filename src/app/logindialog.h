#pragma once
// The modal dialog "Подключение к базе": database (with its comment), user and password.
#include <QDialog>
#include <QStringList>

struct LoginData;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSelLineEdit;
class QPushButton;
class QVBoxLayout;

class QLoginDialog : public QDialog
{
    Q_OBJECT
public:
    // EmptyPasswordAllowed: an empty password is taken (a PostgreSQL login then finds
    // its password in the client's password file, ~/.pgpass).
    enum Option { HideDatabase = 1, ShowSavePassword = 2, EmptyPasswordAllowed = 4 };

    QLoginDialog(QWidget *parent, int options);

    // Runs the dialog over the comma-separated lists of the settings and fills the record;
    // 1 when the user confirmed, 0 when the dialog was closed.
    static int getLogin(QWidget *parent, const QString &databases, const QString &users, const QString &passwords,
                        const QString &comments, LoginData &login, const QString &title, int options);

    void fillFields(const QString &databases, const QString &users, const QString &passwords,
                    const QString &comments, const QString &title);
    bool checkLoginFields();
    void readResult(int result, LoginData &login) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *verticalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *lblBase = nullptr;
    QLabel *lblComment = nullptr;
    QComboBox *cmbBase = nullptr;
    QLabel *lblUser = nullptr;
    QComboBox *cmbUser = nullptr;
    QLabel *lblPass = nullptr;
    QSelLineEdit *edPass = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QPushButton *pbOk = nullptr;

public slots:
    void operateFields();
    void cmbBase_selected(int index);

private:
    void setupForm();
    void focusPassword();

    int m_options;
    QStringList m_comments;
    QStringList m_databases;
    QStringList m_users;
};
