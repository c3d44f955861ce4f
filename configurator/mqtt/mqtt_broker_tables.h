#pragma once

#include "mqtt_broker.h"
#include "record_table_model.h"

class LanguageTable;

// The two tables of the broker editor over its records: the users table
// (one row per user, row 1 the anonymous user) and the topics table (512
// rows, the rules of the user whose row is selected). Edits land in the
// records at once.
namespace MqttBrokerTables {

enum UserColumn { UserN, UserEnable, UserName, UserPassword, UserMnemonic, UserColumns };
enum TopicColumn { TopicN, TopicEnable, TopicText, TopicAccess, TopicMnemonic, TopicColumns };

QStringList accessTypes();

class UsersModel : public RecordTableModel<TUser>
{
public:
    explicit UsersModel(QObject *parent = nullptr);
    // Shows (and edits in place) the list; row r is user r - 1.
    void showUsers(QVector<TUser> *users);
    void setTexts(const LanguageTable &language);

protected:
    // Row 1 is the anonymous user: always enabled, no name, no password and
    // the fixed description "Anonymous Access"; none of it can be edited.
    QString storedText(int row, int column) const override;
    void storeText(int row, int column, const QString &text) override;
};

class TopicsModel : public RecordTableModel<TTopic>
{
public:
    explicit TopicsModel(QObject *parent = nullptr);
    // The rules of one user (padded to the table's 512 rows), or cleared
    // rows (number, "Y", empty cells) for null.
    void showTopics(TUser *user);
    void setTexts(const LanguageTable &language);
};

} // namespace MqttBrokerTables
