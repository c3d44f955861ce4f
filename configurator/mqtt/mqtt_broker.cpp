/*
 * Reads and writes the broker's users and their topic rules as XML. Loading walks the "MQTT_User"
 * elements in order: the first fills only the rules of the anonymous user already at UserList[0],
 * and each later one becomes a new TUser. Reading stops at the first error but returns everything
 * read up to that point. Writing emits the users in list order, forces the first one to be
 * anonymous, and writes each user's rules() so blank table rows are left out.
 */
#include "mqtt_broker.h"

#include "mqtt_text_checks.h"
#include "mqtt_xml.h"
#include "project_xml.h"
#include "saved_records.h"

QVector<TTopic> TUser::rules(QVector<int> *rowNumbers) const
{
    return savedRecords(TopicList, TopicsPastTable, TopicRows, rowNumbers);
}

bool TUser::operator==(const TUser &o) const
{
    // Rules are compared through rules() rather than TopicList, so two users whose rule lists
    // differ only in blank table rows compare equal.
    return fEnable == o.fEnable && fUserName == o.fUserName && fPassword == o.fPassword
           && fMnemonic == o.fMnemonic && rules() == o.rules();
}

void MqttBrokerConfig::reset()
{
    // Afterwards UserList holds exactly one entry, the anonymous user.
    UserList.clear();
    Insert_AnonymousUser();
}

void MqttBrokerConfig::Insert_AnonymousUser()
{
    // Prepending keeps the anonymous user at index 0.
    UserList.prepend(TUser());
}

namespace {
// The rules of one "MQTT_User" into `user`: the first TopicRows fill the
// table rows, the rest is kept past the table.
void readTopics(const QDomElement &userElement, TUser &user, QString *error, const QString &where)
{
    const QDomElement topics = MqttXml::requiredChild(userElement, "MQTT_Topics", error, where);
    int row = 0;
    for (const QDomElement &t : MqttXml::childElements(topics)) {
        // Rules are numbered from 1 in the location given with error messages.
        const MqttXml::Attributes a(t, error, QStringLiteral("%1, rule %2").arg(where).arg(++row));
        TTopic topic;
        // Only "TRUE", in any case, enables the rule; any other text disables it.
        topic.fEnable = a.text("Enable").toUpper() == QLatin1String("TRUE");
        topic.fTopic = a.text("Topic");
        topic.fAccessType = a.text("AccessType");
        topic.fMnemonic = a.text("Mnemonic");
        // A rule whose attributes gave an error is not appended, but the rules before it stay in
        // the user.
        if (!error->isEmpty())
            return;
        (user.TopicList.size() < TUser::TopicRows ? user.TopicList : user.TopicsPastTable)
            .append(topic);
    }
}
} // namespace

MqttBrokerLoad Load_MQTT_Broker_Configuration(const QString &path)
{
    MqttBrokerLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    result.exists = file.exists;
    // A missing file returns the default configuration, with only the anonymous user, exists false
    // and no error.
    if (!file.exists)
        return result;
    QString *error = &result.error;
    if (!file.error.isEmpty()) {
        *error = file.error;
        return result;
    }
    const QString name = QStringLiteral("MQTTBroker.xml");
    // The root must be "MQTT_Users_Topics"; otherwise nothing else is read.
    if (file.root.tagName() != QLatin1String("MQTT_Users_Topics")) {
        *error = QStringLiteral("%1: element \"MQTT_Users_Topics\" is missing").arg(name);
        return result;
    }
    const QDomElement users = MqttXml::requiredChild(file.root, "MQTT_Users", error, name);
    int position = 0;
    for (const QDomElement &u : MqttXml::childElements(users)) {
        const QString where = QStringLiteral("%1, user %2").arg(name).arg(position + 1);
        // position counts every user element, so only the first is treated as anonymous. A file
        // with no user elements leaves the default anonymous user.
        if (position++ == 0) {
            // The anonymous user: its attributes are not read, it stays
            // enabled and nameless.
            readTopics(u, result.config.UserList[0], error, where);
        } else {
            const MqttXml::Attributes a(u, error, where);
            TUser user;
            user.fEnable = a.text("Enable").toUpper() == QLatin1String("TRUE");
            user.fUserName = a.text("UserName");
            user.fPassword = a.text("Password");
            user.fMnemonic = a.text("Mnemonic");
            // A user whose own attributes were read is kept with the rules
            // read before an error.
            if (error->isEmpty()) {
                readTopics(u, user, error, where);
                result.config.UserList.append(user);
            }
        }
        // The first error from any user ends the loop, and the caller gets the users read so far.
        if (!error->isEmpty())
            break;
    }
    return result;
}

QByteArray MQTT_Broker_XML(const MqttBrokerConfig &config)
{
    return MqttXml::document(QStringLiteral("MQTT_Users_Topics"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("MQTT_Users"));
        for (int i = 0; i < config.UserList.size(); ++i) {
            const TUser &u = config.UserList[i];
            // Index 0 is written enabled, with empty name, password and mnemonic whatever the
            // record holds. This matches loading, which ignores the first element's attributes.
            const bool anonymous = i == 0;
            xml.writeStartElement(QStringLiteral("MQTT_User"));
            xml.writeAttribute(QStringLiteral("Enable"),
                               MqttText::trueFalse(anonymous || u.fEnable));
            xml.writeAttribute(QStringLiteral("UserName"), anonymous ? QString() : u.fUserName);
            xml.writeAttribute(QStringLiteral("Password"), anonymous ? QString() : u.fPassword);
            xml.writeAttribute(QStringLiteral("Mnemonic"), anonymous ? QString() : u.fMnemonic);
            xml.writeStartElement(QStringLiteral("MQTT_Topics"));
            // rules() leaves out blank rows and appends the rules kept past the table after the
            // shown ones.
            for (const TTopic &t : u.rules()) {
                xml.writeStartElement(QStringLiteral("MQTT_Topic"));
                xml.writeAttribute(QStringLiteral("Enable"), MqttText::trueFalse(t.fEnable));
                xml.writeAttribute(QStringLiteral("Topic"), t.fTopic);
                xml.writeAttribute(QStringLiteral("AccessType"), t.fAccessType);
                xml.writeAttribute(QStringLiteral("Mnemonic"), t.fMnemonic);
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

bool Save_MQTT_Broker_Configuration(const MqttBrokerConfig &config, const QString &path,
                                    QString *error)
{
    // Any write failure is reported through `error`.
    return MqttXml::write(path, MQTT_Broker_XML(config), error);
}
