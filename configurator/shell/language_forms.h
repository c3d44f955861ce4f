#pragma once

#include <array>
#include <functional>

// The forms whose texts follow a language change at once, in the order the
// main window's Change_Language re-applies their Set_Lang. Forms missing
// here (parameter editor, update dialog, topic templates, the PROFINET
// network, modules and catalogue dialogs) keep the texts of the language
// they were created with until the next start.
enum class LanguageForm {
    NewProject,
    OpenConf,
    SoftOptions,
    MqttBroker,
    MqttSetTopic,
    MqttBridges,
    ModbusTcpMasterSetAccess,
    HttpRestServer,
    BacnetSlaveSetAccess,
    BacnetEngUnit,
    HttpRestClient,
    HttpRestClientAddModify,
    HttpRestClientHeaderParams,
    ProfinetFileName,
    Count
};

// Set_Lang of each registered form; main() registers them as it creates
// them, in any order, and applyAll() keeps the order above.
class LanguageForms
{
public:
    void set(LanguageForm form, std::function<void()> setLang)
    {
        m_setLang[static_cast<size_t>(form)] = std::move(setLang);
    }
    bool has(LanguageForm form) const { return bool(m_setLang[static_cast<size_t>(form)]); }
    void applyAll() const
    {
        for (const auto &apply : m_setLang)
            if (apply)
                apply();
    }

private:
    std::array<std::function<void()>, static_cast<size_t>(LanguageForm::Count)> m_setLang;
};
