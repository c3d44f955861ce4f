#include "main_window.h"

#include "update_job_reader.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Progress is shown at most this often (about the rate of a screen).
constexpr qint64 progressFrameMs = 20;

} // namespace

TFMain::TFMain(const QStringList &arguments, const ServerSettings &servers,
               TUpdateThread::EchoFactory echo, const UpdateTimings &timings, QWidget *parent)
    : QWidget(parent)
    , m_arguments(arguments)
    , m_servers(servers)
    , m_echo(std::move(echo))
    , m_timings(timings)
    , m_log(&UpdateLog::printToStandardOutput)
{
    m_progressFrame = new QTimer(this);
    m_progressFrame->setSingleShot(true);
    connect(m_progressFrame, &QTimer::timeout, this, [this] { showPendingProgress(); });
    FormCreate();
}

TFMain::~TFMain()
{
    stopWorkers(2000);
}

void TFMain::FormCreate()
{
    m_operationsKinetis.clear();
    m_operationsSitara.clear();
    m_completion.reset();
    m_programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    UTTPS_Update.reset();
    buildControls();
}

void TFMain::buildControls()
{
    setObjectName(QStringLiteral("TFMain"));
    setWindowTitle(QString::fromLatin1(UpdateJobReader::defaultTitle));

    L_SW_Code = new QLabel(this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = L_SW_Code->font();
    codeFont.setPointSize(22);
    codeFont.setBold(true);
    L_SW_Code->setFont(codeFont);
    L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));

    LVer = new QLabel(QStringLiteral("Ver. 1.001"), this);
    LVer->setObjectName(QStringLiteral("LVer"));
    LVer->setAlignment(Qt::AlignRight | Qt::AlignTop);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont descFont = L_SW_Desc->font();
    descFont.setBold(true);
    L_SW_Desc->setFont(descFont);
    L_SW_Desc->setStyleSheet(QStringLiteral("color: grey;"));

    RE_UpdateOutput = new QPlainTextEdit(this);
    RE_UpdateOutput->setObjectName(QStringLiteral("RE_UpdateOutput"));
    RE_UpdateOutput->setReadOnly(true);
    RE_UpdateOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    RE_UpdateOutput->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background-color: black; color: #90ee90; }"));

    PB_Update = new QProgressBar(this);
    PB_Update->setObjectName(QStringLiteral("PB_Update"));
    PB_Update->setRange(0, 100);
    PB_Update->setValue(0);

    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, &QWidget::close);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(L_SW_Code);
    titles->addWidget(L_SW_Desc);
    header->addLayout(titles, 1);
    header->addWidget(LVer, 0, Qt::AlignTop);

    // OK and Cancel share one place at the right: only one is ever shown.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(RE_UpdateOutput, 1);
    layout->addWidget(PB_Update);
    layout->addLayout(buttons);

    // The configurator waits for this program and takes no input meanwhile:
    // the window stays in front so that a click on the configurator does not
    // hide what the user is waiting for.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(618, 384);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        raise();
        activateWindow();
        FormShow();
    }
}

void TFMain::FormShow()
{
    Btn_OK->hide();
    Btn_Cancel->show();
    RE_UpdateOutput->clear();
    m_log.clear();
    PB_Update->setValue(0);
    UTTPS_Update = std::make_unique<TUpdateThread>(
        *this, m_echo, m_servers, m_timings, m_operationsKinetis, m_operationsSitara, m_completion);
    if (ReadUpdateData())
        UTTPS_Update->start();
}

bool TFMain::ReadUpdateData()
{
    const QString path = UpdateJobReader::jobPath(m_arguments, m_programFolder);
    UpdateJob job;
    QString error;
    if (!UpdateJobReader::read(path, job, &error)) {
        // A job that is there but cannot be used is named with the reason; a
        // missing job leaves the log empty.
        if (!error.isEmpty())
            Diplay_Update(error, -1);
        return false;
    }
    setWindowTitle(job.hasTitle ? job.title : QString::fromLatin1(UpdateJobReader::defaultTitle));
    UTTPS_Update->Ip_Device = job.ipAddress;
    UTTPS_Update->PathFirmwareSitara = job.pathFirmwareSitara;
    UTTPS_Update->Soft_Name = job.softwareName;
    UTTPS_Update->Version_Soft = job.softwareVersion;
    UTTPS_Update->Hard_Name = job.hardwareName;
    L_SW_Code->setText(job.softwareName);
    L_SW_Desc->setText(QStringLiteral("Update device ") + job.hardwareName);
    m_operationsKinetis = job.operationsKinetis;
    m_operationsSitara = job.operationsSitara;
    return true;
}

void TFMain::closeEvent(QCloseEvent *event)
{
    // The running step is not waited for; the sequence stops after it, and
    // ending the program ends whatever is still in progress.
    if (UTTPS_Update && UTTPS_Update->isRunning())
        UTTPS_Update->cancel();
    m_closing = true;
    QThread::msleep(100);
    event->accept();
}

bool TFMain::stopWorkers(int timeoutMs)
{
    m_closing = true;
    if (!UTTPS_Update)
        return true;
    UTTPS_Update->shutDown();
    // Calls already queued for this window are let through (they return at
    // once now) so that no worker stays blocked on them.
    const QDeadlineTimer deadline(timeoutMs);
    while (!UTTPS_Update->wait(10)) {
        QCoreApplication::processEvents();
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

int TFMain::exitCode() const
{
    if (!UTTPS_Update || (!UTTPS_Update->isRunning() && !UTTPS_Update->isFinished()))
        return UpdateExit::Failed;
    if (UTTPS_Update->isRunning())
        return UpdateExit::Cancelled;
    return UTTPS_Update->exitCode();
}

void TFMain::inUiThread(const std::function<void()> &work)
{
    if (m_closing)
        return;
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(
            this,
            [this, &work] {
                if (!m_closing)
                    work();
            },
            Qt::BlockingQueuedConnection);
}

// A transfer does not wait for the window to repaint each percent: the
// newest progress is left for the window, which shows it when it gets to it,
// at most once a frame; a percent overtaken by a newer one before it was
// shown is skipped (nobody could have read it). Calls that wait (the
// "Finished" line) show what is pending first. A fast transfer thus does not
// share the processor with a hundred repaints.
void TFMain::Diplay_TransferProgress(const QString &text, int row, int percent)
{
    if (m_closing)
        return;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        const bool queued = m_progress.queued;
        m_progress = PendingProgress{text, row, percent, true};
        if (queued)
            return;
    }
    QMetaObject::invokeMethod(
        this, [this] { scheduleProgress(); }, Qt::QueuedConnection);
}

void TFMain::scheduleProgress()
{
    const qint64 since =
        m_sinceProgressShown.isValid() ? m_sinceProgressShown.elapsed() : progressFrameMs;
    if (since >= progressFrameMs) {
        showPendingProgress();
    } else if (!m_progressFrame->isActive()) {
        m_progressFrame->start(int(progressFrameMs - since));
    }
}

void TFMain::showPendingProgress()
{
    PendingProgress progress;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        progress = m_progress;
        m_progress.queued = false;
    }
    if (m_closing || !progress.queued)
        return;
    m_sinceProgressShown.start();
    showLine(progress.text, progress.row);
    PB_Update->setValue(clampProgress(progress.percent));
}

int TFMain::Diplay_Update(const QString &text, int row)
{
    // Once the window is closing nobody sees it, but the record on standard
    // output still gets every line, the last one included.
    if (m_closing) {
        UpdateLog::printToStandardOutput(text);
        return 0;
    }
    int result = 0;
    inUiThread([&] {
        showPendingProgress();
        result = showLine(text, row);
    });
    return result;
}

int TFMain::showLine(const QString &text, int row)
{
    int result = 0;
    {
        const int linesBefore = m_log.lines().size();
        // One log line is one block of the text field.
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        result = m_log.update(line, row);
        if (m_log.lines().size() > linesBefore) {
            RE_UpdateOutput->appendPlainText(line);
        } else if (row >= 0 && row < linesBefore) {
            QTextCursor cursor(RE_UpdateOutput->document()->findBlockByNumber(row));
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(line);
        }
        RE_UpdateOutput->verticalScrollBar()->setValue(
            RE_UpdateOutput->verticalScrollBar()->maximum());
    }
    return result;
}

void TFMain::Diplay_Progress(int value)
{
    inUiThread([&] {
        showPendingProgress();
        PB_Update->setValue(clampProgress(value));
    });
}

void TFMain::Show_MessageDLG(const QString &text)
{
    inUiThread([&] {
        QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
        box.exec();
    });
}

UpdateView::Answer TFMain::Ask_User_Confirmation(const QString &text)
{
    Answer answer = Answer::Cancel;
    inUiThread([&] {
        QMessageBox box(QMessageBox::Question, windowTitle(), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setEscapeButton(QMessageBox::Cancel);
        const int chosen = box.exec();
        answer = chosen == QMessageBox::Yes  ? Answer::Yes
                 : chosen == QMessageBox::No ? Answer::No
                                             : Answer::Cancel;
    });
    return answer;
}

void TFMain::Diplay_Button()
{
    inUiThread([&] {
        Btn_OK->show();
        Btn_Cancel->hide();
    });
}
