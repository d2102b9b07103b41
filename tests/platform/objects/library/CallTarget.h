#pragma once

#include <QObject>
#include <QString>

// A test object whose members use every automation type: calls report back what arrived,
// so a test sees each argument's value, type and null-ness after the call.
class CallTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 TouchCount READ TouchCount)
    Q_PROPERTY(QString Label READ Label WRITE setLabel)
    Q_PROPERTY(qint16 Level READ Level WRITE setLevel)

public:
    Q_INVOKABLE bool Negate(bool value) const;
    // Returns its argument unchanged.
    Q_INVOKABLE QString Echo(const QString &text) const;
    // "null", "empty" or "text", for what arrived.
    Q_INVOKABLE QString Kind(const QString &text) const;
    Q_INVOKABLE qint32 Widen(qint16 value) const;
    Q_INVOKABLE qint32 Add(qint32 a, qint32 b) const;
    // Twelve parameters of the shape of a message submission; returns them joined by "|",
    // a null text shown as "<null>".
    Q_INVOKABLE QString Join(const QString &a1, qint16 a2, const QString &a3, qint16 a4, qint16 a5,
                             const QString &a6, qint32 a7, qint16 a8, const QString &a9, const QString &a10,
                             const QString &a11, const QString &a12) const;
    Q_INVOKABLE qint32 Scale(qint32 value, qint32 factor = 2) const;
    Q_INVOKABLE void Touch();
    // Throws.
    Q_INVOKABLE void Fail();

    qint32 TouchCount() const { return m_touchCount; }
    QString Label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    qint16 Level() const { return m_level; }
    void setLevel(qint16 level) { m_level = level; }

private:
    qint32 m_touchCount = 0;
    QString m_label;
    qint16 m_level = 0;
};
