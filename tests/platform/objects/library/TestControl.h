#pragma once

#include <QString>
#include <QWidget>

// A test control: a widget with one property, created as a child of the host's widget.
class TestControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    explicit TestControl(QWidget *parent);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    QString m_caption;
};
