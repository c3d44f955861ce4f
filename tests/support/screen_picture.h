#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QString>

namespace TestSupport {

// Under a display server (Xvfb with a window manager), a picture of the
// whole screen as the user sees it, frames and all; elsewhere nothing.
inline void screenPicture(const QString &path)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), path});
}

} // namespace TestSupport
