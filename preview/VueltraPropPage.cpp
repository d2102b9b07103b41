/*
 * Lays out a titled page without controls, so a temporary template is enough here.
 */
#include "preview/VueltraPropPage.h"

#include "widgets/DialogTemplate.h"

CVueltraPropPage::CVueltraPropPage(QWidget *parent)
    : QWidget(parent)
{
    DialogLayout layout;
    layout.title = QStringLiteral("General");
    layout.width = 250;
    layout.height = 62;
    CDialogTemplate().build(this, layout);
}
