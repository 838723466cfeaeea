// SPDX-License-Identifier: GPL-3.0-or-later
// Random keys, clicks and texts into the real window, with the window's consistency checked after
// every one of them. A run replays exactly from its seed.
//
//   TABRELLES_MONKEY_SEED    the seed (a fixed one by default)
//   TABRELLES_MONKEY_EVENTS  how many events (a few thousand by default)
#include "BoxAnswerer.h"
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "DrillOperations.h"
#include "Edit.h"
#include "ErrorReport.h"
#include "MainWindow.h"
#include "SchemeColours.h"
#include "TextToInteger.h"
#include "WindowDesign.h"
#include "WindowDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPointer>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

using TEngine = std::mt19937_64;

// Used when the variable is unset or empty, so that two plain runs draw the same numbers; change
// it and the default run follows another path.
constexpr std::uint64_t DefaultSeed = 20240611;
constexpr std::uint64_t DefaultEvents = 3000;
// A child who gets a box quoting a text this long clears the field that held it next.
constexpr qsizetype HugeText = 10'000;
// 1 << 20 is 1,048,576 characters, far above HugeText, so a box that quotes such a text leads to
// the field being cleared in the next event.
constexpr qsizetype OneMegabyte = 1 << 20;
// Each event logs one entry and Step trims the log before its checks run, so a failure message
// lists at most fifteen events, the failing one last.
constexpr std::size_t LoggedEvents = 15;
constexpr std::int64_t MicrosPerSecond = 1'000'000;
constexpr int ActivationDeadlineMs = 5000;

// An unset variable and an empty one both give the fallback. "0" is a real value: with zero events
// only the check of the freshly opened window runs.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) {
        return fallback;
    }
    bool ok = false;
    const std::uint64_t number = value.toULongLong(&ok);
    if (!ok) {
        // qFatal ends the process, so a mistyped seed such as "12x" cannot quietly run with the
        // default and pass for a replay.
        qFatal("%s must be a whole number, not \"%s\"", name, value.constData());
    }
    return number;
}

// The draw's random source follows the seed, so that a run replays exactly.
class TSeededRandom final : public TRandom {
public:
    explicit TSeededRandom(std::uint64_t seed)
        : engine_(seed)
    {}

    // Reseeding here would cut the link between the run's seed and the numbers drawn, so the call
    // leaves the engine where it stands.
    void Randomize() override {}

    // Both bounds of the distribution are inclusive, hence range - 1: Random(12) gives 0 to 11.
    // The range must be at least 1, or the upper bound would fall below the lower one.
    std::int32_t Random(std::int32_t range) override
    {
        return std::uniform_int_distribution<std::int32_t>(0, range - 1)(engine_);
    }

private:
    TEngine engine_;
};

using EStage = TWindowDriver::EStage;

// What the error box says about a text that is not an integer.
QString ConversionReport(const QString& text)
{
    return ConversionMessage(text) + '.';
}

// Turns the parser's exception into an empty value, so that the checks can ask whether a text is
// an integer without a try block of their own. Only EConvertError counts as unreadable; another
// exception passes through to the caller.
std::optional<std::int32_t> Readable(const QString& text)
{
    try {
        return TextToInteger(text.toStdString());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// A text fit for a failure message: control characters spelt out, long texts shortened.
QString Shown(const QString& text)
{
    // Only the first 40 UTF-16 units are kept, and units of the control category become
    // hexadecimal: "7\n" is shown as "7\x0a". A text of 41 units ends in "... (41 characters)",
    // which keeps a megabyte out of the log.
    QString shown;
    for (const QChar c : text.left(40)) {
        if (c.category() == QChar::Other_Control) {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    if (text.size() > 40) {
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    }
    return '"' + shown + '"';
}

// Asks for the widget's own foreground role, because the palette entry that paints the text is not
// the same for every kind of widget.
QColor TextColour(const QWidget* control)
{
    return control->palette().color(control->foregroundRole());
}

// The last cast is used without a test, so a control passed here must be a label, a line edit or a
// button. Another kind of widget in the list that Snapshot walks needs a branch of its own first.
QString TextOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    return qobject_cast<const QAbstractButton*>(control)->text();
}

// The widget belongs to the window and is only borrowed here, so an entry is valid as long as the
// driver that holds the window.
struct TControl {
    QString Name;
    QWidget* Widget;
};

// The defaulted comparison covers visibility, text and colour together; a check that tolerates a
// change in one of them has to compare the others by hand, as ExpectLabelsUnchanged does for
// fields.
struct TLook {
    bool Visible = false;
    QString Text;
    QColor Colour;

    bool operator==(const TLook&) const = default;
};

// Everything the user can see of the window, and the drill behind it.
struct TSnapshot {
    // Runs parallel to TMonkey's controls_: entry i describes control i, which is why IndexOf can
    // be used to look things up here.
    std::vector<TLook> Looks;
    QWidget* Focus = nullptr;
    TDrillState Drill;
};

// Answers every modal box as the child would, by its OK button or by Enter, and keeps what
// each one showed. Armed around each event only.
class TMonkeyBoxes {
public:
    // The engine is shared with the monkey, so the choice between OK and Enter is part of the
    // replayed sequence. The callback captures this object's address, so the object has to stay
    // where it was built.
    explicit TMonkeyBoxes(TEngine& engine)
        : engine_(engine)
        , answerer_([this](QMessageBox& box) { Answer(box); })
    {}

    void Arm()
    {
        // Emptied before answering starts, so that after the event both lists speak of that
        // event's boxes alone.
        Shown.clear();
        Problems.clear();
        answerer_.Start();
    }

    void Disarm() { answerer_.Stop(); }

    QStringList Shown;
    QStringList Problems;

private:
    void Answer(QMessageBox& box)
    {
        // The pointer is a QPointer and turns null when its box is destroyed, so a new box that
        // happens to get the same address is not mistaken for the old one coming back.
        if (&box == answered_) {
            // The answer did not close it: no child could get past this box.
            Problems += QStringLiteral("the box stayed open after it was answered");
            // Closed by force, since a box that stays open would hold up the run; the recorded
            // problem still makes the event fail in ExpectBoxes.
            box.done(QMessageBox::Ok);
            return;
        }
        answered_ = &box;
        // A report too long for the screen is whole in the box's details.
        Shown += box.detailedText().isEmpty() ? box.text() : box.detailedText();
        if (box.windowTitle() != QApplication::applicationName() ||
            box.icon() != QMessageBox::Critical ||
            box.standardButtons() != QMessageBox::StandardButtons(QMessageBox::Ok)) {
            Problems += QStringLiteral("the box is not an error box with OK and the title \"%1\"")
                            .arg(QApplication::applicationName());
        }
        if (std::bernoulli_distribution(0.5)(engine_)) {
            // The click goes to the box's window at the place where the button's centre lies, not
            // to the button object, so it passes through the normal hit testing.
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(&box, ok->rect().center()));
        } else {
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        }
    }

    TEngine& engine_;
    TBoxAnswerer answerer_;
    QPointer<QMessageBox> answered_;
};

// Drives the window and keeps a small model of the drill beside it. Each step takes a snapshot,
// sends one random event, then compares the result with the snapshot and with the model. The
// checks change the model but not the window, and the first mismatch ends the run.
class TMonkey {
public:
    // The members are built in the order of their declaration: the engine before the box answerer
    // that refers to it, and the driver before the reference to its window. The draws get a seed
    // of their own, derived from the run's, so their engine does not repeat the monkey's sequence.
    explicit TMonkey(std::uint64_t seed)
        : seed_(seed)
        , engine_(seed)
        , answerer_(engine_)
        , driver_(ShowErrorReport, std::make_unique<TSeededRandom>(seed ^ 0x5eed))
        , form_(driver_.Form())
    {
        // The order given here is the index order for the whole run, shared by controls_ and the
        // Looks of every snapshot.
        for (QWidget* control : Controls(form_)) {
            controls_.push_back({control->objectName(), control});
        }
        // Counting the clicked signal catches a press however it came about, by mouse or by
        // keyboard, and lets CheckEvent choose its branch by what the window really did instead of
        // by what the monkey meant to do.
        for (const char* name : {"Button1", "Button2", "Button3", "BitBtn1"}) {
            auto* button = Control<TButton>(form_, name);
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { ++clicks_[button]; });
        }
    }

    // Starts the window as the program does; false if it never became the active window.
    bool Show()
    {
        form_.show();
        return Activate();
    }

    // Runs `events` events; returns the first inconsistency found, or nothing.
    QString Run(std::uint64_t events)
    {
        // Checked once before any event, while event_ is 0 and the log is empty; a failure here is
        // reported as "event 0 (start)".
        CheckWindow();
        // The loop ends with the first failure, because what follows an inconsistent state would
        // only be judged against a model that no longer fits.
        for (event_ = 1; event_ <= events && failure_.isEmpty(); ++event_) {
            Step();
        }
        return failure_;
    }

    QString Statistics() const
    {
        QStringList parts;
        for (const auto& [what, count] : statistics_) {
            parts += QStringLiteral("%1 %2").arg(what).arg(count);
        }
        return parts.join(QStringLiteral(", "));
    }

private:
    // Waits until the window system has really made the window active, and gives false when the
    // wait times out. Keys sent before that could miss the focused control.
    bool Activate()
    {
        form_.activateWindow();
        return QTest::qWaitForWindowActive(&form_);
    }

    // Both ends are included, so Uniform(0, 9) has ten results, and low must not exceed high. Each
    // call moves the shared engine on: adding, removing or reordering a draw changes what an old
    // seed replays.
    template <typename T> T Uniform(T low, T high)
    {
        return std::uniform_int_distribution<T>(low, high)(engine_);
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }

    // The list must not be empty, since size() - 1 would then wrap round to a huge index. The
    // result refers into the list, so the list has to outlive it.
    template <typename T> const T& Pick(const std::vector<T>& items)
    {
        return items[Uniform<std::size_t>(0, items.size() - 1)];
    }

    // Records the first failure and ignores later ones. It does not leave the caller, so the code
    // after a failed Expect still runs and must not rely on the condition having held.
    void Expect(bool ok, const QString& what)
    {
        if (!ok && failure_.isEmpty()) {
            // The log entry and the message go in through one arg call, so that a percent sign
            // with a digit inside the first cannot be taken for the place of the second.
            QStringList lines{QStringLiteral("seed %1, event %2 (%3): %4")
                                  .arg(seed_)
                                  .arg(event_)
                                  .arg(log_.empty() ? QStringLiteral("start") : log_.back(), what)};
            // Running up to the failing event is enough: a failure at event 137 gives a replay
            // command with 137 events, whatever the length of the first run.
            lines += QStringLiteral("replay: TABRELLES_MONKEY_SEED=%1 TABRELLES_MONKEY_EVENTS=%2")
                         .arg(seed_)
                         .arg(event_);
            lines += QStringLiteral("last events:");
            for (const QString& entry : log_) {
                lines += "  " + entry;
            }
            failure_ = lines.join('\n');
        }
    }

    QString Name(const QWidget* control) const
    {
        return control == nullptr ? QStringLiteral("(none)") : control->objectName();
    }

    // Visibility is asked relative to the window, so a control counts as visible even while the
    // window itself is closed. That lets the state before and after Quitter be compared directly.
    TSnapshot Snapshot() const
    {
        TSnapshot snapshot;
        for (const TControl& control : controls_) {
            snapshot.Looks.push_back({control.Widget->isVisibleTo(&form_), TextOf(control.Widget),
                                      TextColour(control.Widget)});
        }
        snapshot.Focus = QApplication::focusWidget();
        snapshot.Drill = form_.DrillState();
        return snapshot;
    }

    // --- events ---------------------------------------------------------------------------

    void Step()
    {
        // One step in twenty jumps by up to 10^12 µs, about eleven and a half days; the others
        // move up to three seconds. The monkey moves the clock only here, before the event, so the
        // checks can demand exact equality with Now().
        driver_.Advance(Chance(0.05) ? Uniform<std::int64_t>(0, 1'000'000'000'000)
                                     : Uniform<std::int64_t>(0, 3 * MicrosPerSecond));
        // Taken after the last event's checks and before this event's input. The checks read from
        // it what a field held when the button was pressed, so nothing may touch the window in
        // between.
        before_ = Snapshot();
        clicks_.clear();
        clickedControl_ = nullptr;
        controlUnderClick_ = nullptr;
        typedInto_ = nullptr;

        answerer_.Arm();
        // A pending clear takes the whole step, with its own event number, and goes before random
        // input so that the huge text is gone before another button press can quote it again.
        if (pendingClear_ != nullptr) {
            ClearHugeText();
        } else {
            RandomEvent();
        }
        answerer_.Disarm();
        while (log_.size() > LoggedEvents) {
            log_.pop_front();
        }

        // The order matters: CheckEvent brings checksSinceDraw_ and lastCheckStop_ up to date, and
        // CheckWindow then compares them with the drill. The other way round, each draw or check
        // would be measured against the old model.
        CheckEvent();
        CheckWindow();
        // Quitter closed it; anything else must leave it active, as only the monkey brings it
        // back.
        if (!form_.isVisible()) {
            // Only after the checks, because the check for Quitter expects to find the window
            // closed.
            form_.show();
            Expect(Activate(), QStringLiteral("the window could not be activated again"));
        }
    }

    void Log(const QString& what)
    {
        log_.push_back(QStringLiteral("#%1 %2").arg(event_).arg(what));
        // The first word of the entry is the statistics key, so "click Button1" and "click Label12
        // (hidden) at 3,4" are both counted under "click".
        ++statistics_[what.section(' ', 0, 0)];
    }

    void RandomEvent()
    {
        // One draw picks the kind of event: 30% a key, 15% a visible button, 15% a spot on some
        // control, 33% a text and 7% a whole table of answers.
        const double dice = std::uniform_real_distribution<double>(0, 1)(engine_);
        if (dice < 0.30) {
            PressKey();
        } else if (dice < 0.45) {
            ClickVisibleButton();
        } else if (dice < 0.60) {
            ClickAnyControl();
        } else if (dice < 0.93) {
            EnterText();
        } else {
            AnswerEveryRow();
        }
    }

    void PressKey()
    {
        struct TKey {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            QString Text;
        };
        std::vector<TKey> keys{{Qt::Key_Tab, Qt::NoModifier, {}},
                               {Qt::Key_Backtab, Qt::ShiftModifier, {}},
                               {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                               {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")},
                               {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")},
                               {Qt::Key_Backspace, Qt::NoModifier, {}},
                               {Qt::Key_Escape, Qt::NoModifier, {}}};
        const int digit = Uniform(0, 9);
        // The digit and the letter have to stay the last two entries, because the choice below
        // counts back from the end of the list to reach them.
        keys.push_back({Qt::Key(Qt::Key_0 + digit), Qt::NoModifier, QString::number(digit)});
        const int letter = Uniform(0, 25);
        const bool upper = Chance(0.3);
        keys.push_back({Qt::Key(Qt::Key_A + letter), upper ? Qt::ShiftModifier : Qt::NoModifier,
                        QChar((upper ? 'A' : 'a') + letter)});
        // Digits and letters come up as often as all the other keys together.
        const TKey& key = Chance(0.5) ? keys[keys.size() - 1 - Uniform(0, 1)] : Pick(keys);
        // Logged before the key is sent, and with the focus from before it, since the key itself
        // may move the focus.
        Log(QStringLiteral("key %1 on %2")
                .arg(QKeySequence(key.Key | key.Modifiers).toString(), Name(before_.Focus)));
        QTest::sendKeyEvent(QTest::Click, form_.windowHandle(), key.Key, key.Text, key.Modifiers);
    }

    void ClickAt(QWidget* control, QPoint inControl)
    {
        // The control under the point is looked up before the click, as the click may show or hide
        // controls. For a hidden control it is whatever visible child lies there, or null. When
        // one event clicks several times, the last click is the one CheckClick judges.
        const QPoint inWindow = control->mapTo(&form_, inControl);
        clickedControl_ = control;
        controlUnderClick_ = form_.childAt(inWindow);
        QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, {}, inWindow);
    }

    void ClickVisibleButton()
    {
        auto* button1 = Control<TButton>(form_, "Button1");
        auto* button2 = Control<TButton>(form_, "Button2");
        auto* button3 = Control<TButton>(form_, "Button3");
        auto* bitBtn1 = Control<TButton>(form_, "BitBtn1");
        std::vector<QWidget*> shown;
        for (TButton* button : {button1, button2, button3, bitBtn1}) {
            if (button->isVisibleTo(&form_)) {
                shown.push_back(button);
            }
        }
        // Quitting is rare, or the monkey would mostly watch the window close.
        if (shown.size() > 1 && shown.back() == bitBtn1 && !Chance(0.05)) {
            // Quitter is last in the list because the loop above tries it last. It is dropped only
            // when another button remains, so Pick never gets an empty list.
            shown.pop_back();
        }
        QWidget* button = Pick(shown);
        Log(QStringLiteral("click %1").arg(Name(button)));
        ClickAt(button, button->rect().center());
    }

    void ClickAnyControl()
    {
        auto* bitBtn1 = Control<TButton>(form_, "BitBtn1");
        const TControl* control = &Pick(controls_);
        // Each time Quitter comes up it is kept with a chance of 5%, otherwise the draw is
        // repeated until another control turns up.
        while (control->Widget == bitBtn1 && !Chance(0.05)) {
            control = &Pick(controls_);
        }
        // The border pixels are left out so that the click falls clearly inside the control. It
        // must be at least 3 pixels wide and high, or the lower bound for the point would exceed
        // the upper one.
        const QRect area = control->Widget->rect().adjusted(1, 1, -1, -1);
        const QPoint point(Uniform(area.left(), area.right()), Uniform(area.top(), area.bottom()));
        Log(QStringLiteral("click %1%2 at %3,%4")
                .arg(control->Name,
                     control->Widget->isVisibleTo(&form_) ? QString() : QStringLiteral(" (hidden)"))
                .arg(point.x())
                .arg(point.y()));
        ClickAt(control->Widget, point);
    }

    // Null when the focus is on a button or when no window of the program has it; callers must
    // expect that.
    static TEdit* FocusedField() { return qobject_cast<TEdit*>(QApplication::focusWidget()); }

    // Edit1 comes first, then the answer fields in row order. EnterText picks from this list, so
    // at least one field has to be visible at any stage.
    std::vector<TEdit*> VisibleFields() const
    {
        auto* edit1 = Control<TEdit>(form_, "Edit1");
        const auto answerFields = AnswerFields(form_);
        std::vector<TEdit*> fields;
        if (edit1->isVisibleTo(&form_)) {
            fields.push_back(edit1);
        }
        for (TEdit* field : answerFields) {
            if (field->isVisibleTo(&form_)) {
                fields.push_back(field);
            }
        }
        return fields;
    }

    QString RandomText()
    {
        // Values at and just past the ends of the 32-bit range, and number prefixes with too
        // little or too much after them. The list does not say which are readable: the checks ask
        // Readable for each one.
        static const std::vector<QString> bounds{
            QStringLiteral("2147483647"),
            QStringLiteral("-2147483648"),
            QStringLiteral("2147483648"),
            QStringLiteral("-2147483649"),
            QStringLiteral("+2147483647"),
            QStringLiteral("$FFFFFFFF"),
            QStringLiteral("$ffffffff"),
            QStringLiteral("$100000000"),
            QStringLiteral("$80000000"),
            QStringLiteral("0x"),
            QStringLiteral("0X7fffffff"),
            QStringLiteral("$"),
            QStringLiteral("x"),
            QStringLiteral("X15"),
            QStringLiteral("-$15"),
            QStringLiteral("+0x15"),
            QStringLiteral("-"),
            QStringLiteral("+"),
            QStringLiteral("00000000000000000000007"),
        };
        // The first entry is the one empty text RandomText can return; it reaches the Backspace
        // branch of EnterText.
        static const std::vector<QString> spaces{
            QString(),
            QStringLiteral(" "),
            QStringLiteral("     "),
            QStringLiteral(" 7"),
            QStringLiteral("7 "),
            QStringLiteral("- 7"),
            QStringLiteral("1 2"),
            QStringLiteral("\u00a07"),
        };
        static const std::vector<QString> foreign{
            QStringLiteral("七"),  QStringLiteral("٣٤"), QStringLiteral("число"),
            QStringLiteral("שבע"), QStringLiteral("７"), QStringLiteral("Ⅻ"),
            QStringLiteral("२१"),  QStringLiteral("ß"),  QStringLiteral("réponse"),
            QStringLiteral("½"),
        };
        static const std::vector<QString> emoji{
            QStringLiteral("😀"),
            QStringLiteral("7️⃣"),
            QStringLiteral("👍🏽"),
            QStringLiteral("🇫🇷"),
            QStringLiteral("👩‍👧‍👦"),
            QStringLiteral("2😀1"),
        };
        // Each entry holds a control or format character, which Typeable refuses, so EnterText
        // always pastes these.
        static const std::vector<QString> control{
            QStringLiteral("\t7"),   QStringLiteral("7\n"),       QStringLiteral("\r"),
            QStringLiteral("\x01"),  QStringLiteral("\x1b[31m7"), QStringLiteral("\x7f"),
            QString(QChar(0)) + '7', QStringLiteral("7\u200b"),   QStringLiteral("\u202e12"),
        };
        // Out of a hundred texts, 35 lie between -3 and 30, where 24 of the 34 values are valid
        // tables, so that drills do get started. Ten more run from 0 to 300, which covers the
        // largest product, 12 × 24 = 288. The rest are awkward on purpose.
        const int kind = Uniform(0, 99);
        if (kind < 35) {
            return QString::number(Uniform(-3, 30));
        }
        if (kind < 45) {
            return QString::number(Uniform(0, 300));
        }
        if (kind < 60) {
            return Pick(bounds);
        }
        if (kind < 70) {
            return Pick(spaces);
        }
        if (kind < 78) {
            return Pick(foreign);
        }
        if (kind < 85) {
            return Pick(emoji);
        }
        if (kind < 93) {
            return Pick(control);
        }
        if (kind < 99) {
            // The comma separates the pieces and so cannot be one of them. Splitting into strings,
            // not characters, keeps the emoji whole, as it takes two UTF-16 units.
            static const QStringList pieces =
                QStringLiteral("0,1,2,3,4,5,6,7,8,9, ,+,-,$,x,X,a,F,é,七,😀").split(',');
            static const std::vector<QString> alphabet(pieces.begin(), pieces.end());
            QString text;
            const int length = Uniform(1, 12);
            for (int i = 0; i < length; ++i) {
                text += Pick(alphabet);
            }
            return text;
        }
        // Ten times in a hundred thousand texts: a whole megabyte of digits.
        if (Uniform(0, 99) < 10) {
            return QString(OneMegabyte, QLatin1Char('7'));
        }
        // Long enough to be always pasted, as typing stops short of 100 characters, yet below
        // HugeText, so the field keeps it until something else replaces it.
        return QString(Uniform(100, 5000), QLatin1Char('9'));
    }

    // The right answer for the row of `field`, if it is an answer field of a drawn table.
    std::optional<QString> RightAnswer(const TEdit* field) const
    {
        const auto answerFields = AnswerFields(form_);
        // Edit1 is not among the answer fields and gives nothing. The test on Table is needed
        // because a rejected number such as 0 or -3 is stored there too. With multiplier 7 and
        // table 8 the answer is "56".
        const TDrillState& drill = form_.DrillState();
        const auto row = std::find(answerFields.begin(), answerFields.end(), field);
        if (row == answerFields.end() || drill.Table < 1) {
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(row - answerFields.begin());
        return QString::number(drill.Multipliers[index] * drill.Table);
    }

    static bool Typeable(const QString& text)
    {
        // Surrogates are let through by name because the test sees one half of an emoji at a time,
        // and U+200D because it joins emoji into one picture. An empty text passes as well, since
        // there is nothing to refuse.
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.isPrint() || c.isSurrogate() || c == QChar(0x200d);
        });
    }

    // Types `text` key by key, one key per character as the user sees it.
    void Type(const QString& text)
    {
        // A grapheme may span several code units, and it is sent as the text of a single key:
        // "2😀1" makes three keys. An empty text has no next boundary, so no key is sent at all.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        for (qsizetype end = graphemes.toNextBoundary(); end != -1;
             end = graphemes.toNextBoundary()) {
            const QString grapheme = text.mid(start, end - start);
            start = end;
            const char16_t first = grapheme.at(0).unicode();
            // Only printable ASCII has a key code here; the rest goes out as an unknown key whose
            // text carries the character.
            const Qt::Key key =
                first >= 0x20 && first < 0x7f ? QTest::asciiToKey(char(first)) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, form_.windowHandle(), key, grapheme, {});
        }
    }

    // Called before new content is entered so that it replaces the old. Without the selection it
    // would be inserted at the cursor and the field would not hold the expected text.
    void SelectAll() { QTest::keyClick(form_.windowHandle(), Qt::Key_A, Qt::ControlModifier); }

    void EnterText()
    {
        TEdit* field = FocusedField();
        // A focused visible field is used as it is. Otherwise one is clicked first, and that click
        // is judged by CheckClick like any other.
        if (field == nullptr || !field->isVisibleTo(&form_)) {
            field = Pick(VisibleFields());
            ClickAt(field, field->rect().center());
        }
        const std::optional<QString> right = RightAnswer(field);
        const QString text = right && Chance(0.4) ? *right : RandomText();
        // Texts that could come from a keyboard and are shorter than 100 characters are typed half
        // the time; the others arrive through the clipboard.
        const bool typed = Typeable(text) && text.size() < 100 && Chance(0.5);
        Log(QStringLiteral("%1 %2 into %3")
                .arg(typed ? QStringLiteral("type") : QStringLiteral("paste"), Shown(text),
                     Name(field)));
        SelectAll();
        // Type would send nothing for an empty text, so the selection is deleted with Backspace to
        // leave the field empty as expected.
        if (typed && text.isEmpty()) {
            QTest::keyClick(form_.windowHandle(), Qt::Key_Backspace);
        } else if (typed) {
            Type(text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(form_.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        }
        // Tells CheckEvent which field to compare, and with what. The text must be found there
        // unchanged, to the last character.
        typedInto_ = field;
        typedText_ = text;
    }

    // The quick child: every row answered in turn, rightly most of the time.
    void AnswerEveryRow()
    {
        const auto answerFields = AnswerFields(form_);
        // The first answer field stands for all of them. The fallback logs its own entry, so this
        // returns before logging and the event still has just one.
        if (!answerFields[0]->isVisibleTo(&form_)) {
            EnterText();
            return;
        }
        Log(QStringLiteral("answer every row"));
        for (TEdit* field : answerFields) {
            ClickAt(field, field->rect().center());
            SelectAll();
            QString answer = RightAnswer(field).value_or(QString());
            // Each row is random with a chance of 10%, so all twelve are answered rightly in at
            // least about 28% of the rounds (0.9 to the power of 12). That is what makes finished
            // drills common enough to test.
            if (Chance(0.1)) {
                answer = RandomText().left(8);
            }
            // An answer that is empty or cannot be typed sends no key, and the field keeps its
            // former text. typedInto_ stays null for this event, so the fields are not compared
            // with what was typed.
            if (Typeable(answer)) {
                Type(answer);
            }
        }
    }

    void ClearHugeText()
    {
        TEdit* field = pendingClear_;
        // Reset before anything else, so that the clearing happens once and the next step is
        // random again.
        pendingClear_ = nullptr;
        Log(QStringLiteral("clear %1").arg(Name(field)));
        ClickAt(field, field->rect().center());
        SelectAll();
        QTest::keyClick(form_.windowHandle(), Qt::Key_Delete);
        typedInto_ = field;
        typedText_.clear();
    }

    // --- checks ---------------------------------------------------------------------------

    void ExpectLabel(const QLabel* label, const QString& text, const QColor& colour)
    {
        Expect(label->text() == text && TextColour(label) == colour,
               QStringLiteral("%1 shows %2 in %3, not %4 in %5")
                   .arg(Name(label), Shown(label->text()), TextColour(label).name(), Shown(text),
                        colour.name()));
    }

    void ExpectVerdict(std::size_t row)
    {
        const auto verdictLabels = VerdictLabels(form_);
        const TDrillState& drill = form_.DrillState();
        // Works the verdict out anew from the stored answer: 56 for 7 × 8 must show the right
        // verdict in green, 54 the wrong one in red.
        const bool right = drill.Answers[row] == drill.Multipliers[row] * drill.Table;
        ExpectLabel(verdictLabels[row], right ? RightVerdict : WrongVerdict,
                    right ? ToQColor(clGreen) : ToQColor(clRed));
    }

    // Looks only at the first rows given, because rows below an unreadable answer may still show
    // green verdicts from an earlier check.
    int GreenVerdicts(std::size_t rows) const
    {
        const auto verdictLabels = VerdictLabels(form_);
        return static_cast<int>(std::count_if(
            verdictLabels.begin(), verdictLabels.begin() + rows, [](const QLabel* label) {
                return label->text() == RightVerdict && TextColour(label) == ToQColor(clGreen);
            }));
    }

    // What must hold after any event whatever it was.
    void CheckWindow()
    {
        auto* label12 = Control<QLabel>(form_, "Label12");
        auto* label24 = Control<QLabel>(form_, "Label24");
        const auto questionLabels = QuestionLabels(form_);
        auto* label23 = Control<QLabel>(form_, "Label23");
        auto* label25 = Control<QLabel>(form_, "Label25");
        // The stage is read off the controls that are visible. When they fit no stage the function
        // stops, since each later check depends on knowing it.
        const EStage stage = driver_.Stage();
        Expect(stage != EStage::None, QStringLiteral("the visible controls match no stage: %1")
                                          .arg(driver_.ShownNames().join(' ')));
        if (stage == EStage::None) {
            return;
        }
        ++statistics_[QStringLiteral("in-%1").arg(
            QMetaEnum::fromType<EStage>().valueToKey(static_cast<int>(stage)))];
        const TDrillState& drill = form_.DrillState();
        // The monkey counts the checks itself, and a check that stopped at an unreadable answer
        // counts too.
        Expect(drill.Attempts == checksSinceDraw_,
               QStringLiteral("Attempts is %1 after %2 checks since the draw")
                   .arg(drill.Attempts)
                   .arg(checksSinceDraw_));

        // No drill is on show at these stages, so its table is not held to 1..24: after a rejected
        // 25 it is 25.
        if (stage == EStage::Choosing || stage == EStage::Rejected) {
            Expect(label12->text() == Instruction,
                   QStringLiteral("Label12 shows %1 while choosing a table")
                       .arg(Shown(label12->text())));
            if (stage == EStage::Rejected) {
                ExpectLabel(label24, RangeMessage, ToQColor(clRed));
            }
            return;
        }

        // Sorted in a copy; the order in the drill itself decides which question each row asks and
        // is needed unsorted below.
        auto multipliers = drill.Multipliers;
        std::sort(multipliers.begin(), multipliers.end());
        Expect(multipliers == TRowValues{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
               QStringLiteral("the multipliers are no permutation of 1..12"));
        Expect(drill.Table >= 1 && drill.Table <= 24,
               QStringLiteral("a drill runs for table %1").arg(drill.Table));
        Expect(label12->text() == Prompt(drill.Table),
               QStringLiteral("Label12 shows %1").arg(Shown(label12->text())));
        for (std::size_t row = 0; row < RowCount; ++row) {
            Expect(questionLabels[row]->text() == Question(drill.Multipliers[row], drill.Table),
                   QStringLiteral("row %1 asks %2")
                       .arg(row + 1)
                       .arg(Shown(questionLabels[row]->text())));
        }

        if (stage == EStage::Answering) {
            // An accepted draw empties lastCheckStop_, so a value here means that a check ran and
            // its verdicts were not shown.
            Expect(!lastCheckStop_, QStringLiteral("the verdicts are hidden after a check"));
            return;
        }
        Expect(lastCheckStop_.has_value(), QStringLiteral("verdicts show before any check"));
        Expect(label23->isVisibleTo(&form_) || label23->text().isEmpty(),
               QStringLiteral("the score line hides a score"));
        // A check judges rows in order and stops at the first unreadable one: the rows above it
        // show this check's verdicts, and only they count in Correct.
        const std::size_t judged = lastCheckStop_.value_or(RowCount);
        for (std::size_t row = 0; row < judged; ++row) {
            ExpectVerdict(row);
        }
        Expect(GreenVerdicts(judged) == drill.Correct,
               QStringLiteral("%1 green verdicts among the %2 rows judged, but Correct is %3")
                   .arg(GreenVerdicts(judged))
                   .arg(judged)
                   .arg(drill.Correct));
        // A check that stopped early leaves the score line as it was, so the line matches Correct
        // only when all rows were judged.
        if (judged == RowCount) {
            ExpectLabel(label23, Score(drill.Correct), ToQColor(clBlue));
        }

        if (stage == EStage::Stopped || stage == EStage::Checked) {
            Expect(judged < RowCount || drill.Correct < 12,
                   QStringLiteral("all twelve are right but the drill is not done"));
            return;
        }
        Expect(judged == RowCount && drill.Correct == 12,
               QStringLiteral("the drill is done with %1 right answers").arg(drill.Correct));
        // Whole seconds, rounded down: 61,999,999 µs make 61 s.
        Expect(
            drill.ElapsedSeconds == drill.ElapsedMicros / MicrosPerSecond,
            QStringLiteral("%1 µs make %2 s").arg(drill.ElapsedMicros).arg(drill.ElapsedSeconds));
        ExpectLabel(label24, TimeLine(drill.ElapsedSeconds), ToQColor(clBlue));
        ExpectLabel(label25, AttemptsLine(drill.Attempts), ToQColor(clBlue));
    }

    // Number, order and full text of the boxes must match, and an empty list demands that none
    // appeared. Problems with the boxes themselves come first, so they are what the report names.
    void ExpectBoxes(const QStringList& expected)
    {
        for (const QString& problem : answerer_.Problems) {
            Expect(false, problem);
        }
        QStringList shown;
        for (const QString& text : answerer_.Shown) {
            shown += Shown(text);
        }
        QStringList wanted;
        for (const QString& text : expected) {
            wanted += Shown(text);
        }
        Expect(answerer_.Shown == expected, QStringLiteral("error boxes [%1], expected [%2]")
                                                .arg(shown.join(", "), wanted.join(", ")));
        for (const QString& text : answerer_.Shown) {
            ++statistics_[QStringLiteral("box")];
            if (text.size() > HugeText) {
                ++statistics_[QStringLiteral("huge-box")];
            }
        }
    }

    // The focus the keys really reach: none while another window is active, even though the
    // window remembers its focused control. A box that closed may hand the activation back late.
    void ExpectFocus(const QWidget* control)
    {
        // The wait ends as soon as the condition holds, so the five seconds are spent only when
        // the check is about to fail.
        const bool there = QTest::qWaitFor(
            [control] { return QApplication::focusWidget() == control; }, ActivationDeadlineMs);
        Expect(there, QStringLiteral("the focus is on %1, not %2")
                          .arg(Name(QApplication::focusWidget()), Name(control)));
    }

    void ExpectActive()
    {
        const bool active = QTest::qWaitFor(
            [this] { return QApplication::activeWindow() == &form_; }, ActivationDeadlineMs);
        Expect(active, QStringLiteral("the window is no longer the active one"));
    }

    // Nothing the user sees changed but, perhaps, what a field holds and where the focus is.
    void ExpectLabelsUnchanged()
    {
        const TSnapshot after = Snapshot();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // A field may have got another text, but like the rest it must not appear or vanish.
            // Labels and buttons must match in text and colour too.
            const bool field = qobject_cast<TEdit*>(controls_[i].Widget) != nullptr;
            const TLook& was = before_.Looks[i];
            const TLook& is = after.Looks[i];
            Expect(was.Visible == is.Visible && (field || was == is),
                   QStringLiteral("%1 changed without a button press").arg(controls_[i].Name));
        }
        Expect(before_.Drill == after.Drill,
               QStringLiteral("the drill changed without a button press"));
    }

    // What must hold after this event given what it was and which button it pressed.
    void CheckEvent()
    {
        auto* button1 = Control<TButton>(form_, "Button1");
        auto* button2 = Control<TButton>(form_, "Button2");
        auto* button3 = Control<TButton>(form_, "Button3");
        auto* edit1 = Control<TEdit>(form_, "Edit1");
        auto* bitBtn1 = Control<TButton>(form_, "BitBtn1");
        int pressed = 0;
        // Summed before the lookups below, which add zero entries to the map for buttons that were
        // not pressed.
        for (const auto& [button, count] : clicks_) {
            pressed += count;
        }
        Expect(pressed <= 1, QStringLiteral("one event pressed %1 buttons").arg(pressed));
        // Comes before the focus checks, because the focus cannot be where it should while another
        // window is active. After Quitter there is no window to ask about.
        if (form_.isVisible()) {
            ExpectActive();
        }
        if (clickedControl_ != nullptr) {
            CheckClick();
        }
        if (typedInto_ != nullptr) {
            Expect(typedInto_->text() == typedText_,
                   QStringLiteral("%1 holds %2 instead of %3")
                       .arg(Name(typedInto_), Shown(typedInto_->text()), Shown(typedText_)));
        }

        // With at most one press per event, one branch covers each outcome. The last one takes
        // every event that pressed nothing: no box may appear, and labels, buttons and drill must
        // be as before.
        if (clicks_[button1] == 1) {
            AfterDraw();
        } else if (clicks_[button2] == 1) {
            AfterCheck();
        } else if (clicks_[button3] == 1) {
            ExpectBoxes({});
            ExpectFocus(edit1);
            Expect(edit1->text() == QStringLiteral("0"),
                   QStringLiteral("Edit1 holds %1 after Recommencer").arg(Shown(edit1->text())));
            Expect(before_.Drill == form_.DrillState(),
                   QStringLiteral("Recommencer changed the drill"));
        } else if (clicks_[bitBtn1] == 1) {
            ExpectBoxes({});
            Expect(!form_.isVisible(), QStringLiteral("Quitter left the window open"));
            ExpectLabelsUnchanged();
            ++statistics_[QStringLiteral("quit")];
        } else {
            ExpectBoxes({});
            ExpectLabelsUnchanged();
        }
    }

    void CheckClick()
    {
        // Visibility is taken from before the click, since a button that does its work may be
        // hidden by now.
        const bool hidden = !before_.Looks[IndexOf(clickedControl_)].Visible;
        if (!hidden) {
            Expect(controlUnderClick_ == clickedControl_,
                   QStringLiteral("a click inside %1 lands on %2")
                       .arg(Name(clickedControl_), Name(controlUnderClick_)));
            return;
        }
        Expect(clicks_[clickedControl_] == 0,
               QStringLiteral("a click where the hidden %1 lies pressed it")
                   .arg(Name(clickedControl_)));
        // If a visible field or button lies at that place, the click rightly goes to it and may
        // change things. Over a label or the bare window nothing may change, not even the focus.
        if (qobject_cast<TEdit*>(controlUnderClick_) == nullptr &&
            qobject_cast<TButton*>(controlUnderClick_) == nullptr) {
            const TSnapshot after = Snapshot();
            Expect(after.Looks == before_.Looks && after.Focus == before_.Focus &&
                       after.Drill == before_.Drill,
                   QStringLiteral("a click on the hidden %1 changed the window")
                       .arg(Name(clickedControl_)));
        }
    }

    // A widget that is not in controls_ gives controls_.size(), one past the last valid index, so
    // only controls of the window may be looked up.
    std::size_t IndexOf(const QWidget* control) const
    {
        return static_cast<std::size_t>(
            std::find_if(controls_.begin(), controls_.end(),
                         [control](const TControl& c) { return c.Widget == control; }) -
            controls_.begin());
    }

    void AfterDraw()
    {
        auto* edit1 = Control<TEdit>(form_, "Edit1");
        auto* button1 = Control<TButton>(form_, "Button1");
        auto* label24 = Control<QLabel>(form_, "Label24");
        auto* label25 = Control<QLabel>(form_, "Label25");
        auto* button2 = Control<TButton>(form_, "Button2");
        const auto answerFields = AnswerFields(form_);
        const auto verdictLabels = VerdictLabels(form_);
        auto* label23 = Control<QLabel>(form_, "Label23");
        auto* edit2 = Control<TEdit>(form_, "Edit2");
        // The text comes from the snapshot, as what counts is what Edit1 held when the button was
        // pressed.
        const QString text = before_.Looks[IndexOf(edit1)].Text;
        const TDrillState& drill = form_.DrillState();
        // Checked ahead of the three outcomes below, so the start time must be taken even when the
        // number turns out unreadable or out of range.
        Expect(drill.StartMicros == driver_.Now(),
               QStringLiteral("the draw took the time %1, not %2")
                   .arg(drill.StartMicros)
                   .arg(driver_.Now()));
        // "x" is unreadable and brings a box, "25" is readable but rejected with a message line,
        // "12" starts a drill.
        const std::optional<std::int32_t> table = Readable(text);
        if (!table) {
            ++statistics_[QStringLiteral("draw-unreadable")];
            ExpectBoxes({ConversionReport(text)});
            ExpectFocus(button1);
            Expect(!label24->isVisibleTo(&form_) && !label25->isVisibleTo(&form_),
                   QStringLiteral("a message line shows after an unreadable table number"));
            // Compared field by field, not as a whole, because StartMicros moves with each press
            // of the button.
            Expect(drill.Table == before_.Drill.Table && drill.Attempts == before_.Drill.Attempts &&
                       drill.Multipliers == before_.Drill.Multipliers,
                   QStringLiteral("an unreadable table number changed the drill"));
            NoteHugeText(text, edit1);
            return;
        }
        ExpectBoxes({});
        // Holds for rejected numbers too: the drill stores the table before its range matters, so
        // only Attempts and Multipliers are compared in that case.
        Expect(drill.Table == *table,
               QStringLiteral("Table is %1 after %2").arg(drill.Table).arg(Shown(text)));
        if (*table < 1 || *table > 24) {
            ++statistics_[QStringLiteral("draw-rejected")];
            Expect(label24->isVisibleTo(&form_),
                   QStringLiteral("table %1 was not rejected").arg(*table));
            Expect(drill.Attempts == before_.Drill.Attempts &&
                       drill.Multipliers == before_.Drill.Multipliers,
                   QStringLiteral("a rejected table number changed the drill"));
            Expect(edit1->text() == text, QStringLiteral("Edit1 lost the rejected number"));
            ExpectFocus(edit1);
            return;
        }
        ++statistics_[QStringLiteral("draw-accepted")];
        // The model starts afresh here, and CheckWindow relies on it right after this: no checks
        // yet and no verdicts.
        checksSinceDraw_ = 0;
        lastCheckStop_.reset();
        Expect(button2->isVisibleTo(&form_),
               QStringLiteral("table %1 did not start a drill").arg(*table));
        for (std::size_t row = 0; row < RowCount; ++row) {
            Expect(answerFields[row]->text().isEmpty() && verdictLabels[row]->text().isEmpty(),
                   QStringLiteral("row %1 kept an old answer or verdict").arg(row + 1));
        }
        Expect(label23->text().isEmpty(), QStringLiteral("the old score is still there"));
        ExpectFocus(edit2);
    }

    void AfterCheck()
    {
        const auto answerFields = AnswerFields(form_);
        const auto verdictLabels = VerdictLabels(form_);
        auto* button2 = Control<TButton>(form_, "Button2");
        auto* label23 = Control<QLabel>(form_, "Label23");
        auto* button3 = Control<TButton>(form_, "Button3");
        // Counted before looking at the answers, because a check that stops early is still an
        // attempt.
        ++checksSinceDraw_;
        const TDrillState& drill = form_.DrillState();
        std::size_t stop = 0;
        // Finds the first row whose text was unreadable at the press. If the fifth answer is "x",
        // stop is 4 and rows 0 to 3 were judged; if all can be read, stop equals RowCount.
        while (stop < RowCount && Readable(before_.Looks[IndexOf(answerFields[stop])].Text)) {
            ++stop;
        }
        lastCheckStop_ = stop;
        // Starts with the unreadable row itself: from there down, verdicts and stored answers must
        // be those from before the press. With all rows readable the loop does nothing.
        for (std::size_t row = stop; row < RowCount; ++row) {
            const std::size_t verdict = IndexOf(verdictLabels[row]);
            Expect(TextOf(verdictLabels[row]) == before_.Looks[verdict].Text &&
                       TextColour(verdictLabels[row]) == before_.Looks[verdict].Colour,
                   QStringLiteral("row %1 below the unreadable row %2 got a new verdict")
                       .arg(row + 1)
                       .arg(stop + 1));
            Expect(drill.Answers[row] == before_.Drill.Answers[row],
                   QStringLiteral("row %1 below the unreadable row %2 got a new answer")
                       .arg(row + 1)
                       .arg(stop + 1));
        }
        if (stop < RowCount) {
            ++statistics_[QStringLiteral("check-stopped")];
            const QString text = before_.Looks[IndexOf(answerFields[stop])].Text;
            // Exactly one box, for the first unreadable row, even if rows further down are
            // unreadable too.
            ExpectBoxes({ConversionReport(text)});
            ExpectFocus(button2);
            const std::size_t score = IndexOf(label23);
            Expect(label23->text() == before_.Looks[score].Text &&
                       TextColour(label23) == before_.Looks[score].Colour,
                   QStringLiteral("a stopped check changed the score line"));
            NoteHugeText(text, answerFields[stop]);
            return;
        }
        ExpectBoxes({});
        if (drill.Correct == 12) {
            ++statistics_[QStringLiteral("check-complete")];
            // Exact to the microsecond, which works because the clock stands still between the
            // press and this check.
            Expect(drill.ElapsedMicros == driver_.Now() - drill.StartMicros,
                   QStringLiteral("the drill took %1 µs by the clock, not %2")
                       .arg(driver_.Now() - drill.StartMicros)
                       .arg(drill.ElapsedMicros));
            ExpectFocus(button3);
        } else {
            ++statistics_[QStringLiteral("check-incomplete")];
        }
    }

    void NoteHugeText(const QString& text, TEdit* field)
    {
        // Called only after a box has quoted the text. Exactly 10,000 characters are still left
        // alone; one more and the next step clears the field.
        if (text.size() > HugeText) {
            pendingClear_ = field;
        }
    }

    const std::uint64_t seed_;
    TEngine engine_;
    TMonkeyBoxes answerer_;
    TWindowDriver driver_;
    TMainWindow& form_;
    std::vector<TControl> controls_;

    std::uint64_t event_ = 0;
    std::deque<QString> log_;
    std::map<QString, int> statistics_;
    // Empty means that no check has failed so far; Run's loop and Expect both depend on that.
    QString failure_;

    // What the current event did.
    TSnapshot before_;
    std::map<QObject*, int> clicks_;
    QWidget* clickedControl_ = nullptr;
    QWidget* controlUnderClick_ = nullptr;
    // Stays null when the event entered no text to compare, as with plain keys, clicks and the
    // round through all the rows.
    TEdit* typedInto_ = nullptr;
    QString typedText_;

    // What the monkey knows of the drill.
    std::int32_t checksSinceDraw_ = 0;
    // Row index at which the last check stopped, or RowCount if it read every row. Without a value
    // there has been no check since the last accepted draw.
    std::optional<std::size_t> lastCheckStop_;
    TEdit* pendingClear_ = nullptr;
};

// Receives what the filter below lets through, so it has to be set before such a message arrives.
QtMessageHandler previousHandler = nullptr;

// Qt warns about every dialog the offscreen platform shows, and about each font that cannot
// shape a script the monkey types: thousands of lines that say nothing about the program.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The first text must match in full. The second is matched by its beginning after trimming,
    // because the script's name follows it.
    if (text != QLatin1String("This plugin does not support propagateSizeHints()") &&
        !text.trimmed().startsWith(QLatin1String("OpenType support missing for"))) {
        previousHandler(type, context, text);
    }
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Quitter closes the window many times over; the monkey shows it again each time.
        QApplication::setQuitOnLastWindowClosed(false);
        previousHandler = qInstallMessageHandler(DropPlatformNoise);
    }

    void randomEventsKeepTheWindowConsistent()
    {
        const std::uint64_t seed = EnvNumber("TABRELLES_MONKEY_SEED", DefaultSeed);
        const std::uint64_t events = EnvNumber("TABRELLES_MONKEY_EVENTS", DefaultEvents);
        // Printed before the window is even built, so a run that crashes still leaves the numbers
        // needed to repeat it.
        qInfo("seed %llu, %llu events", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(events));

        TMonkey monkey(seed);
        QVERIFY2(monkey.Show(), "the window never became active");
        const QString failure = monkey.Run(events);
        // Printed before the verdict, because QVERIFY2 leaves the function on failure and the
        // counts would be lost just when they help.
        qInfo("%s", qPrintable(monkey.Statistics()));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
