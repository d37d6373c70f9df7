#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

class ui_BorderlessWindow;

// What a borderless window asks the object that manages it. An answer left empty (the default) lets
// the window decide as it would alone.
class ui_BorderlessWindowDelegate
{
public:
    virtual ~ui_BorderlessWindowDelegate() = default;
    [[nodiscard]] virtual std::optional<bool> windowCanBecomeKeyWindow(const ui_BorderlessWindow&) const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<bool> windowCanBecomeMainWindow(const ui_BorderlessWindow&) const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<bool> windowShouldClose(ui_BorderlessWindow&) { return std::nullopt; }
};

// A window without a border or title bar, whatever flags it is made with: a floating panel or heads-up
// window, top-level or laid over another window as a child. Its delegate decides whether it may take the
// keyboard focus (become key) or act as the main window; alone it does neither, so its controls never
// take the focus from the view they serve.
//
// The content view fills the window.
class ui_BorderlessWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ui_BorderlessWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ui_BorderlessWindow() override;

    // Not owned; the delegate outlives the window or is cleared first.
    [[nodiscard]] ui_BorderlessWindowDelegate* delegate() const { return mDelegate; }
    void setDelegate(ui_BorderlessWindowDelegate* delegate);

    [[nodiscard]] virtual bool canBecomeKeyWindow() const;
    [[nodiscard]] virtual bool canBecomeMainWindow() const;

    [[nodiscard]] QWidget* contentView() const { return mContentView; }
    // The window takes the view (deleting the one it had).
    virtual void setContentView(QWidget* view);

protected:
    void showEvent(QShowEvent* event) override;
    // The answer when the delegate has none.
    [[nodiscard]] virtual bool platformCanBecomeKeyWindow() const { return false; }
    [[nodiscard]] virtual bool platformCanBecomeMainWindow() const { return false; }
    // Keeps the window and its controls from taking the focus when it may not become key.
    void applyFocusAcceptance();

private:
    ui_BorderlessWindowDelegate* mDelegate = nullptr;
    QPointer<QWidget> mContentView;
};
