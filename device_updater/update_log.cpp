/*
 * Keeps the log's lines by row, using the window's append-or-replace rule, and echoes each stored
 * text.
 */
#include "update_log.h"

#include <cstdio>

UpdateLog::UpdateLog(Echo echo)
    : m_echo(std::move(echo))
{
}

int UpdateLog::update(const QString &text, int row)
{
    if (row == -1) {
        m_lines.append(text);
        row = m_lines.size() - 1;
    } else if (row >= 0 && row < m_lines.size()) {
        m_lines[row] = text;
    } else {
        // An out-of-range row is neither stored nor echoed.
        return 0;
    }
    if (m_echo)
        m_echo(text);
    return row;
}

void UpdateLog::clear()
{
    m_lines.clear();
}

void UpdateLog::printToStandardOutput(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Flushing makes each line visible at once to a script reading the output.
    std::fflush(stdout);
}

int clampProgress(int value)
{
    // Example: -5 becomes 0, 130 becomes 100, and 42 stays 42.
    return value < 0 ? 0 : (value > 100 ? 100 : value);
}
