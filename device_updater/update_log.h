#pragma once

#include <QStringList>

#include <functional>

// The lines of the update log. Every text written, new or rewritten, is also
// handed to the echo function (standard output in the program) so that the
// whole record of an update can be kept by a script.
class UpdateLog
{
public:
    using Echo = std::function<void(const QString &line)>;

    explicit UpdateLog(Echo echo = Echo());

    // Log-line rule of the window: -1 appends and returns the new index; an
    // existing row is replaced and returned; any other row is ignored and 0
    // returned.
    int update(const QString &text, int row);
    void clear();
    const QStringList &lines() const { return m_lines; }

    // Echo to the process's standard output, one line per text, flushed.
    static void printToStandardOutput(const QString &line);

private:
    QStringList m_lines;
    Echo m_echo;
};

// Progress bar values are kept within 0..100.
int clampProgress(int value);
