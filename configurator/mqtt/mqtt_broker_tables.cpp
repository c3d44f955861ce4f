/*
 * Binds the broker editor's two table models to TUser and TTopic fields, turning each enable flag
 * into "Y" or "N" text and back. The users model shows the config's own user list in place. It
 * fixes row 1 to the anonymous user by overriding storedText and storeText. The topics model shows
 * one user's TopicList, or cleared rows when there is no user. Headers and tips of both models
 * come from consecutive language entries through applyTexts.
 */
#include "mqtt_broker_tables.h"

#include "language_table.h"

namespace MqttBrokerTables {

namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

bool isY(const QString &text)
{
    // Case and surrounding spaces are ignored, so " y " enables; every other text, the empty one
    // included, disables.
    return text.trimmed().compare(Y, Qt::CaseInsensitive) == 0;
}

// Headers from consecutive entries (column 0 first), tips for columns 1 on.
void applyTexts(StringTableModel &table, const LanguageTable &t, int firstHeader, int firstTip)
{
    QStringList headers;
    for (int c = 0; c < table.columns(); ++c)
        headers << t.at(firstHeader + c);
    table.setHeaders(headers);
    // Column 0, the number column, gets no tip. Tip c is entry firstTip + c - 1, so the users
    // model's column 1 gets 1429.
    for (int c = 1; c < table.columns(); ++c)
        table.setHeaderTip(c, t.at(firstTip + c - 1));
}
} // namespace

QStringList accessTypes()
{
    return {QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("ReadWrite"),
            QStringLiteral("Deny")};
}

// --- Users ---

UsersModel::UsersModel(QObject *parent)
    : RecordTableModel<TUser>(1, UserColumns, parent)
{
    bindColumn(
        UserEnable, [](const TUser &u) { return u.fEnable ? Y : N; },
        [](TUser &u, const QString &text) { u.fEnable = isY(text); });
    bindColumn(UserName, &TUser::fUserName);
    bindColumn(UserPassword, &TUser::fPassword);
    bindColumn(UserMnemonic, &TUser::fMnemonic);
    setCheckBoxColumn(UserEnable);
    setColumnReadOnly(UserName, true);
    setColumnReadOnly(UserPassword, true);
}

void UsersModel::showUsers(QVector<TUser> *users)
{
    beginUpdate();
    // The model's own list takes the new size first, so showing the users
    // neither cuts nor pads them.
    showRecords(nullptr);
    setRecordRows(int(users->size()));
    showRecords(users);
    numberRows();
    clearCellAttributes();
    // Cell attributes are cleared before row 1's two cells are made read-only again, so each
    // showing starts from the same cell state.
    setCellReadOnly(1, UserEnable, true);
    setCellReadOnly(1, UserMnemonic, true);
    endUpdate();
}

void UsersModel::setTexts(const LanguageTable &language)
{
    applyTexts(*this, language, 1424, 1429);
}

QString UsersModel::storedText(int row, int column) const
{
    // column > UserN matches every column except the number column, so row 1 still shows its
    // number while its other cells bypass the record.
    if (row == 1 && column > UserN) {
        if (column == UserEnable)
            return Y;
        return column == UserMnemonic ? QStringLiteral("Anonymous Access") : QString();
    }
    return RecordTableModel<TUser>::storedText(row, column);
}

void UsersModel::storeText(int row, int column, const QString &text)
{
    if (row == 1 && column > UserN)
        return;
    RecordTableModel<TUser>::storeText(row, column, text);
}

// --- Topics ---

TopicsModel::TopicsModel(QObject *parent)
    : RecordTableModel<TTopic>(TUser::TopicRows, TopicColumns, parent)
{
    bindColumn(
        TopicEnable, [](const TTopic &t) { return t.fEnable ? Y : N; },
        [](TTopic &t, const QString &text) { t.fEnable = isY(text); });
    bindColumn(TopicText, &TTopic::fTopic);
    bindColumn(TopicAccess, &TTopic::fAccessType);
    bindColumn(TopicMnemonic, &TTopic::fMnemonic);
    setCheckBoxColumn(TopicEnable);
    setColumnDefault(TopicEnable, Y);
    setColumnList(TopicAccess, accessTypes());
    numberRows();
}

void TopicsModel::showTopics(TUser *user)
{
    beginUpdate();
    if (user) {
        showRecords(&user->TopicList);
    } else {
        // With no list shown, setRecords({}) empties the model's own records, and the last user's
        // TopicList is left as it was.
        showRecords(nullptr);
        setRecords({});
    }
    endUpdate();
}

void TopicsModel::setTexts(const LanguageTable &language)
{
    applyTexts(*this, language, 1433, 1438);
}

} // namespace MqttBrokerTables
