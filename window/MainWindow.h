// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Announcer.h"
#include "Controls.h"
#include "Unit1.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QScrollArea;

// Shows the message of an error that ended a handler over `parent`. The handler returns right
// after it, so whether it waits for the user to dismiss the message does not matter.
using TErrorReport = std::function<void(QWidget& parent, const QString& message)>;

// The program's one window on the desktop: the controls of its design, laid out as designed,
// which TForm1's handlers move between the drill's stages.
class TMainWindow : public QWidget, private TControls {
    Q_OBJECT

public:
    // `announcer` tells screen readers the message lines.
    TMainWindow(TDrill drill, TErrorReport errorReport, std::unique_ptr<TAnnouncer> announcer,
                QWidget* parent = nullptr);

    // The window as designed, frame included, and the room its controls cover: a smaller
    // client area scrolls instead of cutting them off.
    static constexpr QSize DesignSize{451, 778};
    static constexpr QSize CanvasSize{433, 737};

    const TDrillState& DrillState() const { return form_.DrillState(); }

private:
    QWidget* Control(TControlId control) const
    {
        return controls_[static_cast<std::size_t>(control)];
    }
    void Place(TControlId control, QWidget* widget, const QRect& geometry);
    void AddLabel(TControlId control, const QRect& geometry, int pixelSize, bool bold = true);
    void AddEdit(TControlId control, const QRect& geometry);
    void AddButton(TControlId control, const QRect& geometry, const QString& caption);
    void AddRows();
    void SetTabOrder();

    void Show(TControlId control) override;
    void Hide(TControlId control) override;
    bool IsVisible(TControlId control) const override;
    std::string Text(TControlId control) const override;
    void SetText(TControlId control, std::string_view text) override;
    void SetFontColor(TControlId control, TColour colour) override;
    void GiveFocus(TControlId control) override;
    void SetAccessibleName(TControlId control, std::string_view name) override;
    void SetAccessibleDescription(TControlId control, std::string_view description) override;
    void AnnounceAgain(TControlId line) override;
    void ReportError(std::string_view message) override;

    TForm1 form_;
    TErrorReport errorReport_;
    std::unique_ptr<TAnnouncer> announcer_;
    QScrollArea* scrollArea_;
    QWidget* canvas_;
    std::array<QWidget*, ControlCount> controls_{};
};
