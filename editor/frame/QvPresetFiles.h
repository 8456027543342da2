#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The preset files on disk: a ZIP archive "<name>.zip" holding one entry "<name>.qvpreset" with the
// state XML. Lists the preset folder, reads an archive without extracting it and writes one in a
// way that never leaves a half-written or lost archive behind.
class QvPresetFiles
{
public:
    // A full state is well under 1 MB; anything beyond this is refused unread.
    static constexpr juce::int64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr const char* kEntryExtension = ".qvpreset";
    static constexpr const char* kArchiveExtension = ".zip";

    struct Folder
    {
        juce::String name;
        juce::Array<juce::File> presets;
    };

    // Folders below the root at every depth, in path order, each with the archives directly in it;
    // then the root's own archives. Paths are ordered case-insensitively, ties case-sensitively.
    struct Listing
    {
        std::vector<Folder> folders;
        juce::Array<juce::File> rootPresets;
    };

    static Listing scan (const juce::File& root);

    static bool hasArchiveExtension (const juce::File& file);
    // Orders files by full path without regard to case; the same path in other case keeps an order.
    static void sortByPath (juce::Array<juce::File>& files);
    // The text a menu shows for a preset: its file name without the extension.
    static juce::String displayName (const juce::File& file);

    // The state element of an archive's first entry, or null when anything on the way fails: not a
    // ZIP, no entry, an unreadable or oversized entry, text that is not acceptable XML. Nothing is
    // extracted to disk.
    static std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive);
    static std::unique_ptr<juce::XmlElement> readArchive (const void* data, size_t numBytes);

    // Where a save of a chosen or current file goes: the base name (without a ".qvpreset" or ".zip"
    // extension, in any case), the entry "<base>.qvpreset" and the archive "<base>.zip" beside it, or
    // the chosen file itself when it names an archive in other case.
    struct SaveTarget
    {
        juce::String baseName;
        juce::String entryName;
        juce::File archive;
        juce::File entryFile;  // the ".qvpreset" path that the current preset file names after Save as

        bool isValid() const { return baseName.isNotEmpty(); }
    };

    static SaveTarget targetFor (const juce::File& chosen);

    // Writes the archive through a temporary file in its folder and replaces the target only when
    // every step worked and the result reads back; on failure the old archive stays as it was.
    static juce::Result writeArchive (const juce::XmlElement& state, const SaveTarget& target);

private:
    // The bytes of an archive's first entry, stored or deflated; false when the archive is not
    // well formed or the entry is beyond the cap.
    static bool readFirstEntry (const juce::uint8* zip, size_t size, juce::MemoryBlock& content);
};
