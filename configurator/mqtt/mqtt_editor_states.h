#pragma once

#include "editor_history.h"
#include "mqtt_bridges.h"
#include "mqtt_broker.h"
#include "mqtt_set_topic.h"

// The MQTT editors' data as their undo history compares it: exactly as the
// tables show it (blank rows and their places count, unlike the records'
// own comparison, which is that of the saved file), without the blank rows
// that showing a list adds at its end.
namespace MqttEditorStates {

// The topics table points into the users list: a snapshot takes a list of
// its own (see EditorHistory).
inline void normalise(MqttBrokerConfig &c)
{
    c.UserList.detach();
    for (TUser &u : c.UserList)
        trimPadding(u.TopicList);
}
inline bool same(const MqttBrokerConfig &a, const MqttBrokerConfig &b)
{
    if (a.UserList.size() != b.UserList.size())
        return false;
    for (int i = 0; i < a.UserList.size(); ++i) {
        const TUser &x = a.UserList[i], &y = b.UserList[i];
        if (x.fEnable != y.fEnable || x.fUserName != y.fUserName || x.fPassword != y.fPassword
            || x.fMnemonic != y.fMnemonic || x.TopicList != y.TopicList
            || x.TopicsPastTable != y.TopicsPastTable)
            return false;
    }
    return true;
}

inline void normalise(MqttSetTopicConfig &c)
{
    trimPadding(c.publish.rows);
    trimPadding(c.subscribe.rows);
}
inline bool same(const MqttSetTopicConfig &a, const MqttSetTopicConfig &b)
{
    return a.publish.rows == b.publish.rows && a.publish.pastTable == b.publish.pastTable
           && a.subscribe.rows == b.subscribe.rows && a.subscribe.pastTable == b.subscribe.pastTable
           && a.allowCrLf == b.allowCrLf;
}

inline void normalise(MqttBridgesConfig &c)
{
    c.Bridge_List.detach();
    for (TBridge &b : c.Bridge_List)
        trimPadding(b.Topics_List);
}
inline bool same(const MqttBridgesConfig &a, const MqttBridgesConfig &b)
{
    if (a.Bridge_List.size() != b.Bridge_List.size())
        return false;
    for (int i = 0; i < a.Bridge_List.size(); ++i) {
        const TBridge &x = a.Bridge_List[i], &y = b.Bridge_List[i];
        if (!(x == y) || x.Topics_List != y.Topics_List || x.TopicsPastTable != y.TopicsPastTable)
            return false;
    }
    return true;
}

} // namespace MqttEditorStates
