#pragma once

#include "mqtt_set_topic.h"

class LanguageTable;

// Size of the gateway's internal data array in each direction: publish
// positions run from 0 to Byte_IN - 1, subscribe positions to Byte_OUT - 1.
inline constexpr int Byte_IN = 1440;
inline constexpr int Byte_OUT = 1440;

// Controllo_dati: the publish rules, then the subscribe rules, in table
// order (blank rows skipped, row numbers those of the table); the first
// failure as "Error row " + row + the rule's text. Checks of hidden columns
// do not apply. Empty when the rules may be saved.
QString Controllo_dati(const MqttSetTopicConfig &config, const LanguageTable &language);

// The OK check of the rules dialog on a saved file; the load error first.
QString checkMqttSetTopicFile(const QString &path, const LanguageTable &language);
