#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>

// A two-state box (the "Logo" and "Picture" switches), built on a single-line edit that
// takes no typing and shows no caret. A left click flips the state, repaints, clears
// "unchanged" and then emits notice(); toggle() flips without a notice. Until initialise()
// it paints as a plain edit.
class CTabButton : public QLineEdit
{
    Q_OBJECT

public:
    enum State { Released = 5, Pressed = 6 };

    static constexpr int kCaptionTop = 2; // caption top, pixels below the box's top
    static constexpr int kFocusInset = 2; // the focus rectangle, pixels inside the border

    explicit CTabButton(QWidget *parent = nullptr);

    // Sets the colours, the state (Pressed for 6, Released otherwise) and the caption;
    // both text colours become textColour; marks the box ready and unchanged, drops the
    // edit look for a plain one-pixel border and shows the box.
    void initialise(const QColor &releasedColour, const QColor &pressedColour,
                    const QColor &textColour, int initialState, const QString &caption);
    // The caption's colour in each state, from the next paint on.
    void setTextColours(const QColor &releasedText, const QColor &pressedText);

    // Released (5) or Pressed (6).
    State state() const { return m_pressed ? Pressed : Released; }
    // Flips the state and repaints; emits nothing.
    void toggle();

    // True until the next click; the owner may mark it again.
    bool isUnchanged() const { return m_unchanged; }
    void markUnchanged() { m_unchanged = true; }
    // False until initialise(); the box then paints as a plain edit.
    bool isReady() const { return m_ready; }
    QString caption() const { return m_caption; }

    // Arial, 15 pixels high, bold.
    static QFont tabFont();

signals:
    // After every left click, once the new state is shown (the owner's click notice).
    void notice();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QColor m_releasedColour;
    QColor m_pressedColour;
    QColor m_releasedText;
    QColor m_pressedText;
    bool m_pressed = false;
    bool m_unchanged = false;
    bool m_ready = false;
    QString m_caption;
};
