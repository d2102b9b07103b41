// The floor of a conversion as a whole process: a program linked against Qt Core and Qt Gui
// that does nothing. bench/performance_report.sh times `vantiro convert` of a small photo
// against it.

#include <QImage>

int main()
{
    return QImage().isNull() ? 0 : 1;
}
