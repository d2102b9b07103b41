#pragma once

#include <QLatin1StringView>
#include <QWidget>

// The preview control's property page "General": an empty page of 250 x 62 dialog units.
// The control's properties are set by its container, so the page binds none of them.
class CVueltraPropPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kProgId{"VUELTRA.VueltraPropPage.1"};
    static constexpr QLatin1StringView kClassId{"{67356C09-69D9-4457-87C6-9B839C450DF9}"};

    explicit CVueltraPropPage(QWidget *parent = nullptr);
};
