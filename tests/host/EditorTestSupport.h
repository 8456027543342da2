// Shared set-up of the editor tests: a plug-in loaded into a host of its own with its editor open.

#pragma once

#include "EditorWindow.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hosttest
{
    // Members in this order so that the editor closes before the host unloads the plug-in.
    struct OpenEditor
    {
        qvhost::VstHost host;
        qvhost::HostedPlugin* plugin = nullptr;
        std::unique_ptr<qvhost::EditorWindow> editor;
        std::string error;

        // Loads the plug-in at path and opens its editor; a fatal failure when either fails, so
        // call it inside ASSERT_NO_FATAL_FAILURE.
        void open (const std::string& path)
        {
            ASSERT_NO_FATAL_FAILURE (load (path));
            ASSERT_NO_FATAL_FAILURE (openLoaded());
        }

        // The two halves of open(), for a test that sets the host's window up in between.
        void load (const std::string& path)
        {
            plugin = host.load (path, error);
            ASSERT_NE (plugin, nullptr) << error;
            editor = std::make_unique<qvhost::EditorWindow> (*plugin);
        }

        void openLoaded()
        {
            ASSERT_TRUE (editor->open (error)) << error;
        }
    };
}
