#include "ui/focushighlight.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace vlk::ui {

namespace {

// The box lies behind the control, so only its margin shows as a border.
class FocusBox : public QWidget {
public:
    FocusBox(QWidget* parent, QColor fill, QColor pen) : QWidget(parent), fill_(fill), pen_(pen)
    {
        setObjectName(QString::fromLatin1(FocusHighlightClass::BoxName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        painter.setPen(pen_);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor fill_;
    QColor pen_;
};

// Pins role to the colours the palette has now, in every colour group, so
// that a change of the parent's palette no longer reaches it.
QPalette pinned(QPalette palette, QPalette::ColorRole role)
{
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, role, palette.brush(group, role));
    return palette;
}

QString clippedIndicator(QString text)
{
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    if (text.size() > 2) text.truncate(text.at(1).isHighSurrogate() ? 1 : 2);
    return text;
}

}  // namespace

QColor colorFromBgr(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void setRequired(QWidget& control, bool required)
{
    control.setProperty(RequiredProperty, required);
}

bool isRequired(const QWidget& control)
{
    return control.property(RequiredProperty).toBool();
}

ControlKind controlKind(const QWidget& widget)
{
    if (widget.isWindow()) return ControlKind::Window;
    if (qobject_cast<const QLineEdit*>(&widget)) return ControlKind::Entry;
    if (qobject_cast<const QAbstractSpinBox*>(&widget)) return ControlKind::SpinBox;
    if (qobject_cast<const QPlainTextEdit*>(&widget)) return ControlKind::TextBox;
    if (auto* text = qobject_cast<const QTextEdit*>(&widget))
        return text->acceptRichText() ? ControlKind::RichTextBox : ControlKind::TextBox;
    if (qobject_cast<const QCheckBox*>(&widget)) return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(&widget)) return ControlKind::RadioButton;
    if (qobject_cast<const QAbstractButton*>(&widget)) return ControlKind::Button;
    if (auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->isEditable() ? ControlKind::ComboBox : ControlKind::DropList;
    if (qobject_cast<const QAbstractItemView*>(&widget)) return ControlKind::List;
    if (qobject_cast<const QLabel*>(&widget)) return ControlKind::Prompt;
    if (qobject_cast<const QGroupBox*>(&widget)) return ControlKind::Group;
    if (qobject_cast<const QTabWidget*>(&widget)) return ControlKind::Sheet;
    if (qobject_cast<const QTabBar*>(&widget)) return ControlKind::Tab;
    if (qobject_cast<const QProgressBar*>(&widget)) return ControlKind::ProgressBar;
    if (qobject_cast<const QToolBar*>(&widget)) return ControlKind::Toolbar;
    if (qobject_cast<const QMenuBar*>(&widget)) return ControlKind::MenuBar;
    if (qobject_cast<const QMenu*>(&widget)) return ControlKind::Menu;
    if (qobject_cast<const QFrame*>(&widget)) return ControlKind::Panel;
    return ControlKind::Custom;
}

FocusHighlightSettings FocusHighlightSettings::standard()
{
    FocusHighlightSettings s;
    s.ColorOn = true;
    s.Color = 0x80FF80;
    s.BoldOn = false;
    s.ReqColor = 0x80FFFF;
    s.BoxOn = false;
    s.BoxColor = 0xFF0000;
    s.BoxPenColor = 0;
    s.BoxMargin = 2;
    s.ReqBoxColor = 0xFF;
    s.ReqBoxPenColor = 0;
    s.IndicatorOn = false;
    s.IndicatorColor = 0x808080;
    s.IndicatorOffset = 8;
    s.Indicator = QString(QChar(0x00BB));  // the right-pointing double angle quote
    return s;
}

FocusHighlightClass::FocusHighlightClass(QWidget& window) : QObject(&window), window_(&window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

FocusHighlightClass::~FocusHighlightClass()
{
    ResetHighlight();
}

void FocusHighlightClass::Init(const FocusHighlightSettings& settings)
{
    ResetHighlight();
    settings_ = settings;
    settings_.Indicator = clippedIndicator(settings.Indicator);
    for (auto kind : {ControlKind::Custom, ControlKind::Button, ControlKind::Prompt, ControlKind::Group,
                      ControlKind::Sheet, ControlKind::Tab, ControlKind::Panel, ControlKind::ProgressBar,
                      ControlKind::Toolbar, ControlKind::Menu, ControlKind::MenuBar, ControlKind::Window})
        AddExcludedType(kind);
    // The window may have given a control the focus before it got here.
    focusChanged(QApplication::focusWidget());
}

void FocusHighlightClass::SetTouchKeyboard(bool, bool) {}

void FocusHighlightClass::AddExcludedType(ControlKind kind)
{
    excludedTypes_.push_back(kind);
}

void FocusHighlightClass::ResetHighlight()
{
    SetColours(false);
    DrawMarks(false);
    if (current_) current_->removeEventFilter(this);
    disconnect(currentGone_);
    current_ = nullptr;
}

void FocusHighlightClass::SetHighlight(QWidget* control)
{
    // Two controls painted at once would leave one painted for good.
    ResetHighlight();
    if (!IsEligible(control)) return;
    current_ = control;
    required_ = isRequired(*control);
    saved_ = lookOf(*control);
    // Destroyed while highlighted: its marks must not stay beside the empty place.
    currentGone_ = connect(control, &QObject::destroyed, this, [this] { DrawMarks(false); });
    control->installEventFilter(this);
    SetColours(true);
    DrawMarks(true);
}

bool FocusHighlightClass::IsEligible(const QWidget* control) const
{
    if (!control || !window_ || control == window_ || !window_->isAncestorOf(control) || !control->isVisible())
        return false;
    for (const QWidget* w = control->parentWidget(); w && w != window_; w = w->parentWidget()) {
        if (qobject_cast<const QToolBar*>(w)) return false;
        // A window inside this one (an MDI child) that highlights its own
        // controls: two highlights on one control would each restore the
        // other's colours and leave a control painted for good.
        if (w->findChild<FocusHighlightClass*>(QString(), Qt::FindDirectChildrenOnly)) return false;
    }
    return std::find(excludedTypes_.begin(), excludedTypes_.end(), controlKind(*control)) == excludedTypes_.end();
}

bool FocusHighlightClass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == current_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: placeMarks(false); break;
        case QEvent::PaletteChange:
            // The window gave the control a look of its own while it is
            // painted (its field locked): that look is what it gets back.
            // Where the highlight's colour still stands, only what the
            // control inherits changed, which its saved palette keeps inherited.
            if (painted_ && !painting_ && current_->palette().color(paintedRole_) != paintedColour_) {
                saved_.palette = current_->palette();
                painted_ = false;
                SetColours(true);
            }
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

FocusHighlightClass::Look FocusHighlightClass::lookOf(const QWidget& widget)
{
    // palette() and font() carry their resolve masks: set back, they leave the
    // inherited roles inherited.
    return {widget.palette(), widget.font(), widget.autoFillBackground()};
}

void FocusHighlightClass::focusChanged(QWidget* now)
{
    // Focus gone to another window or nowhere: the highlight stays, as the
    // window's selected control, until the focus moves inside this window again.
    // A slot told before this one may have moved the focus on (a hook that
    // leaves an entry for another): this move's `now` is then stale, and the
    // highlight follows where the focus is.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != now) now = focused;
    if (!now || !window_ || !window_->isAncestorOf(now)) return;
    // The editor inside a spin box or combo box stands for its control.
    if (QWidget* parent = now->parentWidget();
        parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        now = parent;
    SetHighlight(now);
}

void FocusHighlightClass::SetColours(bool On)
{
    if (!On) {
        if (!painted_) return;
        // What was changed goes back, whatever the settings say by now.
        if (current_) {
            painting_ = true;
            current_->setPalette(saved_.palette);
            painting_ = false;
            current_->setFont(saved_.font);
            current_->setAutoFillBackground(saved_.autoFill);
        }
        if (comboList_) comboList_->setPalette(comboListPalette_);
        comboList_ = nullptr;
        painted_ = false;
        return;
    }
    if (!current_ || !settings_.ColorOn) return;
    QWidget& control = *current_;
    const ControlKind kind = controlKind(control);
    if (kind == ControlKind::List || kind == ControlKind::DropList || kind == ControlKind::RichTextBox) return;

    // The drop-down list inherits from its combo box: it keeps its own colours.
    auto* combo = qobject_cast<QComboBox*>(&control);
    comboList_ = combo ? combo->view() : nullptr;
    if (comboList_) comboListPalette_ = comboList_->palette();

    // Input controls paint their field in Base; check boxes and radio buttons
    // show a background of their own only when they fill it.
    const bool button = kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
    QPalette palette = control.palette();
    paintedRole_ = button ? control.backgroundRole() : QPalette::Base;
    paintedColour_ = colorFromBgr(required_ ? settings_.ReqColor : settings_.Color);
    palette.setColor(paintedRole_, paintedColour_);
    painting_ = true;
    control.setPalette(palette);
    painting_ = false;
    if (button) control.setAutoFillBackground(true);
    if (settings_.BoldOn) {
        QFont font = control.font();
        font.setWeight(QFont::Bold);
        control.setFont(font);
    }
    if (comboList_) comboList_->setPalette(pinned(comboListPalette_, QPalette::Base));
    painted_ = true;
}

void FocusHighlightClass::DrawMarks(bool On)
{
    if (!On) {
        delete box_.data();
        delete indicator_.data();
        return;
    }
    if (!current_ || !current_->parentWidget()) return;
    QWidget* parent = current_->parentWidget();
    if (settings_.BoxOn) {
        box_ = new FocusBox(parent, colorFromBgr(required_ ? settings_.ReqBoxColor : settings_.BoxColor),
                            colorFromBgr(required_ ? settings_.ReqBoxPenColor : settings_.BoxPenColor));
    }
    if (settings_.IndicatorOn && !settings_.Indicator.isEmpty()) {
        auto* label = new QLabel(settings_.Indicator, parent);
        label->setObjectName(QString::fromLatin1(IndicatorName));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorFromBgr(settings_.IndicatorColor));
        label->setPalette(palette);
        indicator_ = label;
    }
    placeMarks(true);
}

void FocusHighlightClass::placeMarks(bool restack)
{
    if (!current_) return;
    // Drawn on the window: beneath every control, the indicator above the box.
    // Restacking reorders the parent's children, so never while the parent
    // walks them to show or hide them.
    const bool visible = current_->isVisible();
    for (QWidget* mark : {indicator_.data(), box_.data()}) {
        if (!mark) continue;
        if (restack) mark->lower();
        mark->setVisible(visible);
    }
    // Showing a mark lets the parent's layout settle, which may move the
    // control: its place is read only now.
    if (!current_) return;
    const QRect area = current_->geometry();
    if (indicator_) {
        const int offset = horizontalPixels(settings_.IndicatorOffset);
        indicator_->setGeometry(area.x() - offset, area.y(), indicator_->sizeHint().width(), area.height());
    }
    if (box_) {
        const int dx = horizontalPixels(settings_.BoxMargin);
        const int dy = verticalPixels(settings_.BoxMargin);
        box_->setGeometry(area.adjusted(-dx, -dy, dx, dy));
    }
}

int FocusHighlightClass::horizontalPixels(int dialogUnits) const
{
    const QFontMetricsF metrics(window_ ? window_->font() : QApplication::font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = metrics.horizontalAdvance(letters) / letters.size();
    return int(std::lround(dialogUnits * average / 4));
}

int FocusHighlightClass::verticalPixels(int dialogUnits) const
{
    const QFontMetricsF metrics(window_ ? window_->font() : QApplication::font());
    return int(std::lround(dialogUnits * metrics.height() / 8));
}

}  // namespace vlk::ui
