#pragma once

#include <string>

namespace qvhost
{

class HostedPlugin;

// A plain X11 top-level window holding a plug-in's editor.
class EditorWindow
{
public:
    // XInitThreads and a non-fatal error handler. Call before loading any
    // plug-in; false when DISPLAY is unset or X support is not built in.
    static bool prepareDisplay();
    static bool displayAvailable();
    // X protocol errors seen by the handler (they are logged, never fatal).
    static int errorCount();
    // What the latest of them was: its code, the request and the resource.
    static std::string lastError();

    // How the host's top-level window takes the keyboard: by itself (plain), or as Qt and GTK
    // windows do, through the window manager (WM_TAKE_FOCUS, input hint false), answered only
    // after the plug-in has been idled once, as a busy toolkit does.
    enum class FocusModel { plain, toolkit };

    explicit EditorWindow (HostedPlugin& plugin);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    bool open (std::string& error);
    // Runs effEditIdle and the window's events for `milliseconds`.
    void pump (int milliseconds);
    void close();
    // effEditClose alone: the host's windows stay until close().
    void closeEditorKeepingWindows();
    // effEditOpen again in the same windows, after closeEditorKeepingWindows().
    void reopenEditor();

    // Before open(): the focus model, and whether the plug-in goes into a child window of the
    // top-level, beside another child that holds the host's keyboard (a host's own text field).
    void setFocusModel (FocusModel model) { focusModel = model; }
    void setKeyChild (bool withKeyChild) { keyChildWanted = withKeyChild; }

    bool isOpen() const { return opened; }
    int width() const { return currentWidth; }
    int height() const { return currentHeight; }
    // The host's X window that holds the plug-in's window; 0 while closed.
    unsigned long nativeWindow() const { return window; }
    // The host's top-level window (the holder itself unless there is a key child) and the key
    // child (0 without one).
    unsigned long topLevelWindow() const { return topLevel; }
    unsigned long keyChildWindow() const { return keyChild; }
    // Key presses the host's windows have received (they listen for keys).
    int hostKeyPresses() const { return keyPresses; }

private:
    void readEditorRect (int& w, int& h);
    void applyResizeRequest();
    void resizeHostWindows (int w, int h);
    void applyFocusModel();
    void createKeyChild (int w, int h);
    void handleHostEvent (void* event);

    HostedPlugin& plugin;
    void* display = nullptr;
    unsigned long window = 0;
    unsigned long topLevel = 0;
    unsigned long keyChild = 0;
    FocusModel focusModel = FocusModel::plain;
    bool keyChildWanted = false;
    bool takeFocusPending = false;
    unsigned long takeFocusTime = 0;
    int keyPresses = 0;
    bool opened = false;
    int currentWidth = 0;
    int currentHeight = 0;
    unsigned long long seenResize = 0;
};

} // namespace qvhost
