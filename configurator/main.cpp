#include "app_context.h"
#include "message_box_dialog.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtMessageBoxes messages;
    // The only place that knows which product this build serves.
    AppContext context(VELMOR_PRODUCT_TYPE, messages);
    context.start(QCoreApplication::applicationDirPath());

    QMainWindow window;
    window.setWindowTitle(context.product.Window_Title());
    window.show();
    const int rc = app.exec();
    context.workspace.Save_Setting();
    return rc;
}
