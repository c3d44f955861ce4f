#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

// Hosts of the maker's services and the internet-check address, read from
// "servers.ini" beside the program so that tests and scripts can point every
// request at 127.0.0.1. A host may carry a port ("127.0.0.1:8443").
// Header-only: both programs and the widget-free core read it.
struct ServerSettings {
    QString web_host = QStringLiteral("www.velmor.com");
    QString version_host = QStringLiteral("www.velmor.com");
    QString download_host = QStringLiteral("download.velmor.com");
    QString internet_check_address = QStringLiteral("8.8.8.8");

    // Missing file or keys keep the defaults above.
    static ServerSettings load(const QString &iniPath)
    {
        ServerSettings s;
        if (!QFileInfo::exists(iniPath))
            return s;
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("servers"));
        auto read = [&ini](const char *key, QString &value) {
            const QString v = ini.value(QLatin1String(key)).toString().trimmed();
            if (!v.isEmpty())
                value = v;
        };
        read("web_host", s.web_host);
        read("version_host", s.version_host);
        read("download_host", s.download_host);
        read("internet_check_address", s.internet_check_address);
        return s;
    }

    static ServerSettings loadBeside(const QString &appDir)
    {
        return load(QDir(appDir).filePath(QStringLiteral("servers.ini")));
    }
};
