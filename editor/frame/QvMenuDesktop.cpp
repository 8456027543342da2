#include "QvMenuDesktop.h"

#include "QvEditorAlert.h"
#include "QvEditorChooser.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>

namespace
{
    // The first of the programs that PATH holds, or no file.
    juce::File findProgram (std::initializer_list<const char*> names)
    {
        const auto searchPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
        const auto dirs = juce::StringArray::fromTokens (searchPath, ":", {});

        for (const auto* name : names)
            for (const auto& dir : dirs)
                if (juce::File::isAbsolutePath (dir))
                    if (const auto file = juce::File (dir).getChildFile (name); file.existsAsFile())
                        return file;

        return {};
    }

    // Runs the program with one argument, as an argument list (no shell reads it), in a grandchild
    // that a short-lived child hands to init. The host is left no child to reap, however long the
    // program runs (an opener can wait for the browser it started) and whether the editor is still
    // there; the framework's process launchers leave every finished child defunct until someone
    // waits for it. The program gets none of the host's descriptors (its pipes, its devices, the
    // framework's sockets: a browser started from it would hold them as long as it runs), nor
    // the signal mask and ignored signals of the host's thread.
    bool launchDetached (const juce::File& program, const juce::String& argument)
    {
        if (program == juce::File())
            return false;

        // Everything is made before fork: between fork and exec only async-signal-safe calls.
        const std::string path = program.getFullPathName().toStdString();
        std::string name = program.getFileName().toStdString(), arg = argument.toStdString();
        char* const argv[] = { name.data(), arg.data(), nullptr };

        // Where closing descriptors one by one stops, should the kernel lack close_range.
        rlimit limit {};
        const int descriptorEnd = getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                      ? (int) juce::jmin<rlim_t> (limit.rlim_cur, 1 << 20) : 1 << 16;
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigset_t noSignals;
        sigemptyset (&noSignals);

        const pid_t child = fork();
        if (child < 0)
            return false;

        if (child == 0)
        {
            const pid_t grandchild = fork();
            if (grandchild == 0)
            {
                setsid();
                // Dispositions first, then the mask: a signal let through meanwhile finds no handler
                // of the host's. The C library refuses its own signals, which exec resets anyway.
                for (int s = 1; s < NSIG; ++s)
                    if (s != SIGKILL && s != SIGSTOP)
                        sigaction (s, &byDefault, nullptr);
                sigprocmask (SIG_SETMASK, &noSignals, nullptr);

                if (const int null = open ("/dev/null", O_RDWR); null >= 0)
                {
                    dup2 (null, STDIN_FILENO);
                    dup2 (null, STDOUT_FILENO);
                    dup2 (null, STDERR_FILENO);
                }
                if (close_range (3, ~0u, 0) != 0)
                    for (int fd = 3; fd < descriptorEnd; ++fd)
                        close (fd);
                execv (path.c_str(), argv);
                _exit (127);
            }
            _exit (grandchild < 0 ? 1 : 0);
        }

        int status = 0;
        while (waitpid (child, &status, 0) < 0)
            if (errno != EINTR)
                return errno == ECHILD;  // a host that ignores SIGCHLD has it reaped already

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}
#endif

QvMenuDesktop::QvMenuDesktop() = default;

QvMenuDesktop::~QvMenuDesktop()
{
    closeAll();
}

void QvMenuDesktop::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                              std::function<void (int)> done)
{
    // On Linux the framework reads X events when its connection's file descriptor turns readable,
    // so an expose event that another X call has already pulled into the client's queue waits
    // there for the next event, a pointer move say: the parts of a closed menu that nothing else
    // redraws (beside the chooser its item opened, at large sizes) stayed on screen. The editor is
    // redrawn once a menu has closed, which takes in all that the menu and its submenus covered.
    auto* target = options.getTargetComponent();
    juce::Component::SafePointer<juce::Component> window (target != nullptr ? target->getTopLevelComponent() : nullptr);

    // The framework's menus miss a click in another application's window (the host's) and the
    // host hiding the editor, and take keys only while the editor holds the keyboard.
    // It holds the keys inside the editor: the child of the window's top level that holds the target.
    auto* owner = target;
    while (owner != nullptr && owner->getParentComponent() != nullptr && owner->getParentComponent()->getParentComponent() != nullptr)
        owner = owner->getParentComponent();
    if (owner != nullptr)
        menuWatch.start (*owner);

    juce::PopupMenu copy (menu);
    copy.showMenuAsync (options, [self = juce::WeakReference<QvMenuDesktop> (this), window, done = std::move (done)] (int result)
    {
        if (self != nullptr)
            self->menuWatch.stop();
        if (window != nullptr)
            window->repaint();
        if (done)
            done (result);
    });
}

void QvMenuDesktop::openAlert (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon,
                               const juce::StringArray& buttons, std::function<void (int)> done)
{
    // One box at a time: a new one replaces an open one, which then gives no answer.
    alert.reset();
    alert = std::make_unique<QvEditorAlert> (owner, message, icon, buttons,
                                             [this, done = std::move (done)] (int result)
                                             {
                                                 // The box is done; it goes before its answer runs.
                                                 auto finished = std::move (alert);
                                                 if (done)
                                                     done (result);
                                                 juce::ignoreUnused (finished);
                                             });
}

void QvMenuDesktop::showMessage (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon)
{
    openAlert (owner, message, icon, { "OK" }, {});
}

void QvMenuDesktop::askOkCancel (juce::Component& owner, const juce::String& message, std::function<void (bool)> done)
{
    openAlert (owner, message, juce::MessageBoxIconType::QuestionIcon, { "OK", "Cancel" },
               [done = std::move (done)] (int result) { if (done) done (result == 1); });
}

void QvMenuDesktop::launchChooser (juce::Component& owner, const juce::String& title, const juce::File& start,
                                   const juce::String& pattern, int flags, std::function<void (const juce::File&)> done)
{
    // One chooser at a time, drawn inside the editor: it goes with the host's window.
    chooser.reset();
    chooser = std::make_unique<QvEditorChooser> (owner, title, start, pattern, flags,
                                                 [this, done = std::move (done)] (const juce::File& chosen)
                                                 {
                                                     // The chooser is done; it goes before its answer runs.
                                                     auto finished = std::move (chooser);
                                                     if (done)
                                                         done (chosen);
                                                     juce::ignoreUnused (finished);
                                                 });
}

void QvMenuDesktop::chooseFileToSave (juce::Component& owner, const juce::String& title, const juce::File& start,
                                      const juce::String& pattern, std::function<void (const juce::File&)> done)
{
    launchChooser (owner, title, start, pattern,
                   // The caller asks about the file it writes, in the editor.
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                   std::move (done));
}

void QvMenuDesktop::chooseFolder (juce::Component& owner, const juce::String& title, const juce::File& start,
                                  std::function<void (const juce::File&)> done)
{
    launchChooser (owner, title, start, {},
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                   std::move (done));
}

bool QvMenuDesktop::openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    return launchDetached (findProgram ({ "xdg-open" }), folder.getFullPathName());
   #else
    return folder.startAsProcess();
   #endif
}

void QvMenuDesktop::openLink (const juce::URL& url)
{
   #if JUCE_LINUX || JUCE_BSD
    launchDetached (findProgram ({ "xdg-open", "x-www-browser" }), url.toString (true));
   #else
    url.launchInDefaultBrowser();
   #endif
}

void QvMenuDesktop::copyText (const juce::String& text)
{
    clipboard->copyText (text);
}

juce::String QvMenuDesktop::pasteText()
{
    return clipboard->pasteText();
}

void QvMenuDesktop::closeAll()
{
    // Their callbacks run later, with 0, and find the editor gone.
    menuWatch.stop();
    juce::PopupMenu::dismissAllActiveMenus();

    alert.reset();
    chooser.reset();
}
