// The framework's X declarations (used on Linux only).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/common/QvHolderStandIn.h"

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // The stand-in and its parent, on the framework's X connection and gone with it. Both are
    // InputOnly: even mapped somewhere they draw nothing.
    class StandInWindows : public juce::DeletedAtShutdown
    {
    public:
        ~StandInWindows() override
        {
            if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating(); system != nullptr && parent != 0)
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                juce::X11Symbols::getInstance()->xDestroyWindow (system->getDisplay(), parent);
                juce::X11Symbols::getInstance()->xFlush (system->getDisplay());
            }
            clearSingletonInstance();
        }

        // Called right after the wrapper has reparented `window` into the host's window.
        void passThroughHolderOf (::Window window)
        {
            auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
            if (system == nullptr || window == 0)
                return;

            auto* display = system->getDisplay();
            auto* x = juce::X11Symbols::getInstance();
            juce::XWindowSystemUtilities::ScopedXLock xLock;

            ::Window root = 0, holder = 0, *children = nullptr;
            unsigned int count = 0;
            if (x->xQueryTree (display, window, &root, &holder, &children, &count) == 0)
                return;
            if (children != nullptr)
                x->xFree (children);
            if (holder == 0 || holder == root)
                return;

            // The host reads the window's size as the editor's: give it the editor's.
            ::Window geometryRoot = 0;
            int left = 0, top = 0;
            unsigned int width = 0, height = 0, border = 0, depth = 0;
            if (x->xGetGeometry (display, window, &geometryRoot, &left, &top, &width, &height, &border, &depth) == 0)
                return;

            if (parent == 0)
            {
                XSetWindowAttributes attributes {};
                attributes.override_redirect = True;
                parent = x->xCreateWindow (display, root, 0, 0, 1, 1, 0, 0, InputOnly, nullptr,
                                           CWOverrideRedirect, &attributes);
                standIn = x->xCreateWindow (display, parent, 0, 0, width, height, 0, 0, InputOnly, nullptr,
                                            0, &attributes);
            }

            // The host may have mapped it inside the parent: it passes through the holder unseen.
            x->xUnmapWindow (display, standIn);
            x->xResizeWindow (display, standIn, width, height);
            x->xReparentWindow (display, standIn, holder, 0, 0);
            x->xReparentWindow (display, standIn, parent, 0, 0);
            // Done before the host looks at its holder's children again.
            x->xSync (display, False);
        }

        JUCE_DECLARE_SINGLETON (StandInWindows, false)

    private:
        ::Window parent = 0, standIn = 0;
    };

    JUCE_IMPLEMENT_SINGLETON (StandInWindows)
#endif
}

QvHolderStandIn::QvHolderStandIn (juce::Component& e, bool inVst2Wrapper)
    : editor (e), active (inVst2Wrapper)
{
    if (active)
        editor.addComponentListener (this);
}

QvHolderStandIn::~QvHolderStandIn()
{
    if (! active)
        return;

    editor.removeComponentListener (this);
    if (window != nullptr)
        window->removeComponentListener (this);
}

void QvHolderStandIn::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component != &editor || editor.getParentComponent() == window.getComponent())
        return;

    if (window != nullptr)
        window->removeComponentListener (this);
    window = editor.getParentComponent();
    if (window != nullptr)
        window->addComponentListener (this);
}

// The wrapper shows its window right after it has reparented it into the holder.
void QvHolderStandIn::componentVisibilityChanged (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (placed || &component != window.getComponent() || ! component.isVisible() || ! component.isOnDesktop())
        return;

    placed = true;
    StandInWindows::getInstance()->passThroughHolderOf ((::Window) (juce::pointer_sized_uint) component.getWindowHandle());
   #else
    juce::ignoreUnused (component);
   #endif
}
