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

    explicit EditorWindow (HostedPlugin& plugin);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    bool open (std::string& error);
    // Runs effEditIdle and the window's events for `milliseconds`.
    void pump (int milliseconds);
    void close();

    bool isOpen() const { return opened; }
    int width() const { return currentWidth; }
    int height() const { return currentHeight; }
    // The host's X window that holds the plug-in's window; 0 while closed.
    unsigned long nativeWindow() const { return window; }

private:
    void readEditorRect (int& w, int& h);
    void applyResizeRequest();

    HostedPlugin& plugin;
    void* display = nullptr;
    unsigned long window = 0;
    bool opened = false;
    int currentWidth = 0;
    int currentHeight = 0;
    unsigned long long seenResize = 0;
};

} // namespace qvhost
