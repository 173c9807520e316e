#pragma once
// The dim backdrop over the main window, as the dialogs and confirmations
// opened from it use it: shown before, hidden after, whatever the answer.

class QWidget;

namespace harlix {

class BackdropWindow;

class Backdrop {
public:
    virtual ~Backdrop() = default;
    virtual void ShowBackdrop() = 0;
    virtual void HideBackdrop() = 0;
};

// No backdrop at all: for a dialog shown without the main window (tools,
// benchmarks).
class NoBackdrop final : public Backdrop {
public:
    void ShowBackdrop() override {}
    void HideBackdrop() override {}
};

// The backdrop is shown for as long as the scope lives.
class BackdropScope {
public:
    explicit BackdropScope(Backdrop &backdrop) : backdrop_(backdrop) { backdrop_.ShowBackdrop(); }
    ~BackdropScope() { backdrop_.HideBackdrop(); }
    BackdropScope(const BackdropScope &) = delete;
    BackdropScope &operator=(const BackdropScope &) = delete;

private:
    Backdrop &backdrop_;
};

// BackdropWindow laid over one main window; the window owns it. Shows and hides
// nest: the dimming lasts until the outermost dialog has closed.
class MainWindowBackdrop final : public Backdrop {
public:
    explicit MainWindowBackdrop(QWidget &mainWindow);
    void ShowBackdrop() override;
    void HideBackdrop() override;
    BackdropWindow &Window() { return *window_; }

private:
    QWidget &mainWindow_;
    BackdropWindow *window_;
    int depth_ = 0;   // dialogs open over the main window
};

} // namespace harlix
