// The control that has the input focus made easy to see: its background in a
// highlight colour (another one for a required control), optionally a bold
// font, a box around it and an indicator text to its left. Every window of
// the system carries one; it follows the focus by itself.
//
// Usage, at the end of opening a window:
//     auto* focus = new FocusHighlightClass(*this);   // owned by the window
//     focus->Init(FocusHighlightSettings::standard());
//     focus->SetTouchKeyboard(false, false);
//
// Distances (box margin, indicator offset) are dialog units of the window's
// font, as the system's window designer measured them: a horizontal unit is a
// quarter of the average width of the letters A-Z and a-z, a vertical unit an
// eighth of the font's height.
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace vlk::ui {

// A colour as the settings hold it: blue in the third byte, green in the
// second, red in the low one. The top byte is ignored.
QColor colorFromBgr(std::uint32_t value);

// A control is required when its dynamic property "required" is true.
inline constexpr const char* RequiredProperty = "required";
void setRequired(QWidget& control, bool required = true);
bool isRequired(const QWidget& control);

// What a widget is as a control of the system's windows. A QTextEdit that
// accepts rich text is a RichTextBox, otherwise a TextBox (as a
// QPlainTextEdit); an editable QComboBox is a ComboBox, a fixed one a
// DropList; every item view is a List; a widget the kit does not know is
// Custom.
enum class ControlKind {
    Custom,
    Entry,
    SpinBox,
    TextBox,
    RichTextBox,
    CheckBox,
    RadioButton,
    List,
    DropList,
    ComboBox,
    Button,
    Prompt,
    Group,
    Sheet,
    Tab,
    Panel,
    ProgressBar,
    Toolbar,
    Menu,
    MenuBar,
    Window,
};
ControlKind controlKind(const QWidget& widget);

struct FocusHighlightSettings {
    bool ColorOn = false;  // paint the focused control's background
    std::uint32_t Color = 0;
    bool BoldOn = false;  // only together with ColorOn
    std::uint32_t ReqColor = 0;
    bool BoxOn = false;
    std::uint32_t BoxColor = 0;
    std::uint32_t BoxPenColor = 0;
    int BoxMargin = 0;  // dialog units on every side
    std::uint32_t ReqBoxColor = 0;
    std::uint32_t ReqBoxPenColor = 0;
    bool IndicatorOn = false;
    std::uint32_t IndicatorColor = 0;
    int IndicatorOffset = 0;  // dialog units left of the control
    QString Indicator;        // trailing blanks dropped, at most two characters

    // What every window of the system passes: light green, light yellow when
    // required, no bold, no box, no indicator.
    static FocusHighlightSettings standard();
};

class FocusHighlightClass : public QObject {
    // Found by its type among a window's children (a window inside another
    // with a highlight of its own), which takes its own meta-object.
    Q_OBJECT

public:
    // Object names of the marks drawn beside the highlighted control.
    static constexpr const char* BoxName = "focusHighlightBox";
    static constexpr const char* IndicatorName = "focusHighlightIndicator";

    // Follows the focus inside window (and its child widgets, not other
    // windows); owned by window. Until Init nothing is painted.
    explicit FocusHighlightClass(QWidget& window);
    // Gives the highlighted control its own look back.
    ~FocusHighlightClass() override;
    FocusHighlightClass(const FocusHighlightClass&) = delete;
    FocusHighlightClass& operator=(const FocusHighlightClass&) = delete;

    // Takes the settings and excludes every kind that is not an input
    // control; a control that already has the focus is highlighted at once.
    void Init(const FocusHighlightSettings& settings);
    // There is no on-screen keyboard to start on this platform: accepted for
    // the windows' sake and ignored.
    void SetTouchKeyboard(bool On, bool KeepSwitch);
    void AddExcludedType(ControlKind kind);

    // Restores the highlighted control's own palette, font and background
    // filling exactly as they were (explicit or inherited) and removes the marks.
    void ResetHighlight();
    // Highlights control when it is eligible, after giving the control
    // highlighted so far its own look back.
    void SetHighlight(QWidget* control);
    // Not null, inside the window, not on a toolbar nor in a window within it
    // that has a highlight of its own, visible, kind not excluded.
    bool IsEligible(const QWidget* control) const;

    QWidget* CurrentControl() const { return current_; }
    const FocusHighlightSettings& settings() const { return settings_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look {
        QPalette palette;
        QFont font;
        bool autoFill = false;
    };
    static Look lookOf(const QWidget& widget);

    void focusChanged(QWidget* now);
    void SetColours(bool On);
    void DrawMarks(bool On);
    void placeMarks(bool restack);
    int horizontalPixels(int dialogUnits) const;
    int verticalPixels(int dialogUnits) const;

    QPointer<QWidget> window_;
    FocusHighlightSettings settings_;
    std::vector<ControlKind> excludedTypes_;

    QPointer<QWidget> current_;
    bool required_ = false;
    Look saved_;
    bool painted_ = false;
    bool painting_ = false;                     // the palette being set is the highlight's own
    QPalette::ColorRole paintedRole_ = QPalette::Base;
    QColor paintedColour_;
    QPointer<QWidget> comboList_;  // a combo box's drop-down list, kept in its own colours
    QPalette comboListPalette_;
    QMetaObject::Connection currentGone_;
    QPointer<QWidget> box_;
    QPointer<QWidget> indicator_;
};

}  // namespace vlk::ui
